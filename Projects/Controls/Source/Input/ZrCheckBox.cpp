/*
 * Adds a second shortcut without Alt to a check box and slots that set its state.
 */
#include "ZrCheckBox.h"
#include "ZrShortcutWithoutAlt.h"

ZrCheckBox::ZrCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
}

ZrCheckBox::ZrCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

ZrCheckBox::~ZrCheckBox() = default;

void ZrCheckBox::enableSecondaryShortcutHandlingWithoutAlt()
{
    // Derived from the shortcut at the time of the call; after a change of text or shortcut, call
    // this again. An empty result removes the secondary shortcut.
    const QKeySequence withoutAlt = ZrShortcutWithoutAlt(shortcut());
    if (withoutAlt.isEmpty()) {
        disableSecondaryShortcutHandlingWithoutAlt();
        return;
    }
    ZrSetSecondaryShortcuts(*this, m_secondaryAction, {withoutAlt}, [this] { handleSecondaryShortcutWithoutAlt(); });
}

void ZrCheckBox::disableSecondaryShortcutHandlingWithoutAlt()
{
    ZrRemoveSecondaryShortcuts(*this, m_secondaryAction);
}

void ZrCheckBox::check()
{
    setChecked(true);
}

void ZrCheckBox::uncheck()
{
    setChecked(false);
}

void ZrCheckBox::handleSecondaryShortcutWithoutAlt()
{
    // Acts like a user's click held for 100 ms, so it toggles the box and emits clicked, which
    // check() and uncheck() do not.
    animateClick(100);
}
