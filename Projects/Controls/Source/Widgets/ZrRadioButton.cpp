/*
 * Adds a second, Alt-free way to trigger a radio button and reports shortcuts and double clicks
 * with the group id. The usual shortcut arrives through event(), the Alt-free one through the
 * secondary action.
 */
#include "ZrRadioButton.h"
#include "ZrShortcutWithoutAlt.h"


#include <QButtonGroup>
#include <QEvent>

ZrRadioButton::ZrRadioButton(const QString &text, QWidget *parent)
    : QRadioButton(text, parent)
{
}

ZrRadioButton::ZrRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

ZrRadioButton::~ZrRadioButton() = default;

void ZrRadioButton::enableSecondaryShortcutHandlingWithoutAlt(const QKeySequence &additional)
{
    // The shortcut is read at this moment, so call this again after the text or shortcut changes.
    const QKeySequence withoutAlt = ZrShortcutWithoutAlt(shortcut());
    // With no mnemonic there is nothing to strip, and the additional key is not installed either.
    if (withoutAlt.isEmpty()) {
        disableSecondaryShortcutHandlingWithoutAlt();
        return;
    }
    QList<QKeySequence> shortcuts {withoutAlt};
    if (!additional.isEmpty())
        shortcuts.append(additional);
    ZrSetSecondaryShortcuts(*this, m_secondaryAction, shortcuts, [this] { handleSecondaryShortcutWithoutAlt(); });
}

void ZrRadioButton::disableSecondaryShortcutHandlingWithoutAlt()
{
    ZrRemoveSecondaryShortcuts(*this, m_secondaryAction);
}

void ZrRadioButton::check()
{
    setChecked(true);
}

void ZrRadioButton::uncheck()
{
    setChecked(false);
}

int ZrRadioButton::groupId() const
{
    // The cast is needed because QButtonGroup::id() takes a non-const button.
    return group() ? group()->id(const_cast<ZrRadioButton *>(this)) : -1;
}

void ZrRadioButton::handleSecondaryShortcutWithoutAlt()
{
    // The click completes 100 ms later, so receivers of the signal run before it.
    animateClick(100);
    emit notifyActivatedByShortcut(groupId());
}

bool ZrRadioButton::event(QEvent *event)
{
    const bool result = QRadioButton::event(event);
    if (result && event->type() == QEvent::Shortcut)
        emit notifyActivatedByShortcut(groupId());
    return result;
}

void ZrRadioButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // QWidget's default handles the second press as an ordinary press.
    QWidget::mouseDoubleClickEvent(event);
    emit notifyActivatedByDoubleClick(groupId());
}
