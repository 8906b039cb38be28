/*
 * Builds a row of buttons from a list of items and keeps one entry current, with its title and
 * description shown below. Clicks arrive through the action group's triggered signal in trigger(),
 * while keys and wheel steps are caught by an event filter that the widget installs on itself.
 * Both paths meet in setCheckedAction(), which changes m_current and the two text fields together.
 * Triggering the entry that is already current emits notifyAccepted() and leaves the selection as
 * it is.
 */
#include "ZrAssistantChooserWidget.h"

#include "ZrAssistantChooserAction.h"
#include "ZrAssistantChooserButton.h"
#include "ZrAssistantChooserItem.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrTextEdit.h"
#include "ZrVBoxLayout.h"

#include <QActionGroup>
#include <QKeyEvent>
#include <QWheelEvent>
#include <cstdlib>

namespace {

const QString fieldStyle = QStringLiteral("background-color: rgb(240, 240, 240);");

} // namespace

ZrAssistantChooserWidget::ZrAssistantChooserWidget(const std::vector<std::shared_ptr<ZrAssistantChooserItem>> &items,
                                                   QWidget *parent)
    : ZrWidget(parent)
    , m_banner(new ZrLabel(this))
    , m_title(new ZrLineEdit(this))
    , m_description(new ZrTextEdit(this))
{
    m_banner->setAlignment(Qt::AlignCenter);
    m_banner->setWordWrap(false);
    m_banner->hide();
    // The child widgets take no focus, so key presses go to the chooser itself, where the event
    // filter looks for them.
    m_banner->setFocusPolicy(Qt::NoFocus);

    m_title->setReadOnly(true);
    m_title->setStyleSheet(fieldStyle);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setFocusPolicy(Qt::NoFocus);

    m_description->setReadOnly(true);
    m_description->setStyleSheet(fieldStyle);
    m_description->setAlignment(Qt::AlignCenter);
    m_description->setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(70, this));
    m_description->setFocusPolicy(Qt::NoFocus);

    m_group = new QActionGroup(this);
    m_group->setExclusive(true);

    auto *row = new ZrHBoxLayout;
    row->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    row->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(0, 7, 0, 7, this));
    for (const auto &item : items) {
        // Null items get no button, so an index counts buttons and not positions in the given
        // list: with {a, null, b}, b has index 1 and digit key 2.
        if (!item)
            continue;
        auto *action = new ZrAssistantChooserAction(item, this);
        m_group->addAction(action);
        auto *button = new ZrAssistantChooserButton(action, this);
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button);
    }

    auto *layout = new ZrVBoxLayout;
    layout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, this));
    const int margin = ZrHighDpi::getDpiAdjustedMargin(7, this);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(m_banner);
    layout->addLayout(row);
    layout->addWidget(m_title);
    layout->addWidget(m_description);
    setLayout(layout);

    // A filter on the widget itself sees Tab and Backtab before QWidget::event() turns them into a
    // focus change.
    installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);

    // Without entries this passes null, which equals the initial m_current, so setCheckedAction()
    // returns before it uses the pointer.
    setCheckedAction(getActionByIndex(0));
    connect(m_group, &QActionGroup::triggered, this, &ZrAssistantChooserWidget::trigger);
}

void ZrAssistantChooserWidget::setBanner(const QString &text)
{
    // The text goes in with the last arg() call, so a sequence such as %1 inside it is not taken
    // for a placeholder.
    m_banner->setText(QStringLiteral("<span style=\"text-decoration: none; font-size: %1px; font-family: 'Futura Hv "
                                     "BT';\">%2")
                          .arg(ZrHighDpi::getDpiAdjustedHeight(36, this))
                          .arg(text));
    m_banner->setVisible(!text.isEmpty());
}

bool ZrAssistantChooserWidget::setSelectedItem(const std::shared_ptr<ZrAssistantChooserItem> &item)
{
    QAction *action = getActionByItem(item);
    return action && setCheckedAction(action);
}

std::shared_ptr<ZrAssistantChooserItem> ZrAssistantChooserWidget::getSelectedItem(int *index) const
{
    if (index)
        *index = getActionIndexByAction(m_current);
    auto *action = qobject_cast<ZrAssistantChooserAction *>(m_current);
    return action ? action->getItem() : nullptr;
}

bool ZrAssistantChooserWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        // The handler's result decides how the event goes on: true consumes it, false leaves it to
        // the widget's normal handling.
        if (event->type() == QEvent::KeyPress)
            return handleKeyEvent(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::Wheel)
            return handleWheelEvent(static_cast<QWheelEvent *>(event));
    }
    return ZrWidget::eventFilter(watched, event);
}

void ZrAssistantChooserWidget::showEvent(QShowEvent *event)
{
    ZrWidget::showEvent(event);
}

void ZrAssistantChooserWidget::trigger(QAction *action)
{
    if (!action)
        return;
    if (action == m_current)
        emit notifyAccepted();
    else
        setCheckedAction(action);
}

bool ZrAssistantChooserWidget::setCheckedAction(QAction *action)
{
    // Null is caught here only while nothing is current; otherwise the caller must pass a real
    // action.
    if (action == m_current)
        return false;
    // setChecked() does not emit triggered, so trigger() is not entered again from here.
    action->setChecked(true);
    m_current = action;
    const int position = getActionIndexByAction(action);
    // The number in brackets is the entry's digit key: position 2 shows as [3]. From the tenth
    // entry on there is no such key and the text stands alone.
    m_title->setText(position >= 0 && position <= 8 ? QStringLiteral("%1 [%2]").arg(action->text()).arg(position + 1)
                                                    : action->text());
    m_description->setText(QStringLiteral("<p align=\"center\">%1</p>").arg(action->whatsThis()));
    return true;
}

bool ZrAssistantChooserWidget::setCheckedByIndex(int index)
{
    QAction *action = getActionByIndex(index);
    return action && setCheckedAction(action);
}

QAction *ZrAssistantChooserWidget::getActionByIndex(int index) const
{
    const QList<QAction *> actions = m_group->actions();
    return index >= 0 && index < actions.size() ? actions.at(index) : nullptr;
}

QAction *ZrAssistantChooserWidget::getActionByItem(const std::shared_ptr<ZrAssistantChooserItem> &item) const
{
    return getActionByIndex(getActionIndexByItem(item));
}

int ZrAssistantChooserWidget::getActionIndexByAction(QAction *action) const
{
    return action ? m_group->actions().indexOf(action) : -1;
}

int ZrAssistantChooserWidget::getActionIndexByItem(const std::shared_ptr<ZrAssistantChooserItem> &item) const
{
    if (!item)
        return -1;
    const QList<QAction *> actions = m_group->actions();
    for (int i = 0; i < actions.size(); ++i) {
        auto *action = qobject_cast<ZrAssistantChooserAction *>(actions.at(i));
        if (action && action->getItem() == item)
            return i;
    }
    return -1;
}

bool ZrAssistantChooserWidget::handleKeyEvent(QKeyEvent *event)
{
    const int count = m_group->actions().size();
    const int current = getActionIndexByAction(m_current);
    const int key = event->key();
    // One digit both selects and accepts: key 3 gives index 2, setCheckedByIndex() makes that
    // entry current if it was not, and trigger() then finds the current action and emits
    // notifyAccepted(). A digit beyond the last entry is not consumed.
    if (key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int index = key - Qt::Key_1;
        if (index >= count)
            return false;
        setCheckedByIndex(index);
        trigger(m_current);
        return true;
    }
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Right:
        // An empty row has to leave first, since the modulo below would divide by zero.
        if (count == 0)
            return false;
        setCheckedByIndex((current + 1) % count);
        return true;
    case Qt::Key_Backtab:
    case Qt::Key_Left:
        if (count == 0)
            return false;
        // Adding count first keeps the operand from going negative: with 5 entries, index 0 gives
        // (5 - 1 + 0) % 5 = 4, the last one.
        setCheckedByIndex((count - 1 + current) % count);
        return true;
    case Qt::Key_PageUp:
        if (count == 0)
            return false;
        setCheckedByIndex(0);
        return true;
    case Qt::Key_PageDown:
        if (count == 0)
            return false;
        setCheckedByIndex(count - 1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Nothing to accept without a current entry.
        if (!m_current)
            return false;
        trigger(m_current);
        return true;
    default:
        return false;
    }
}

bool ZrAssistantChooserWidget::handleWheelEvent(QWheelEvent *event)
{
    const QPoint angle = event->angleDelta();
    // The axis with the larger movement counts; on a tie it is the vertical one.
    const int delta = std::abs(angle.x()) > std::abs(angle.y()) ? angle.x() : angle.y();
    const int count = m_group->actions().size();
    if (delta == 0 || count == 0)
        return false;
    const int current = getActionIndexByAction(m_current);
    // A positive delta steps back and a negative one forward, wrapping like the arrow keys. The
    // amount does not matter: 120 and 240 both move by one entry.
    setCheckedByIndex(delta > 0 ? (count - 1 + current) % count : (1 + current) % count);
    return true;
}
