#pragma once

#include "ZrPlatformExport.h"

#include <QString>

#include <cstdint>

// Whether this computer is joined to a workgroup or a domain, shaped after
// NetGetJoinInformation. Machine document "domain" of the state store:
// {"name": "<workgroup or domain>", "status": <join status>}; without it the computer is in the
// workgroup "WORKGROUP".
namespace ZrDomainMembership {

enum JoinStatus : uint32_t { Unknown = 0, Unjoined = 1, WorkgroupName = 2, DomainName = 3 };

// 0 with name and status, or the state store's code (13 for a corrupt document).
ZRPLATFORM_EXPORT uint32_t joinInformation(QString *name, uint32_t *status);

} // namespace ZrDomainMembership
