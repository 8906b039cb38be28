#pragma once

#include "ZrBaseExport.h"

// States, load scopes and edit modes shared by the user and group records and their windows.
namespace ZrUserAndGroup {

enum ZrItemState { ItemNew = 0, ItemModified = 1, ItemRemoved = 2, ItemUnchanged = 3 };

enum ZrInfoType { InfoAll = 0, InfoDataOnly = 1 };

enum ZrPasswordState { PasswordNone = 0, PasswordSet = 1, PasswordVerified = 2 };

// 0: an edit window works on an existing record; 1: it creates a new one.
enum ZrEditType { EditExisting = 0, EditNew = 1 };

// The logged-in user: the session's user id, else the id the settings know.
ZRBASE_EXPORT int currentUserId();

} // namespace ZrUserAndGroup
