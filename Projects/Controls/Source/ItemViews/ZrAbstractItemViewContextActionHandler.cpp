/*
 * Watches an item view and its viewport, reports left presses on items that offer a context action
 * and keeps the cursor shape in step. Presses and moves are mapped to viewport coordinates, looked
 * up with indexAt and judged by isAvailable. Alt, focus, enter and leave events bring no usable
 * position, so those look up the item under the real cursor instead. The handler is a child of the
 * view and finds it again through parent(); without a view the methods do nothing.
 */
#include "ZrAbstractItemViewContextActionHandler.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace {
const int kAvailabilityRole = Qt::UserRole + 1;
}

ZrAbstractItemViewContextActionHandler::ZrAbstractItemViewContextActionHandler(QAbstractItemView *view)
    : QObject(view)
{
    if (view) {
        // Both are needed: mouse events arrive at the viewport, key events at the view that has
        // the focus.
        view->installEventFilter(this);
        if (QWidget *viewport = view->viewport()) {
            viewport->installEventFilter(this);
            // Without tracking, moves arrive only while a button is held and the cursor would not
            // follow a plain hover.
            viewport->setMouseTracking(true);
        }
    }
    // Relays one signal into the other through the event loop. The queued call carries a plain
    // QModelIndex, which holds only while the model does not change before delivery.
    connect(this, &ZrAbstractItemViewContextActionHandler::notifyContextAction, this,
            &ZrAbstractItemViewContextActionHandler::notifyContextActionDelayed, Qt::QueuedConnection);
}

ZrAbstractItemViewContextActionHandler::~ZrAbstractItemViewContextActionHandler() = default;

Qt::CursorShape ZrAbstractItemViewContextActionHandler::GetContextActionCursorShape()
{
    return Qt::PointingHandCursor;
}

Qt::CursorShape ZrAbstractItemViewContextActionHandler::GetDefaultCursorShape()
{
    return Qt::ArrowCursor;
}

QAbstractItemView *ZrAbstractItemViewContextActionHandler::getView() const
{
    return qobject_cast<QAbstractItemView *>(parent());
}

QWidget *ZrAbstractItemViewContextActionHandler::getViewport() const
{
    QAbstractItemView *view = getView();
    return view ? view->viewport() : nullptr;
}

void ZrAbstractItemViewContextActionHandler::updateCursor(const Qt::KeyboardModifiers &modifiers)
{
    if (QAbstractItemView *view = getView())
        view->setCursor(isAvailableAtCursor(modifiers) ? GetContextActionCursorShape() : GetDefaultCursorShape());
}

// Judges the item under the cursor as if no key were held, so the hand stays over an item that
// needs no Alt.
void ZrAbstractItemViewContextActionHandler::resetCursor()
{
    updateCursor(Qt::NoModifier);
}

void ZrAbstractItemViewContextActionHandler::updateCursorAt(const QPoint &viewportPos, Qt::KeyboardModifiers modifiers)
{
    if (QAbstractItemView *view = getView())
        view->setCursor(isAvailable(view->indexAt(viewportPos), modifiers) ? GetContextActionCursorShape()
                                                                            : GetDefaultCursorShape());
}

int ZrAbstractItemViewContextActionHandler::availability(const QModelIndex &index)
{
    bool ok = false;
    const int value = index.data(kAvailabilityRole).toInt(&ok);
    // An item with no value under the role, or one that is not a number, offers no action.
    return ok ? value : ZrContextActionNotAvailable;
}

bool ZrAbstractItemViewContextActionHandler::isAvailable(const QModelIndex &index, Qt::KeyboardModifiers modifiers)
{
    if (!index.isValid())
        return false;
    const int value = availability(index);
    // Value 2 works with or without Alt, value 1 only with it, other numbers never. Further
    // modifiers do not matter: Ctrl+Alt also satisfies value 1.
    return value == ZrContextActionAvailable
           || (value == ZrContextActionAvailableWithAlt && modifiers.testFlag(Qt::AltModifier));
}

bool ZrAbstractItemViewContextActionHandler::isAvailableAtCursor(Qt::KeyboardModifiers modifiers) const
{
    return isAvailable(indexAtCursor(), modifiers);
}

QModelIndex ZrAbstractItemViewContextActionHandler::indexAtCursor() const
{
    QAbstractItemView *view = getView();
    QWidget *viewport = getViewport();
    if (!view || !viewport || !viewport->screen())
        return QModelIndex();
    return view->indexAt(viewport->mapFromGlobal(QCursor::pos(viewport->screen())));
}

// View and viewport have different origins because of frame and headers. With the viewport at (40,
// 20) inside the view, view position (100, 50) becomes (60, 30).
QPoint ZrAbstractItemViewContextActionHandler::toViewport(QObject *watched, const QPoint &pos) const
{
    QWidget *viewport = getViewport();
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!viewport || !widget || widget == viewport)
        return pos;
    return viewport->mapFromGlobal(widget->mapToGlobal(pos));
}

bool ZrAbstractItemViewContextActionHandler::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        QAbstractItemView *view = getView();
        if (mouse->button() != Qt::LeftButton || !view || !getViewport())
            break;
        // The press's own position: the cursor may have moved on since.
        const QModelIndex index = view->indexAt(toViewport(watched, mouse->pos()));
        if (isAvailable(index, mouse->modifiers())) {
            emit notifyContextAction(index);
            // Consumes the press, so the view neither selects nor edits the item; the release
            // still goes through.
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        updateCursorAt(toViewport(watched, mouse->pos()), mouse->modifiers());
        break;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(event);
        // QKeyEvent::modifiers gives the state after the event, so pressing Alt already includes
        // the flag and releasing it no longer does.
        if (key->key() == Qt::Key_Alt)
            updateCursor(key->modifiers());
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Enter:
    case QEvent::Leave:
        // Alt may have changed while another window had the keyboard, so the current state is
        // asked for.
        if (watched == getViewport())
            updateCursor(QApplication::keyboardModifiers());
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
