#pragma once

#include "ZrControlsExport.h"

class ZrEditInterface;
class ZrHtmlLabelInterface;
class ZrIWindowPosition;
class ZrWebViewInterface;

// Plain entries for a host not built on Qt, on the thread of the Qt application object; none
// lets an exception out. Without an application object, or on another thread, the create
// functions return null and the animation does not start. The host owns what it creates and
// frees it with the matching delete function (deleteObject for the window position).
extern "C" {
ZRCONTROLS_EXPORT ZrEditInterface *ZrEditInterfaceCreate();
// Null is ignored.
ZRCONTROLS_EXPORT void ZrEditInterfaceDelete(ZrEditInterface *edit);
ZRCONTROLS_EXPORT ZrHtmlLabelInterface *ZrHtmlLabelInterfaceCreate();
ZRCONTROLS_EXPORT void ZrHtmlLabelInterfaceDelete(ZrHtmlLabelInterface *label);
ZRCONTROLS_EXPORT ZrWebViewInterface *ZrWebViewInterfaceCreate();
ZRCONTROLS_EXPORT void ZrWebViewInterfaceDelete(ZrWebViewInterface *view);
// Shows the process's one waiting window; while one is shown, a further start keeps it.
ZRCONTROLS_EXPORT void ZrStartBackgroundAnimation();
// Stops and deletes the waiting window; nothing without one.
ZRCONTROLS_EXPORT void ZrStopBackgroundAnimation();
ZRCONTROLS_EXPORT ZrIWindowPosition *ZrWindowPositionCreate();
}
