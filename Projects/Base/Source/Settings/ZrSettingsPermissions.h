#pragma once

#include "ZrBaseExport.h"

// The access mode of a user for a guarded window, as stored in set_perm.accessmode.
enum ZrSettingsPermission : int { ReadOnlyAccess = 1, WriteAccess = 2, FullAccess = 3 };

// The guarded windows, stored in set_perm.id_frame; the windows that ask choose the values.
enum ZrSettingsFrameIds : int {
    ZrFrameUserPasswordReset = 1,
    ZrFrameConfirmationAndFinalWindowsSettings = 103
};

// The stored mode of the user for the frame; full access without a row. Needs the data
// connection; SQL errors throw ZrSqlException.
ZRBASE_EXPORT ZrSettingsPermission GetFramePermissions(ZrSettingsFrameIds frame, int userId);
// Whether the logged-in user (0 without a session) may write: mode 2 or 3.
ZRBASE_EXPORT bool HasWritePermission(ZrSettingsFrameIds frame);
// Stores the mode: updates the user's row for the frame, inserts one when there is none, commits.
ZRBASE_EXPORT void SetFramePermissions(ZrSettingsFrameIds frame, int userId, ZrSettingsPermission permission);
