#pragma once

#include <QtGlobal>

// The kind of object a record lock's row id belongs to, stored as a 16-bit integer. Other
// values may be used as well; they have no known object kind.
enum ZrLockTypes : qint16 {
    LockNone = 0,
    LockKeynoteDocument = 1,
    LockFilter = 2,
    LockTemplate = 3,
    LockProjectDocument = 4,
    LockHistoryEntry = 5,
    LockCalendarEntry = 6,
    LockProjectSetting = 7,
    LockProject = 8,
};
