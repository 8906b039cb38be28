/*
 * Lets a host reach ZrControlUtils::EnsureWindowVisible through the ZrIWindowPosition interface,
 * with exceptions logged and stopped in ZrHostCall.
 */
#include "ZrWindowPositionForwarder.h"

#include "ZrControlUtils.h"
#include "ZrWinWidget_p.h"

namespace {

ZrObject *makeForwarder()
{
    return new ZrWindowPositionForwarder;
}

} // namespace

ZrClassInfo ZrWindowPositionForwarder::g_desc("ZrWindowPositionForwarder", &makeForwarder);

ZrClassInfo *ZrWindowPositionForwarder::desc()
{
    return &g_desc;
}

ZrIWindowPosition *ZrWindowPositionForwarder::createObject()
{
    // The downcast relies on makeForwarder, the factory given to g_desc, building exactly this
    // type.
    return static_cast<ZrWindowPositionForwarder *>(g_desc.create());
}

ZrWindowPositionForwarder::~ZrWindowPositionForwarder() = default;

void ZrWindowPositionForwarder::ensureVisibleWindow(HWND window)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWindowPositionForwarder::ensureVisibleWindow",
               [window] { ZrControlUtils::EnsureWindowVisible(window); });
}
