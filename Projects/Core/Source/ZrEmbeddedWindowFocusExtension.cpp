/*
 * Follows keyboard focus inside an embedded window by installing one object as event filter on the
 * window and on widgets below it. Focus events reach eventFilter, which remembers the focused
 * widget and switches the active state, while child events add and drop filters as widgets come
 * and go. applyTo and removeFrom walk the subtree and stop at a widget that has another extension.
 * activateWindow works in the other direction: it moves the focus and leaves it to the resulting
 * focus-in event to set the active state.
 */
#include "ZrEmbeddedWindowFocusExtension.h"

#include "ZrEmbeddedWindowFocusExtensionPauseGuard.h"

#include <QChildEvent>
#include <QDockWidget>
#include <QEvent>
#include <QWidget>

namespace {

// Click and wheel focus without tab focus.
constexpr Qt::FocusPolicy kEmbeddedWindowFocusPolicy
    = static_cast<Qt::FocusPolicy>(Qt::WheelFocus & ~Qt::TabFocus);

// Direct child widgets with an empty object name, in child order.
QList<QWidget *> unnamedChildWidgets(QWidget *widget)
{
    return widget->findChildren<QWidget *>(QLatin1String(""), Qt::FindDirectChildrenOnly);
}

// Focus policies are bit sets: StrongFocus is 3 and contains the TabFocus bit 1, while ClickFocus
// is 2 and does not, so eventFilter does not remember a click-only widget.
bool hasTabFocus(const QWidget *widget)
{
    return (widget->focusPolicy() & Qt::TabFocus) != 0;
}

} // namespace

ZrEmbeddedWindowFocusExtension::ZrEmbeddedWindowFocusExtension(QWidget *window)
{
    // The outer extension lets go of the window's subtree before this one becomes the window's
    // child: afterwards it would take the window for another extension's and keep it.
    if (ZrEmbeddedWindowFocusExtension *outer
        = GetNextFocusExtensionInParents(window->parentWidget()))
        outer->removeChildsRecursive(window);
    setParent(window);
    // The policy works out as 7 & ~1 = 6, without the tab bit, so focus landing on the window
    // itself makes it active but does not replace the remembered widget.
    window->setFocusPolicy(kEmbeddedWindowFocusPolicy);
    applyTo(window);
}

// The body runs before the QObject base class unlinks the parent, so the window can still be found
// here, its proxy cleared and the filters removed.
ZrEmbeddedWindowFocusExtension::~ZrEmbeddedWindowFocusExtension()
{
    if (QWidget *window = parentWidget())
        removeFrom(window);
}

ZrEmbeddedWindowFocusExtension *ZrEmbeddedWindowFocusExtension::GetFocusExtension(QWidget *widget)
{
    if (!widget)
        return nullptr;
    // Direct children only, because an extension further down belongs to a nested window.
    return widget->findChild<ZrEmbeddedWindowFocusExtension *>(QLatin1String(""),
                                                               Qt::FindDirectChildrenOnly);
}

bool ZrEmbeddedWindowFocusExtension::CheckForFocusExtension(QWidget *widget)
{
    return GetFocusExtension(widget) != nullptr;
}

ZrEmbeddedWindowFocusExtension *
ZrEmbeddedWindowFocusExtension::GetNextFocusExtensionInParents(QWidget *widget)
{
    if (!widget)
        return nullptr;
    for (QWidget *ancestor = widget->parentWidget(); ancestor;
         ancestor = ancestor->parentWidget()) {
        if (ZrEmbeddedWindowFocusExtension *extension = GetFocusExtension(ancestor))
            return extension;
    }
    return nullptr;
}

bool ZrEmbeddedWindowFocusExtension::isActive() const
{
    return m_active;
}

// The window's own extension is this object and does not count as another one, so the subtree
// walks can start at the window.
bool ZrEmbeddedWindowFocusExtension::checkForOtherFocusExtension(QWidget *widget)
{
    ZrEmbeddedWindowFocusExtension *extension = GetFocusExtension(widget);
    return extension && extension != this;
}

void ZrEmbeddedWindowFocusExtension::activateWindow()
{
    if (m_active)
        return;
    QWidget *window = parentWidget();
    if (!window)
        return;
    if (!window->isActiveWindow()) {
        // Focus-in events delivered during the call would overwrite the remembered widget before
        // it gets its focus back, so they are ignored until the guard goes out of scope.
        ZrEmbeddedWindowFocusExtensionPauseGuard pause;
        window->activateWindow();
    }
    if (!hasLastFocusWidget())
        setLastFocusWidget(findNextFocusWidget());
    // Qt passes focus set on a widget to its focus proxy, so this reaches the remembered widget,
    // or the window when there is none.
    window->setFocus(Qt::OtherFocusReason);
    // Every ancestor up to the top-level window is shown and raised too, since a visible child
    // inside a hidden or covered parent would still not be seen.
    for (QWidget *widget = window; widget;) {
        widget->show();
        widget->raise();
        if (widget->isWindow())
            break;
        widget = widget->parentWidget();
    }
}

bool ZrEmbeddedWindowFocusExtension::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        if (widget && !ZrEmbeddedWindowFocusExtensionPauseGuard::IsPaused()) {
            // The widget is remembered before the state changes, so slots of the activation
            // signals already find the new focus proxy.
            if (hasTabFocus(widget))
                setLastFocusWidget(widget);
            setActive(true);
        }
        break;
    case QEvent::FocusOut:
        // Focus-out is handled even while paused. It fills an empty memory, for example when the
        // matching focus-in was ignored, but does not replace a remembered widget.
        if (!hasLastFocusWidget() && widget && hasTabFocus(widget))
            setLastFocusWidget(widget);
        // Moving focus between two widgets of the same window also passes here, so listeners get a
        // deactivation followed by an activation.
        setActive(false);
        break;
    case QEvent::WindowDeactivate:
        if (widget && isParent(widget))
            setActive(false);
        break;
    case QEvent::ChildAdded:
        // Children that are no widgets, such as layouts, fail the cast and get no filter.
        if (auto *child = qobject_cast<QWidget *>(static_cast<QChildEvent *>(event)->child()))
            applyTo(child);
        break;
    case QEvent::ChildRemoved: {
        // A child that is being deleted is no widget any more here and drops its filters itself.
        // Its widget flag outlives its widget part: ask its meta object, which is QObject's by now.
        QObject *removed = static_cast<QChildEvent *>(event)->child();
        if (!removed || !removed->metaObject()->inherits(&QWidget::staticMetaObject))
            break;
        auto *child = static_cast<QWidget *>(removed);
        if (isMyChildOrMyself(child))
            removeFrom(child);
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// Checks the widget flag before the static cast; without a parent, or with one that is no widget,
// the result is null and callers must cope with that.
QWidget *ZrEmbeddedWindowFocusExtension::parentWidget() const
{
    QObject *owner = parent();
    return owner && owner->isWidgetType() ? static_cast<QWidget *>(owner) : nullptr;
}

bool ZrEmbeddedWindowFocusExtension::isParent(const QWidget *widget) const
{
    return widget == parentWidget();
}

// Climbs the parent chain from the widget and succeeds on meeting the window; a null widget gives
// false.
bool ZrEmbeddedWindowFocusExtension::isMyChildOrMyself(QWidget *widget) const
{
    const QWidget *window = parentWidget();
    for (QObject *object = widget; object && object->isWidgetType(); object = object->parent()) {
        if (object == window)
            return true;
    }
    return false;
}

// No copy is kept here, so any code that changes the window's focus proxy also changes what counts
// as the last focus widget.
QWidget *ZrEmbeddedWindowFocusExtension::getLastFocusWidget() const
{
    const QWidget *window = parentWidget();
    return window ? window->focusProxy() : nullptr;
}

bool ZrEmbeddedWindowFocusExtension::hasLastFocusWidget() const
{
    return getLastFocusWidget() != nullptr;
}

bool ZrEmbeddedWindowFocusExtension::isLastFocusWidget(const QWidget *widget) const
{
    return widget && widget == getLastFocusWidget();
}

// Null forgets the widget and is not caught by the early return, so focusWidgetChanged(nullptr) is
// emitted even if nothing was remembered.
void ZrEmbeddedWindowFocusExtension::setLastFocusWidget(QWidget *widget)
{
    if (widget && isLastFocusWidget(widget))
        return;
    QWidget *window = parentWidget();
    // A widget cannot be its own focus proxy: the window itself is remembered as no proxy.
    if (window)
        window->setFocusProxy(widget == window ? nullptr : widget);
    emit focusWidgetChanged(widget);
}

void ZrEmbeddedWindowFocusExtension::setActive(bool active)
{
    if (m_active == active)
        return;
    // Stored before the signals go out, so a slot that calls isActive gets the new state.
    m_active = active;
    emit activeStateChanged(active);
    if (active)
        emit activated();
    else
        emit deactivated();
}

void ZrEmbeddedWindowFocusExtension::applyTo(QWidget *widget)
{
    if (checkForOtherFocusExtension(widget))
        return;
    for (QWidget *child : unnamedChildWidgets(widget))
        applyTo(child);
    // Qt holds a filter object once per watched object, so walking over a widget again does not
    // make its events arrive twice.
    widget->installEventFilter(this);
}

// Handles the given widget as well as its children, and forgets the last focus widget when the
// walk meets it.
void ZrEmbeddedWindowFocusExtension::removeChildsRecursive(QWidget *widget)
{
    if (checkForOtherFocusExtension(widget))
        return;
    for (QWidget *child : unnamedChildWidgets(widget))
        removeChildsRecursive(child);
    if (isLastFocusWidget(widget))
        setLastFocusWidget(nullptr);
    widget->removeEventFilter(this);
}

void ZrEmbeddedWindowFocusExtension::removeFrom(QWidget *widget)
{
    if (checkForOtherFocusExtension(widget))
        return;
    removeChildsRecursive(widget);
    // For the window the proxy is cleared in any case, even when it points to a widget the walk
    // did not visit.
    if (isParent(widget) || isLastFocusWidget(widget))
        setLastFocusWidget(nullptr);
    widget->removeEventFilter(this);
}

// Picks the first focus target when none is remembered. The window must exist, which
// activateWindow checks before calling. Returning the window itself ends up as no focus proxy.
QWidget *ZrEmbeddedWindowFocusExtension::findNextFocusWidget() const
{
    QWidget *window = parentWidget();
    if (auto *dock = qobject_cast<QDockWidget *>(window)) {
        QWidget *content = dock->widget();
        if (!content)
            return dock;
        QWidget *next = content->nextInFocusChain();
        if (!next)
            return dock;
        // The focus chain is a ring through the whole top-level window, so the next widget may lie
        // outside this dock; then the dock's content is taken instead.
        if (isMyChildOrMyself(next) && next != window && next->isVisible())
            return next;
        return content;
    }
    QWidget *next = window->nextInFocusChain();
    if (next && isMyChildOrMyself(next))
        return next;
    return window;
}
