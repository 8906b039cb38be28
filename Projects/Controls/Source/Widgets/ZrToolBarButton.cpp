/*
 * Sets up tool buttons in one of two looks and fills them from stock icons or an action.
 */
#include "ZrToolBarButton.h"

#include "ZrAction.h"
#include "ZrIcon.h"

#include <QMenu>

ZrToolBarButton::ZrToolBarButton(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoRaise(true);
}

// Has no parent, so the caller must put it into a widget or layout, or delete it.
ZrToolBarButton::ZrToolBarButton(const QIcon &icon, const QString &text)
    : QToolButton(nullptr)
{
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoRaise(true);
    setIcon(icon);
    setToolTip(text);
}

ZrToolBarButton::~ZrToolBarButton() = default;

ZrToolBarButton *ZrToolBarButton::factory(const QString &text, const QString &toolTip, const QString &stockIcon,
                                          QWidget *parent)
{
    auto *button = new ZrToolBarButton(parent);
    button->setIcon(ZrIcon::FromStock(stockIcon, 16));
    button->setToolTip(toolTip);
    button->setText(text);
    return button;
}

ZrToolBarButton *ZrToolBarButton::factory(ZrAction *action, QWidget *parent)
{
    auto *button = new ZrToolBarButton(parent);
    // The action supplies icon, text and tool tip, and a click triggers it.
    button->setDefaultAction(action);
    return button;
}

void ZrToolBarButton::setMenu(QMenu *menu)
{
    // A menu gets its own arrow part beside the button; null returns to DelayedPopup, the
    // QToolButton default.
    setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    QToolButton::setMenu(menu);
}

QSize ZrToolBarButton::sizeHint() const
{
    return QToolButton::sizeHint();
}
