#pragma once

#include "ZrControlsExport.h"

#include <QIcon>
#include <QString>

// The record a ZrTabBar keeps for one tab.
class ZRCONTROLS_EXPORT ZrRegister
{
public:
    virtual ~ZrRegister();

    int id = 0;
    QString text;
    int sortId = -1;
    // Position when added, kept up to date on inserts and removals.
    int index = -1;
    // Position after the user moved the tab; -1 until then.
    int currentIndex = -1;
    bool moveable = true;
    bool removable = true;
    QIcon icon;
};
