#pragma once

#include "ZrControlsExport.h"

#include <QToolBar>


// The fixed tool bar at the top of a main window.
class ZRCONTROLS_EXPORT ZrPrimaryActionsToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ZrPrimaryActionsToolBar(QWidget *parent = nullptr);
    ~ZrPrimaryActionsToolBar() override;
};
