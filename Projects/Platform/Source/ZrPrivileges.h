#pragma once

#include "ZrPlatformExport.h"

#include <QString>

#include <cstdint>

// Privileges of the process, in the manner of a Windows access token: an administrator
// (effective user root) holds all of them but must enable one before it counts. Enabled
// privileges stay enabled for the life of the process, in all threads.
namespace ZrPrivileges {

constexpr uint32_t ErrorNotAllAssigned = 1300;
constexpr uint32_t ErrorNoSuchPrivilege = 1313;

// Enables the privilege named as Windows names it ("SeBackupPrivilege"; case does not
// matter). 1313 for an unknown name, 1300 when the process is not an administrator.
ZRPLATFORM_EXPORT uint32_t enable(const QString &name);
ZRPLATFORM_EXPORT bool isEnabled(const QString &name);

} // namespace ZrPrivileges
