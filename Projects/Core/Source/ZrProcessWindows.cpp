/*
 * Finds, marks and activates windows, and translates between widgets, QWindows and window table
 * handles. MarkAsApplicationMainWindow sets a property on a window, and FindFirstProcessMainWindow
 * later looks for it: among the live top-level windows for this process, in the window table's
 * entries for another. The search by name first collects process ids from the process table and
 * then tries them in order. Modal windows are judged from live QWindow objects, so they are found
 * only in this process.
 */
#include "ZrProcessWindows.h"

#include "ZrProcessTable.h"
#include "ZrWindowEndpoint.h"
#include "ZrWindowTable.h"

#include <QApplication>
#include <QRegExp>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

namespace {

// The window property that marks a program's main window.
const QString &ZrApplicationMainWindowProperty()
{
    static const QString name = QStringLiteral("CorvellaApplicationMainWindow");
    return name;
}

DWORD ownProcessId()
{
    return static_cast<DWORD>(getpid());
}

QString GetProcessImagePath(DWORD processId)
{
    const auto entry = ZrProcessTable::process(processId);
    // A process missing from the table gives an empty path, which callers treat as an unknown
    // folder.
    return entry ? entry->executablePath : QString();
}

QString imageDirectory(const QString &imagePath)
{
    // "/opt/suite/app" gives "/opt/suite". Without a slash the index is -1, and left(-1) would
    // return the whole string, so it is raised to 0 to give an empty one.
    return imagePath.left(qMax(0, imagePath.lastIndexOf(QLatin1Char('/'))));
}

QString GetProcessImageDirectory(DWORD processId)
{
    return imageDirectory(GetProcessImagePath(processId));
}

QWindow *windowOf(HWND window)
{
    // Null when the table has no object for the handle or the object is not a QWindow, for
    // instance a widget.
    return qobject_cast<QWindow *>(ZrWindowTable::object(window));
}

// This program's top-level windows, in the order the application lists them.
QVector<HWND> ownTopLevelWindows()
{
    QVector<HWND> result;
    // Without a GUI application there are no windows to list.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return result;
    for (QWindow *window : QGuiApplication::topLevelWindows())
        result.append(ZrWindowTable::handleFor(window));
    return result;
}

bool isWindowVisible(HWND window)
{
    const QWindow *w = windowOf(window);
    return w && w->isVisible();
}

// Whether the owner waits behind the window, as Windows shows it by disabling the owner.
bool ownerIsBlocked(const QWindow *window, const QWindow *owner)
{
    if (window->modality() != Qt::NonModal)
        return true;
    // A plain QGuiApplication has no widgets whose enabled state could be checked.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return false;
    for (const QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == owner)
            return !widget->isEnabled();
    }
    return false;
}

} // namespace

QWindow *GetWindowForWidget(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    if (QWindow *window = widget->windowHandle())
        return window;
    // A child widget without a native window of its own is drawn in that of its nearest native
    // ancestor.
    const QWidget *nativeParent = widget->nativeParentWidget();
    return nativeParent ? nativeParent->windowHandle() : nullptr;
}

HWND GetHWNDForWidget(const QWidget *widget)
{
    if (!widget)
        return nullptr;
    // Called for its side effect: winId() creates the native window, without which windowHandle()
    // could still be null below.
    widget->winId();
    QWindow *window = GetWindowForWidget(widget);
    return window ? ZrWindowTable::handleFor(window) : nullptr;
}

quint32 GetWindowIdForWidget(const QWidget *widget)
{
    // Keeps the low 32 bits and drops the process id in the upper half, which GetWidgetForWindowId
    // puts back. A null handle becomes 0.
    return static_cast<quint32>(reinterpret_cast<quintptr>(GetHWNDForWidget(widget)));
}

QWidget *GetWidgetForWindowId(quint32 id)
{
    if (id == 0)
        return nullptr;
    // The upper half of a handle is the owning process.
    const quintptr value = (static_cast<quintptr>(ownProcessId()) << 32) | id;
    QObject *object = ZrWindowTable::object(reinterpret_cast<HWND>(value));
    // The table may hold the widget itself or its QWindow; in the second case the top-level
    // widgets are searched for the one that owns the window.
    if (auto *widget = qobject_cast<QWidget *>(object))
        return widget;
    auto *window = qobject_cast<QWindow *>(object);
    if (!window || !qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

bool MarkAsApplicationMainWindow(HWND window)
{
    if (!window || ZrWindowTable::property(window, ZrApplicationMainWindowProperty()) != 0)
        return false;
    // Publishing comes before marking, so after a failure the window stays unmarked and a later
    // call can try again.
    if (ZrWindowTable::processId(window) == ownProcessId() && !ZrWindowEndpoint::publish())
        return false;
    return ZrWindowTable::setProperty(window, ZrApplicationMainWindowProperty(), 1);
}

bool MarkAsApplicationMainWindow(QWidget *widget)
{
    // A null widget gives a null handle, which the overload above refuses.
    return MarkAsApplicationMainWindow(GetHWNDForWidget(widget));
}

bool IsApplicationMainWindow(HWND window)
{
    return ZrWindowTable::property(window, ZrApplicationMainWindowProperty()) == 1;
}

bool IsModalWindow(HWND window)
{
    const QWindow *w = windowOf(window);
    if (!w || !w->isVisible())
        return false;
    // Without a transient parent nothing is blocked behind the window, so even an
    // application-modal window does not count.
    const QWindow *owner = w->transientParent();
    return owner && ownerIsBlocked(w, owner);
}

bool FindProcessesByName(const QRegExp &pattern, std::vector<std::pair<DWORD, QString>> &processes,
                         bool sameDirectory)
{
    const QVector<ZrProcessTable::ZrProcessEntry> all = ZrProcessTable::processes();
    // This process is running itself, so an empty table means that reading it failed, not that
    // nothing runs.
    if (all.isEmpty())
        return false;
    const DWORD self = ownProcessId();
    const QString ownDirectory = GetProcessImageDirectory(self);
    for (const ZrProcessTable::ZrProcessEntry &entry : all) {
        // exactMatch needs the pattern to cover the whole file name, not just a part of it.
        if (entry.processId == self || !pattern.exactMatch(entry.name))
            continue;
        if (sameDirectory) {
            // A folder that cannot be read is nobody's folder.
            const QString directory = imageDirectory(entry.executablePath);
            // If this program's own folder is unknown, sameDirectory matches nothing, rather than
            // pairing two empty paths.
            if (ownDirectory.isEmpty() || directory.compare(ownDirectory, Qt::CaseInsensitive) != 0)
                continue;
        }
        processes.emplace_back(entry.processId, entry.name);
    }
    // True says that the table was read, even if no process matched.
    return true;
}

HWND FindFirstProcessMainWindow(DWORD processId, HWND *modalWindow)
{
    if (processId == 0)
        return nullptr;
    HWND found = nullptr;
    if (processId == ownProcessId()) {
        const QVector<HWND> windows = ownTopLevelWindows();
        // The marked window wins wherever it stands in the list; only when there is none does the
        // second loop take the first visible window.
        for (HWND window : windows) {
            if (IsApplicationMainWindow(window)) {
                found = window;
                break;
            }
        }
        for (int i = 0; !found && i < windows.size(); ++i) {
            if (isWindowVisible(windows[i]))
                found = windows[i];
        }
    } else {
        // Another program shows only what its endpoint lists; whether its other windows are
        // visible is not known here.
        for (const ZrWindowTable::ZrWindowEntry &entry : ZrWindowTable::windows(processId)) {
            if (entry.properties.value(ZrApplicationMainWindowProperty()) == 1) {
                found = entry.window;
                break;
            }
        }
    }
    if (!found)
        return nullptr;
    if (modalWindow)
        *modalWindow = FindFirstProcessModalWindow(processId);
    return found;
}

HWND FindFirstProcessMainWindow(const QRegExp &pattern, bool sameDirectory, HWND *modalWindow)
{
    std::vector<std::pair<DWORD, QString>> processes;
    // The result can be ignored: on failure the list stays empty and the function returns null.
    FindProcessesByName(pattern, processes, sameDirectory);
    for (const auto &process : processes) {
        // Processes without a main window are passed over, and they leave modalWindow unwritten.
        if (HWND window = FindFirstProcessMainWindow(process.first, modalWindow))
            return window;
    }
    return nullptr;
}

HWND FindFirstProcessModalWindow(DWORD processId)
{
    if (processId != ownProcessId())
        return nullptr;
    for (HWND window : ownTopLevelWindows()) {
        if (IsModalWindow(window))
            return window;
    }
    return nullptr;
}

QMargins GetWindowFrameMargins(QWidget *widget)
{
    // window() climbs to the top-level widget, so a child widget may be passed.
    const QWindow *window = widget ? widget->window()->windowHandle() : nullptr;
    return window ? window->frameMargins() : QMargins();
}

HWND GetWindowIdByObjectName(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName)
            return GetHWNDForWidget(widget);
    }
    return nullptr;
}

// The restore and foreground steps of other platforms are the window manager's here: showing,
// raising and activating the window asks it for the same.
bool BringWindowToFront(QWidget *widget)
{
    if (!widget)
        return false;
    if (!widget->isVisible())
        widget->show();
    if (widget->isMinimized())
        widget->setWindowState((widget->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    widget->raise();
    widget->activateWindow();
    // True means the requests were made; the window manager may still decline them.
    return true;
}
