#include "ZrCheckBox.h"

#include "ZrAction.h"

#include <QVector>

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
    const QKeySequence own = shortcut();
    QVector<int> keys;
    for (int i = 0; i < own.count(); ++i)
        keys.append(own[uint(i)] & ~int(Qt::AltModifier));
    if (keys.isEmpty()) {
        disableSecondaryShortcutHandlingWithoutAlt();
        return;
    }
    keys.resize(4);
    const QKeySequence withoutAlt(keys[0], keys[1], keys[2], keys[3]);
    if (withoutAlt == own) {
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
