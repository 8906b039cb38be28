/*
 * Exports plain functions through which a host creates and deletes its controls, gets a
 * window-position object, and starts or stops one waiting window. The work runs inside ZrHostCall,
 * and the widget creators and the animation start ask ZrHostCanMakeWidgets before they build
 * anything. A control is deleted by a function here, so the library that allocated it also frees
 * it. The animation functions hand nothing to the host and share one guarded pointer instead.
 */
#include "ZrHostEntryPoints.h"

#include "ZrEditInterface.h"
#include "ZrHtmlLabelInterface.h"
#include "ZrWaitingWin.h"
#include "ZrWebViewInterface.h"
#include "ZrWinWidget_p.h"
#include "ZrWindowPositionForwarder.h"

#include <QPointer>

namespace {

// The process's one waiting window; cleared when it is deleted by anyone.
QPointer<ZrWaitingWin> &waitingWindow()
{
    // Built on first use and returned by reference, so the start function can assign to it
    // directly.
    static QPointer<ZrWaitingWin> window;
    return window;
}

} // namespace

ZrEditInterface *ZrEditInterfaceCreate()
{
    // The return type is spelled out because nullptr and a typed pointer in the two branches would
    // not deduce to one type.
    return ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterfaceCreate", []() -> ZrEditInterface * {
        if (!ZrHostCanMakeWidgets(ZrWinWidgetLogger(), "ZrEditInterfaceCreate"))
            return nullptr;
        return new ZrEditInterface;
    });
}

void ZrEditInterfaceDelete(ZrEditInterface *edit)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrEditInterfaceDelete", [edit] { delete edit; });
}

ZrHtmlLabelInterface *ZrHtmlLabelInterfaceCreate()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrHtmlLabelInterfaceCreate", []() -> ZrHtmlLabelInterface * {
        if (!ZrHostCanMakeWidgets(ZrWinWidgetLogger(), "ZrHtmlLabelInterfaceCreate"))
            return nullptr;
        return new ZrHtmlLabelInterface;
    });
}

void ZrHtmlLabelInterfaceDelete(ZrHtmlLabelInterface *label)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrHtmlLabelInterfaceDelete", [label] { delete label; });
}

ZrWebViewInterface *ZrWebViewInterfaceCreate()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrWebViewInterfaceCreate", []() -> ZrWebViewInterface * {
        if (!ZrHostCanMakeWidgets(ZrWinWidgetLogger(), "ZrWebViewInterfaceCreate"))
            return nullptr;
        return new ZrWebViewInterface;
    });
}

void ZrWebViewInterfaceDelete(ZrWebViewInterface *view)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWebViewInterfaceDelete", [view] { delete view; });
}

void ZrStartBackgroundAnimation()
{
    // A static local can be used in the lambda without a capture.
    static const char *const function = "ZrStartBackgroundAnimation";
    ZrHostCall(ZrWinWidgetLogger(), function, [] {
        if (!ZrHostCanMakeWidgets(ZrWinWidgetLogger(), function))
            return;
        if (waitingWindow()) {
            ZR_LOG(ZrWinWidgetLogger(), ZrLogger::Debug, function,
                   QStringLiteral("A waiting window is shown already; it is kept"));
            return;
        }
        waitingWindow() = new ZrWaitingWin(ZrBackgroundAnimationLoad, Qt::NonModal, nullptr);
    });
}

void ZrStopBackgroundAnimation()
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrStopBackgroundAnimation", [] {
        ZrWaitingWin *window = waitingWindow();
        if (!window)
            return;
        window->stop();
        // Deletion clears the guarded pointer, so the next start finds none and makes a new
        // window, and a second stop returns early.
        delete window;
    });
}

ZrIWindowPosition *ZrWindowPositionCreate()
{
    return ZrHostCall(ZrWinWidgetLogger(), "ZrWindowPositionCreate",
                      [] { return ZrWindowPositionForwarder::createObject(); });
}
