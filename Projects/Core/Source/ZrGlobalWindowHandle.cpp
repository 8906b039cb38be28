/*
 * Holds the process-wide list of window handles and the state each handle has stored.
 * GetOrCreateHandle and GetOrCreateRawHandle look a window up first and build a handle when there
 * is none; the list keeps a share of it until windowDestroyed is emitted. Derived handles feed
 * changes in through the report methods, which store the value before they emit, so a receiver
 * reads the new state. The list, the id counter and the last activated handle are shared by all
 * handles without a lock, so everything here belongs on one thread.
 */
#include "ZrGlobalWindowHandle.h"

#include "ZrAppType.h"
#include "ZrCoreApplication.h"
#include "ZrGlobalDelpiWindowHandle.h"
#include "ZrGlobalQtRawWindowHandle.h"
#include "ZrGlobalQtWindowHandle.h"

#include <algorithm>

namespace {

// In the order of adding; the first entry serves as the main window handle.
std::vector<ZrGlobalWindowHandle::Pointer> s_handles;
// Zero means that no id has been given out yet.
unsigned int s_nextHandleId = 0;
// Not a share: the destructor resets it, or it would outlive its handle.
ZrGlobalWindowHandle *s_lastActivated = nullptr;

// The first id of the program's handles by its application type. Without a suite application
// object (a plain QApplication, or none) ids count from the value of every other type.
unsigned int firstHandleId()
{
    const ZrCoreApplication *application = ZrCoreApplication::instance();
    const ZrAppType type = application ? application->applicationType() : ZrAppType::None;
    switch (type) {
    case ZrAppType::Roradi:
        // Ids count up from here, so a program of this type stays below the range of the next for
        // its first 100000 handles.
        return 100000;
    case ZrAppType::Cad:
        return 200000;
    default:
        return 900000;
    }
}

template<class Match>
ZrGlobalWindowHandle::Pointer findHandle(Match match)
{
    // The match is returned as a share, so the handle lives on in the caller's hands even if it
    // leaves the list.
    for (const auto &handle : s_handles) {
        if (handle && match(*handle))
            return handle;
    }
    return {};
}

} // namespace

ZrGlobalWindowHandle::ZrGlobalWindowHandle(InternalWindowPointer window, const Pointer &parent,
                                           ZrWindowType type)
    : m_handleId(createNewHandleId())
    , m_logicalParent(parent)
    , m_windowType(type)
    , m_window(window)
{
    qRegisterMetaType<Qt::WindowStates>("Qt::WindowStates");
    // The first receiver of windowActivated: only one handle stays flagged active.
    connect(this, &ZrGlobalWindowHandle::windowActivated, this,
            &ZrGlobalWindowHandle::deactivateOthers);
}

ZrGlobalWindowHandle::~ZrGlobalWindowHandle()
{
    RemoveFromHandleList(m_handleId);
    if (s_lastActivated == this)
        s_lastActivated = nullptr;
}

void ZrGlobalWindowHandle::deactivateOthers()
{
    ZrGlobalWindowHandle *previous = s_lastActivated;
    // With A active, B turning active arrives here after B's windowActiveStateChanged: A's flag is
    // cleared and its two signals go out, then B is remembered. m_active is checked because a
    // handle that was deactivated by itself stays remembered and must not announce it twice.
    if (previous && previous != this && previous->m_active) {
        previous->m_active = false;
        emit previous->windowActiveStateChanged(false);
        emit previous->windowDeactivated();
    }
    s_lastActivated = this;
}

unsigned int ZrGlobalWindowHandle::createNewHandleId()
{
    // The range is fixed by the first handle, so the application object must exist before it. In a
    // Cad program the ids run 200000, 200001 and so on.
    if (s_nextHandleId == 0)
        s_nextHandleId = firstHandleId();
    return s_nextHandleId++;
}

unsigned int ZrGlobalWindowHandle::handleId() const
{
    return m_handleId;
}

ZrGlobalWindowHandle::Pointer ZrGlobalWindowHandle::logicalParent()
{
    return m_logicalParent;
}

QString ZrGlobalWindowHandle::windowTitle()
{
    return m_windowTitle;
}

QIcon ZrGlobalWindowHandle::windowIcon()
{
    return m_windowIcon;
}

bool ZrGlobalWindowHandle::isValid() const
{
    // A closed window is still valid, since it can be shown again; only destruction ends it.
    return !isDestroyed();
}

bool ZrGlobalWindowHandle::isEnabled() const
{
    return m_enabled;
}

bool ZrGlobalWindowHandle::isVisible() const
{
    return m_visible;
}

bool ZrGlobalWindowHandle::isClosed() const
{
    return m_closed;
}

bool ZrGlobalWindowHandle::isDestroyed() const
{
    return m_destroyed;
}

bool ZrGlobalWindowHandle::isWindow() const
{
    return m_isWindow;
}

bool ZrGlobalWindowHandle::isDockWindow() const
{
    return m_dockWindow;
}

bool ZrGlobalWindowHandle::isTabbified() const
{
    return m_tabbified;
}

Qt::WindowStates ZrGlobalWindowHandle::windowState()
{
    return m_windowState;
}

ZrGlobalWindowHandle::InternalWindowPointer ZrGlobalWindowHandle::internalWindowPointer()
{
    return m_window;
}

ZrGlobalWindowHandle::InternalWindowType ZrGlobalWindowHandle::internalWindowType()
{
    // The enum values must follow the order of the variant's alternatives; the three checks below
    // depend on it too.
    return static_cast<InternalWindowType>(m_window.index());
}

bool ZrGlobalWindowHandle::isMsHWND() const
{
    return m_window.index() == NativeWindow;
}

bool ZrGlobalWindowHandle::isDelphiForm() const
{
    return m_window.index() == DelphiForm;
}

bool ZrGlobalWindowHandle::isQtWidget() const
{
    return m_window.index() == QtWidget;
}

ZrGlobalWindowHandle::Pointer
ZrGlobalWindowHandle::GetOrCreateHandle(QWidget *window, const Pointer &parent, ZrWindowType type,
                                        std::function<void()> activateCallback)
{
    // Found by widget alone: an existing handle, even a raw one, comes back unchanged, and the
    // parent, type and callback passed here are ignored.
    if (Pointer handle = GetHandle(static_cast<const QWidget *>(window)))
        return handle;
    return makeHandle<ZrGlobalQtWindowHandle>(window, parent, type, std::move(activateCallback));
}

ZrGlobalWindowHandle::Pointer
ZrGlobalWindowHandle::GetOrCreateHandle(QWidget *window, ZrWindowType type,
                                        std::function<void()> activateCallback)
{
    return GetOrCreateHandle(window, GetMainWindowHandle(), type, std::move(activateCallback));
}

ZrGlobalWindowHandle::Pointer ZrGlobalWindowHandle::GetOrCreateHandle(unsigned int *form,
                                                                      ZrWindowType type)
{
    if (Pointer handle = GetHandle(form))
        return handle;
    return makeHandle<ZrGlobalDelpiWindowHandle>(form, type);
}

ZrGlobalWindowHandle::Pointer
ZrGlobalWindowHandle::GetOrCreateRawHandle(QWidget *window, const Pointer &parent,
                                           std::function<void()> activateCallback,
                                           ZrWindowType type)
{
    if (Pointer handle = GetHandle(static_cast<const QWidget *>(window)))
        return handle;
    return makeHandle<ZrGlobalQtRawWindowHandle>(window, parent, std::move(activateCallback), type);
}

ZrGlobalWindowHandle::Pointer
ZrGlobalWindowHandle::GetOrCreateRawHandle(QWidget *window, std::function<void()> activateCallback,
                                           ZrWindowType type)
{
    return GetOrCreateRawHandle(window, GetMainWindowHandle(), std::move(activateCallback), type);
}

ZrGlobalWindowHandle::Pointer ZrGlobalWindowHandle::GetHandle(unsigned int id)
{
    if (id == 0)
        return {};
    return findHandle([id](const ZrGlobalWindowHandle &handle) { return handle.handleId() == id; });
}

ZrGlobalWindowHandle::Pointer ZrGlobalWindowHandle::GetHandle(const QWidget *window)
{
    if (!window)
        return {};
    return findHandle([window](const ZrGlobalWindowHandle &handle) {
        // get_if gives null when the handle holds another kind of window, so addresses of
        // different kinds are not compared.
        const auto *widget = std::get_if<QWidget *>(&handle.m_window);
        return widget && *widget == window;
    });
}

ZrGlobalWindowHandle::Pointer ZrGlobalWindowHandle::GetHandle(unsigned int *form)
{
    if (!form)
        return {};
    return findHandle([form](const ZrGlobalWindowHandle &handle) {
        const auto *held = std::get_if<unsigned int *>(&handle.m_window);
        return held && *held == form;
    });
}

bool ZrGlobalWindowHandle::ExistHandle(unsigned int id)
{
    return GetHandle(id) != nullptr;
}

bool ZrGlobalWindowHandle::ExistHandle(const QWidget *window)
{
    return GetHandle(window) != nullptr;
}

bool ZrGlobalWindowHandle::ExistHandle(unsigned int *form)
{
    return GetHandle(form) != nullptr;
}

const std::vector<ZrGlobalWindowHandle::Pointer> &ZrGlobalWindowHandle::GetAllHandles()
{
    return s_handles;
}

ZrGlobalWindowHandle::Pointer ZrGlobalWindowHandle::GetMainWindowHandle()
{
    // If the first handle is destroyed, the next oldest takes its place. Handles made without an
    // explicit parent take this one as parent at creation.
    return s_handles.empty() ? Pointer() : s_handles.front();
}

void ZrGlobalWindowHandle::AddToHandleList(const Pointer &handle)
{
    s_handles.push_back(handle);
    // The id is captured rather than the handle, since a captured share would keep the handle
    // alive through its own connection.
    const unsigned int id = handle->handleId();
    // Made before any other receiver can connect: the handle leaves the list first.
    connect(handle.get(), &ZrGlobalWindowHandle::windowDestroyed, handle.get(),
            [id] { RemoveFromHandleList(id); });
}

void ZrGlobalWindowHandle::RemoveFromHandleList(unsigned int id)
{
    // Moved out before they are released: a released share may run code that reads the list.
    std::vector<Pointer> removed;
    for (auto it = s_handles.begin(); it != s_handles.end();) {
        if (*it && (*it)->handleId() == id) {
            removed.push_back(std::move(*it));
            it = s_handles.erase(it);
        } else {
            ++it;
        }
    }
}

void ZrGlobalWindowHandle::reportDestroyed(const std::function<void()> &beforeSignal)
{
    if (m_destroyed)
        return;
    // From here lookups by pointer miss this handle. The variant then holds a null widget whatever
    // it held before, so a destroyed form no longer answers isDelphiForm.
    m_window = static_cast<QWidget *>(nullptr);
    m_destroyed = true;
    m_visible = false;
    m_enabled = false;
    m_closed = true;
    // Runs with the flags already set and before receivers are told; the Qt handle cuts its
    // connections here.
    if (beforeSignal)
        beforeSignal();
    emit windowDestroyed();
}

void ZrGlobalWindowHandle::reportShown()
{
    if (m_visible)
        return;
    m_visible = true;
    // Without this a window shown again could not be reported closed a second time.
    m_closed = false;
    emit windowShown();
}

void ZrGlobalWindowHandle::reportHidden()
{
    // Also drops the hide that follows a close, since reportClosed has already cleared the flag.
    if (!m_visible)
        return;
    m_visible = false;
    emit windowHidden();
}

void ZrGlobalWindowHandle::reportClosed()
{
    if (m_closed)
        return;
    m_visible = false;
    m_closed = true;
    emit windowClosed();
}

void ZrGlobalWindowHandle::reportTitle(const QString &title)
{
    if (title == m_windowTitle)
        return;
    m_windowTitle = title;
    emit windowTitleChanged(title);
}

void ZrGlobalWindowHandle::reportIcon(const QIcon &icon)
{
    // QIcon has no comparison, so repeated reports are passed on too.
    m_windowIcon = icon;
    emit windowIconChanged(icon);
}

void ZrGlobalWindowHandle::reportEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    emit windowEnabledStateChanged(enabled);
}

void ZrGlobalWindowHandle::reportWindowState(Qt::WindowStates state)
{
    if (state == m_windowState)
        return;
    m_windowState = state;
    emit windowStateChanged(state);
}

void ZrGlobalWindowHandle::reportActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    // The general signal comes first; windowActivated then makes the previously active handle step
    // down.
    emit windowActiveStateChanged(active);
    if (active)
        emit windowActivated();
    else
        emit windowDeactivated();
}

bool ZrGlobalWindowHandle::activeFlag() const
{
    return m_active;
}

void ZrGlobalWindowHandle::setInitialState(const QString &title, const QIcon &icon, bool enabled,
                                           bool visible, bool closed, Qt::WindowStates state)
{
    // Set directly, without signals; the active flag is left as it is.
    m_windowTitle = title;
    m_windowIcon = icon;
    m_enabled = enabled;
    m_visible = visible;
    m_closed = closed;
    m_destroyed = false;
    m_windowState = state;
}

void ZrGlobalWindowHandle::setWindowFlag(bool window)
{
    // No signal goes with this flag or the two below, so users of them have to ask.
    m_isWindow = window;
}

void ZrGlobalWindowHandle::setDockWindowFlag(bool dockWindow)
{
    m_dockWindow = dockWindow;
}

void ZrGlobalWindowHandle::setTabbifiedFlag(bool tabbified)
{
    m_tabbified = tabbified;
}
