#pragma once

#include "ZrControlsExport.h"

#include <QString>

// One entry of the about window's list of components from other makers.
struct ZRCONTROLS_EXPORT ZrThirdPartyComponent
{
    QString component;
    QString componentVersion;
    QString publisher;
    // A web address, usually without scheme.
    QString website;
    // Path of the licence text (a resource in the shipped list).
    QString linkToLicense;
};
