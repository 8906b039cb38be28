/*
 * Swaps icon and tool tip as the checked state changes. The normal pair is kept in members beside
 * what the base button shows, so that unchecking can restore it.
 */
#include "ZrToggleButton.h"

#include "ZrIcon.h"

ZrToggleButton::ZrToggleButton(QWidget *parent)
    : ZrToolButton(parent)
{
    setCheckable(true);
    connect(this, &QAbstractButton::toggled, this, &ZrToggleButton::handleToggle);
}

ZrToggleButton::~ZrToggleButton() = default;

// Hides the base setter, so call it on a ZrToggleButton: through a base pointer m_icon would not
// be updated and the next toggle could bring back the old icon.
void ZrToggleButton::setIcon(const QIcon &icon)
{
    ZrToolButton::setIcon(icon);
    m_icon = icon;
}

void ZrToggleButton::setToolTip(const QString &toolTip)
{
    ZrToolButton::setToolTip(toolTip);
    m_toolTip = toolTip;
}

void ZrToggleButton::setIconToggled(const QIcon &icon)
{
    m_iconToggled = icon;
}

void ZrToggleButton::setToolTipToggled(const QString &toolTip)
{
    m_toolTipToggled = toolTip;
}

void ZrToggleButton::handleToggle(bool checked)
{
    if (checked) {
        // Calls the base setters because this class's own would overwrite m_icon and m_toolTip
        // with the toggled pair. A null icon or an empty tip falls back to the normal one.
        ZrToolButton::setIcon(m_iconToggled.isNull() ? m_icon : m_iconToggled);
        ZrToolButton::setToolTip(m_toolTipToggled.isEmpty() ? m_toolTip : m_toolTipToggled);
    } else {
        ZrToolButton::setIcon(m_icon);
        ZrToolButton::setToolTip(m_toolTip);
    }
}

ZrToggleButton *ZrToggleButton::factorySmall(const QString &stockIcon, const QString &toolTip,
                                             const QString &stockIconToggled, const QString &toolTipToggled,
                                             QWidget *parent)
{
    auto *button = new ZrToggleButton(parent);
    button->setAutoRaise(true);
    button->setFixedSize(25, 25);
    button->setToolTip(toolTip);
    button->setIcon(ZrIcon::FromStock(stockIcon, 16));
    button->setToolTipToggled(toolTipToggled);
    button->setIconToggled(ZrIcon::FromStock(stockIconToggled, 16));
    return button;
}
