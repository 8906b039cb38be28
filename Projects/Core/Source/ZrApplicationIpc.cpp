/*
 * Keeps one atomic pointer, null until set, which it neither owns nor deletes.
 */
#include "ZrApplicationIpc.h"

#include <atomic>

namespace {

std::atomic<ZrLocalIpcServer *> g_server {nullptr};

} // namespace

ZrLocalIpcServer *ZrApplicationIpc::server()
{
    return g_server.load();
}

void ZrApplicationIpc::setServer(ZrLocalIpcServer *server)
{
    g_server = server;
}
