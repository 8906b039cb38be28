/*
 * Turns showing a popup window into a blocking call. popup() stores the anchor and placement,
 * shows the window, which makes showEvent() place it, and then runs a local event loop. Hiding the
 * window goes through setVisible(false), which ends that loop. The static Popup() wraps this
 * around borrowed content, and ClosePopup() finds the popup from a widget inside it.
 */
#include "ZrPopupWindow.h"

#include "ZrControlUtils.h"
#include "ZrHBoxLayout.h"

#include <QEventLoop>

namespace {

// Positions and directions share one table of value to alignment pair.
ZrAlignment alignmentOf(int value)
{
    using H = ZrAlignmentHorizontal;
    using V = ZrAlignmentVertical;
    // For example, 4 is BottomRight as a position and DownRight as a direction, and both become
    // right and bottom.
    switch (value) {
    case 0: return {H::Left, V::Top};
    case 1: return {H::Right, V::Top};
    case 2: return {H::Center, V::Top};
    case 3: return {H::Left, V::Bottom};
    case 4: return {H::Right, V::Bottom};
    case 5: return {H::Center, V::Bottom};
    default: return {H::Center, V::Center};
    }
}

} // namespace

ZrPopupWindow::ZrPopupWindow()
    : ZrWidget(nullptr, Qt::Popup | Qt::WindowStaysOnTopHint)
{
}

ZrPopupWindow::~ZrPopupWindow() = default;

void ZrPopupWindow::popup(QWidget *anchor, ZrPopupWindowPosition position, ZrPopupWindowDirection direction)
{
    m_anchor = anchor;
    m_position = position;
    m_direction = direction;
    // The three members have to be stored before this, since showing triggers showEvent(), which
    // places the window by them.
    setVisible(true);

    QEventLoop loop;
    // The loop lives in this stack frame, so the pointer is set just for its run and cleared
    // before the frame ends.
    m_eventLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    m_eventLoop = nullptr;
}

void ZrPopupWindow::reposition()
{
    if (m_anchor)
        reposition(m_anchor, m_position, m_direction);
}

void ZrPopupWindow::reposition(QWidget *anchor, ZrPopupWindowPosition position, ZrPopupWindowDirection direction)
{
    m_anchor = anchor;
    m_position = position;
    m_direction = direction;
    ZrControlUtils::RepositionWidgetToParent(this, anchor, ReferenceWidget, alignmentOf(position),
                                             alignmentOf(direction));
}

void ZrPopupWindow::Popup(QWidget *anchor, QWidget *content, ZrPopupWindowPosition position,
                          ZrPopupWindowDirection direction)
{
    // Held weakly: if the former parent is destroyed while the popup is open, this reads as null
    // and the content is left without a parent.
    QPointer<QWidget> formerParent = content ? content->parentWidget() : nullptr;
    ZrPopupWindow window;
    auto *layout = new ZrHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content)
        layout->addWidget(content);
    window.setLayout(layout);
    window.popup(anchor, position, direction);
    // Has to come before window goes out of scope, because its destructor deletes its children,
    // the content included. setParent() leaves the content hidden and outside any layout it had
    // before.
    if (content)
        content->setParent(formerParent);
}

bool ZrPopupWindow::ClosePopup(QWidget *widget)
{
    // Starts at the widget itself, so the popup may be passed directly, and null gives false. The
    // nearest popup is the one closed, and any Qt::Popup window counts, such as a menu.
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (qobject_cast<ZrPopupWindow *>(w) || w->windowType() == Qt::Popup) {
            w->close();
            return true;
        }
    }
    return false;
}

void ZrPopupWindow::setVisible(bool visible)
{
    // exit() just tells the loop to finish; exec() returns after this call has unwound, so the
    // window is already hidden when popup() goes on.
    if (m_eventLoop && !visible)
        m_eventLoop->exit(0);
    QWidget::setVisible(visible);
}

void ZrPopupWindow::closeEvent(QCloseEvent *event)
{
    ZrWidget::closeEvent(event);
}

void ZrPopupWindow::showEvent(QShowEvent *event)
{
    // Skipped when there is no anchor or it has been destroyed; the window then stays where it is.
    if (m_anchor)
        reposition(m_anchor, m_position, m_direction);
    ZrWidget::showEvent(event);
}
