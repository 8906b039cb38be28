#pragma once

#include "ZrControlsExport.h"
#include "ZrIcon.h"

#include <QList>
#include <QMetaType>

Q_DECLARE_METATYPE(ZrIcon)

// Registers "ZrIcon" and "QList<ZrIcon>" once; later calls do nothing.
ZRCONTROLS_EXPORT void ZrRegisterIconMetaTypes();
