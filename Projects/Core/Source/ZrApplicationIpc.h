#pragma once

#include "ZrCoreExport.h"

class ZrLocalIpcServer;

// The IPC server of the running application, for code that reaches it without the application
// object: the application object sets it when it creates its server and clears it when it
// deletes it.
namespace ZrApplicationIpc {

ZRCORE_EXPORT ZrLocalIpcServer *server();
ZRCORE_EXPORT void setServer(ZrLocalIpcServer *server);

} // namespace ZrApplicationIpc
