#include "ZrCheckBox.h"
#include "ZrShortcutWithoutAlt.h"

#include "ZrAction.h"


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
    const QKeySequence withoutAlt = ZrShortcutWithoutAlt(shortcut());
    if (withoutAlt.isEmpty()) {
        disableSecondaryShortcutHandlingWithoutAlt();
        return;
    }
    if (!m_secondaryAction) {
        m_secondaryAction = new ZrAction(this);
        addAction(m_secondaryAction);
        connect(m_secondaryAction, &QAction::triggered, this, &ZrCheckBox::handleSecondaryShortcutWithoutAlt);
    }
    m_secondaryAction->setShortcuts({withoutAlt});
}

void ZrCheckBox::disableSecondaryShortcutHandlingWithoutAlt()
{
    if (!m_secondaryAction)
        return;
    disconnect(m_secondaryAction, &QAction::triggered, this, &ZrCheckBox::handleSecondaryShortcutWithoutAlt);
    removeAction(m_secondaryAction);
    m_secondaryAction->deleteLater();
    m_secondaryAction = nullptr;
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
    animateClick(100);
}
