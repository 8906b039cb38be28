#pragma once

#include "ZrControlsExport.h"

#include <QAction>

// A separator action (not the standard action ZrSeparatorAction).
class ZRCONTROLS_EXPORT ZrSeperatorAction : public QAction
{
public:
    explicit ZrSeperatorAction(QObject *parent);
    ~ZrSeperatorAction() override;
};
