#pragma once

#include "ZrPlatformExport.h"

#include <QString>
#include <QStringList>

#include <cstdint>

// Paths removed at the next start of the machine, shaped after the delay-until-reboot
// removal of MoveFileEx. Machine document "pendingdeletes" of the state store (so scheduling
// needs root, 5 otherwise): {"entries": [{"path": ..., "bootId": <boot of scheduling>}]}.
// The first process of a later boot that loads this library (and may write machine state)
// removes them in order: a file or link is unlinked, a folder removed only when empty, and no
// link on the way is followed. Entries that cannot be removed are dropped, as on Windows.
namespace ZrPendingDeletes {

// path must be absolute.
ZRPLATFORM_EXPORT uint32_t schedule(const QString &path);
// The scheduled paths in order.
ZRPLATFORM_EXPORT uint32_t scheduled(QStringList *paths);
// Removes what an earlier boot scheduled; runs by itself when the library is loaded.
ZRPLATFORM_EXPORT void removeScheduledOfEarlierBoots();
// Tests only: the boot id taken as the current one (empty: the machine's).
ZRPLATFORM_EXPORT void setBootIdForTesting(const QString &bootId);

} // namespace ZrPendingDeletes
