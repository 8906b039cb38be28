/*
 * Links the program's Qt windows with Delphi forms in both directions through C functions. The
 * DelphiFormEmit functions look up the form's handle by id and emit its signals, but only when the
 * reported state differs from the one the handle holds. The other functions let the caller count,
 * list, activate and close Qt windows by window id. A window is listed only if it carries a
 * ZrShowInWindowListExtension as a direct child.
 */
#include "ZrForeignHostWindows.h"

#include "ZrGlobalDelpiWindowHandle.h"
#include "ZrProcessWindows.h"
#include "ZrShowInWindowListExtension.h"
#include "ZrTextHelpers.h"
#include "ZrWindowManager.h"

#include <QApplication>
#include <QDebug>
#include <QWidget>

#include <cstring>

namespace {

constexpr int kTitleBufferSize = 255;

// Returns null for an unknown id and for a handle of another type. The raw pointer comes out of
// keeper, so callers keep keeper in scope for as long as they use the handle.
ZrGlobalDelpiWindowHandle *formHandle(unsigned int handleId, ZrGlobalWindowHandle::Pointer &keeper)
{
    keeper = ZrWindowManager::Instance()->getGlobalWindowHandle(handleId);
    return qobject_cast<ZrGlobalDelpiWindowHandle *>(keeper.get());
}

ZrShowInWindowListExtension *windowListMarker(QWidget *widget)
{
    // Only direct children are searched, so a marker that belongs to a nested widget does not mark
    // its parent.
    return widget
        ? widget->findChild<ZrShowInWindowListExtension *>(QString(), Qt::FindDirectChildrenOnly)
        : nullptr;
}

QList<QWidget *> visibleListedWindows()
{
    QList<QWidget *> result;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (WindowShouldBeShownInWindowList(widget) && widget->isVisible())
            result.append(widget);
    }
    return result;
}

// The top-level widget of the program whose window has that id.
QWidget *topLevelWidgetOfId(unsigned int windowId)
{
    QWidget *widget = GetWidgetForWindowId(windowId);
    // Child widgets have ids too; the test against the top-level list keeps them from being
    // activated or closed as windows.
    return widget && QApplication::topLevelWidgets().contains(widget) ? widget : nullptr;
}

} // namespace

extern "C" {

void DelphiFormEmitActiveStateChanged(unsigned int handleId, bool active)
{
    ZrGlobalWindowHandle::Pointer keeper;
    ZrGlobalDelpiWindowHandle *handle = formHandle(handleId, keeper);
    // A report of the state the handle already has is dropped, so repeated calls do not emit
    // again.
    if (!handle || !handle->isValid() || handle->isActive() == active)
        return;
    qDebug() << "DelphiFormEmitActiveStateChanged" << handleId << active << handle;
    // The general signal goes out before the specific one; the visibility function keeps the same
    // order.
    emit handle->formEmitActiveStateChanged(active);
    if (active)
        emit handle->formEmitActivated();
    else
        emit handle->formEmitDeactivated();
}

void DelphiFormEmitActivated(unsigned int handleId)
{
    DelphiFormEmitActiveStateChanged(handleId, true);
}

void DelphiFormEmitDeactivated(unsigned int handleId)
{
    DelphiFormEmitActiveStateChanged(handleId, false);
}

// Follows the pattern of the active state: an unchanged value is dropped, then the general signal
// is followed by shown or hidden.
void DelphiFormEmitVisibilityChanged(unsigned int handleId, bool visible)
{
    qDebug() << "DelphiFormEmitVisibilityChanged" << handleId << visible;
    ZrGlobalWindowHandle::Pointer keeper;
    ZrGlobalDelpiWindowHandle *handle = formHandle(handleId, keeper);
    if (!handle || !handle->isValid() || handle->isVisible() == visible)
        return;
    emit handle->formEmitVisibilityChanged(visible);
    if (visible)
        emit handle->formEmitShown();
    else
        emit handle->formEmitHidden();
}

void DelphiFormEmitShown(unsigned int handleId)
{
    DelphiFormEmitVisibilityChanged(handleId, true);
}

void DelphiFormEmitHidden(unsigned int handleId)
{
    DelphiFormEmitVisibilityChanged(handleId, false);
}

void DelphiFormEmitClosed(unsigned int handleId)
{
    qDebug() << "DelphiFormEmitClosed" << handleId;
    ZrGlobalWindowHandle::Pointer keeper;
    ZrGlobalDelpiWindowHandle *handle = formHandle(handleId, keeper);
    // Once the handle counts as closed, further reports are ignored; DelphiFormEmitDestroyed does
    // the same with isDestroyed().
    if (handle && handle->isValid() && !handle->isClosed())
        emit handle->formEmitClosed();
}

void DelphiFormEmitDestroyed(unsigned int handleId)
{
    qDebug() << "DelphiFormEmitDestroyed" << handleId;
    ZrGlobalWindowHandle::Pointer keeper;
    ZrGlobalDelpiWindowHandle *handle = formHandle(handleId, keeper);
    if (handle && handle->isValid() && !handle->isDestroyed())
        emit handle->formEmitDestroyed();
}

void DelphiFormEmitWindowTitleChanged(unsigned int handleId, const QString &title)
{
    qDebug() << "DelphiFormEmitWindowTitleChanged" << handleId << title;
    ZrGlobalWindowHandle::Pointer keeper;
    ZrGlobalDelpiWindowHandle *handle = formHandle(handleId, keeper);
    if (handle && handle->isValid() && handle->windowTitle() != title)
        emit handle->formEmitWindowTitleChanged(QString(title));
}

// Returns the id when a top-level window was found and 0 otherwise. The id does not prove that the
// window became active, since the window system may refuse the request.
unsigned int ActivateLocalNonDelphiWindow(unsigned int windowId)
{
    qDebug() << "ActivateLocalNonDelphiWindow" << windowId;
    QWidget *widget = topLevelWidgetOfId(windowId);
    if (!widget)
        return 0;
    widget->raise();
    widget->activateWindow();
    return windowId;
}

unsigned int CloseLocalNonDelphiWindow(unsigned int windowId)
{
    qDebug() << "CloseLocalNonDelphiWindow" << windowId;
    QWidget *widget = topLevelWidgetOfId(windowId);
    if (!widget)
        return 0;
    // The result of close() is not passed on: a widget can reject its close event, and the id is
    // returned all the same.
    widget->close();
    return windowId;
}

// Lets the caller size the arrays for GetAllVisibleQWindows. Windows may open or close between the
// two calls, so that function takes its own snapshot and limits it by capacity.
int GetAllVisibleQWindowCount()
{
    const int count = visibleListedWindows().size();
    qDebug() << "GetAllVisibleQWindowCount" << count;
    return count;
}

// Each array may be null, and so may single title pointers; those parts are skipped. Array
// elements beyond the number of windows found are left untouched.
void GetAllVisibleQWindows(char **titles, int *windowIds, int *windowTypes, int capacity)
{
    if (capacity < 1)
        return;
    const QList<QWidget *> windows = visibleListedWindows();
    const int count = std::min(static_cast<int>(windows.size()), capacity);
    for (int i = 0; i < count; ++i) {
        QWidget *widget = windows.at(i);
        const quint32 windowId = GetWindowIdForWidget(widget);
        if (titles && titles[i]) {
            // The limit of 254 bytes leaves room for the NUL, so every title buffer must hold 255
            // bytes.
            const QByteArray title
                = ToLocal8BitBounded(widget->windowTitle(), kTitleBufferSize - 1);
            std::memcpy(titles[i], title.constData(), static_cast<size_t>(title.size()));
            titles[i][title.size()] = '\0';
        }
        if (windowIds)
            windowIds[i] = static_cast<int>(windowId);
        if (windowTypes)
            windowTypes[i] = GetDelphiWindowTypeForWidget(widget);
        qDebug() << "GetAllVisibleQWindows" << (titles && titles[i] ? titles[i] : "") << windowId;
    }
}
}

bool WindowShouldBeShownInWindowList(QWidget *widget)
{
    return windowListMarker(widget) != nullptr;
}

int GetDelphiWindowTypeForWidget(QWidget *widget)
{
    const ZrShowInWindowListExtension *marker = windowListMarker(widget);
    // A widget without a marker, or a null widget, is reported as a standard window.
    return marker ? marker->getWindowType() : ZrWindowTypeStandard;
}
