#include "ZrRadioButton.h"
#include "ZrShortcutWithoutAlt.h"

#include "ZrAction.h"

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
    const QKeySequence withoutAlt = ZrShortcutWithoutAlt(shortcut());
    if (withoutAlt.isEmpty()) {
        disableSecondaryShortcutHandlingWithoutAlt();
        return;
    }
    if (!m_secondaryAction) {
        m_secondaryAction = new ZrAction(this);
        addAction(m_secondaryAction);
        connect(m_secondaryAction, &QAction::triggered, this, &ZrRadioButton::handleSecondaryShortcutWithoutAlt);
    }
    if (additional.isEmpty())
        m_secondaryAction->setShortcuts({withoutAlt});
    else
        m_secondaryAction->setShortcuts({withoutAlt, additional});
}

void ZrRadioButton::disableSecondaryShortcutHandlingWithoutAlt()
{
    if (!m_secondaryAction)
        return;
    disconnect(m_secondaryAction, &QAction::triggered, this, &ZrRadioButton::handleSecondaryShortcutWithoutAlt);
    removeAction(m_secondaryAction);
    m_secondaryAction->deleteLater();
    m_secondaryAction = nullptr;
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
    return group() ? group()->id(const_cast<ZrRadioButton *>(this)) : -1;
}

void ZrRadioButton::handleSecondaryShortcutWithoutAlt()
{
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
    QWidget::mouseDoubleClickEvent(event);
    emit notifyActivatedByDoubleClick(groupId());
}
