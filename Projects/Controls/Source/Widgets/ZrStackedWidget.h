/*
 * Declares a stacked widget with its own meta-object, otherwise like QStackedWidget.
 */
#pragma once

#include "ZrControlsExport.h"

#include <QStackedWidget>

class ZRCONTROLS_EXPORT ZrStackedWidget : public QStackedWidget
{
    Q_OBJECT

public:
    explicit ZrStackedWidget(QWidget *parent = nullptr);
    ~ZrStackedWidget() override;
};
