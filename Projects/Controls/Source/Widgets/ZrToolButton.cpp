/*
 * Builds and configures tool buttons and adjusts how they are painted. The Create functions make a
 * button through created, which applies a style, an auto-raise flag and a size rule by way of
 * configure; those given texts instead of an action then fill them in with withContent. The
 * Configure functions apply such settings to an existing button, and several Create functions pass
 * them as function pointers so that both routes agree. paintEvent alters a style option only when
 * one of the two display flags has an effect.
 */
#include "ZrToolButton.h"

#include "ZrHighDpi.h"
#include "ZrIcon.h"
#include "ZrStandardActions.h"

#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

// FixedHeight fixes the height at 25 and leaves the width to the layout, Square fixes both sides
// at 25, and Free sets no size.
enum Size { FixedHeight, Square, Free };

ZrToolButton *withContent(ZrToolButton *button, const QString &stockIcon, const QString &text,
                          const QString &toolTip)
{
    // The test is for null, not empty: QString() leaves the property alone, while a non-null empty
    // string is still applied.
    if (!stockIcon.isNull())
        button->setIcon(ZrIcon::FromStock(stockIcon, 16));
    if (!text.isNull())
        button->setText(text);
    button->setToolTip(toolTip);
    return button;
}

bool configure(ZrToolButton *button, QAction *action, Qt::ToolButtonStyle style, bool autoRaise, Size size)
{
    // Checked first because the public Configure functions hand their pointer straight through.
    if (!button)
        return false;
    button->setToolButtonStyle(style);
    button->setAutoRaise(autoRaise);
    // An action brings its own text, icon and tool tip; with null, withContent fills them in
    // later.
    button->setDefaultAction(action);
    if (size == FixedHeight)
        button->setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(25, button));
    else if (size == Square)
        button->setFixedSize(ZrHighDpi::getDpiAdjustedSize(25, 25, button));
    return true;
}

// The result is constant, so the call can end the && chains of the ConfigurePopup functions.
bool makePopup(ZrToolButton *button)
{
    button->setPopupMode(QToolButton::MenuButtonPopup);
    // Sets the width only, so the height stays as configure left it: 25 or free.
    button->setFixedWidth(ZrHighDpi::getDpiAdjustedWidth(35, button));
    return true;
}

ZrToolButton *created(QWidget *parent, QAction *action, bool (*configurator)(ZrToolButton *, QAction *))
{
    auto *button = new ZrToolButton(parent);
    // The result can be ignored, as the new button is never null.
    configurator(button, action);
    return button;
}

// Takes the settings directly, for the factories that are given texts and for combinations without
// a public Configure function.
ZrToolButton *created(QWidget *parent, QAction *action, Qt::ToolButtonStyle style, bool autoRaise, Size size)
{
    auto *button = new ZrToolButton(parent);
    configure(button, action, style, autoRaise, size);
    return button;
}

} // namespace

ZrToolButton::ZrToolButton(QWidget *parent)
    : QToolButton(parent)
{
}

ZrToolButton::~ZrToolButton() = default;

// Returns whether the flag changed; only a change triggers a repaint.
bool ZrToolButton::setIgnoreParentToolBarIconSize(bool ignore)
{
    if (ignore == m_ignoreParentToolBarIconSize)
        return false;
    m_ignoreParentToolBarIconSize = ignore;
    update();
    return true;
}

bool ZrToolButton::getIgnoreParentToolBarIconSize() const
{
    return m_ignoreParentToolBarIconSize;
}

bool ZrToolButton::setDoNotDrawMenuIndicator(bool doNotDraw)
{
    if (doNotDraw == m_doNotDrawMenuIndicator)
        return false;
    m_doNotDrawMenuIndicator = doNotDraw;
    update();
    return true;
}

bool ZrToolButton::getDoNotDrawMenuIndicator() const
{
    return m_doNotDrawMenuIndicator;
}

// Hides QToolButton::setMenu, so a call through a base pointer skips the change of popup mode.
void ZrToolButton::setMenu(QMenu *menu)
{
    setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    QToolButton::setMenu(menu);
}

void ZrToolButton::addSeparator()
{
    // Goes to the widget's own action list, not into the menu given to setMenu.
    addAction(new ZrSeparatorAction(this));
}

void ZrToolButton::paintEvent(QPaintEvent *event)
{
    const bool ownIconSize = m_ignoreParentToolBarIconSize && iconSize().isValid();
    // Without a menu the flag has no effect, and the normal painting is kept.
    const bool noIndicator = m_doNotDrawMenuIndicator && menu();
    if (!ownIconSize && !noIndicator) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // Has to follow initStyleOption, which takes the icon size from a QToolBar parent.
    if (ownIconSize)
        option.iconSize = iconSize();
    if (noIndicator) {
        // Also the split menu part: it is the arrow in the menu-button popup mode.
        option.features &= ~(QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup);
        // Only this local option changes; menu() and the popup mode stay as they are, so the arrow
        // area still responds.
        option.subControls &= ~QStyle::SC_ToolButtonMenu;
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

ZrToolButton *ZrToolButton::Create(const QString &stockIcon, const QString &text, const QString &toolTip,
                                   QWidget *parent)
{
    return withContent(created(parent, nullptr, Qt::ToolButtonTextBesideIcon, false, FixedHeight), stockIcon, text, toolTip);
}

ZrToolButton *ZrToolButton::Create(QAction *action, QWidget *parent)
{
    // Passing Configure keeps this in step with what Configure does to an existing button.
    return created(parent, action, &Configure);
}

ZrToolButton *ZrToolButton::CreateForToolbar(const QString &stockIcon, const QString &text,
                                             const QString &toolTip, QWidget *parent)
{
    return withContent(created(parent, nullptr, Qt::ToolButtonTextBesideIcon, true, FixedHeight), stockIcon, text, toolTip);
}

ZrToolButton *ZrToolButton::CreateForToolbar(QAction *action, QWidget *parent)
{
    return created(parent, action, &ConfigureForToolbar);
}

ZrToolButton *ZrToolButton::CreateForToolbarNoFixedHeight(QAction *action, QWidget *parent)
{
    return created(parent, action, &ConfigureForToolbarNoFixedHeight);
}

ZrToolButton *ZrToolButton::CreateIconOnly(const QString &stockIcon, const QString &toolTip, QWidget *parent)
{
    // The null text makes withContent leave the button's text unset.
    return withContent(created(parent, nullptr, Qt::ToolButtonIconOnly, false, Square), stockIcon, QString(), toolTip);
}

ZrToolButton *ZrToolButton::CreateIconOnly(QAction *action, QWidget *parent)
{
    return created(parent, action, Qt::ToolButtonIconOnly, false, Square);
}

ZrToolButton *ZrToolButton::CreateIconOnlyForToolbar(const QString &stockIcon, const QString &toolTip,
                                                     QWidget *parent)
{
    return withContent(created(parent, nullptr, Qt::ToolButtonIconOnly, true, Square), stockIcon, QString(), toolTip);
}

ZrToolButton *ZrToolButton::CreateIconOnlyForToolbar(QAction *action, QWidget *parent)
{
    return created(parent, action, &ConfigureIconOnlyForToolbar);
}

ZrToolButton *ZrToolButton::CreateTextOnly(const QString &text, const QString &toolTip, QWidget *parent)
{
    return withContent(created(parent, nullptr, Qt::ToolButtonTextOnly, false, FixedHeight), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreateTextOnly(QAction *action, QWidget *parent)
{
    return created(parent, action, Qt::ToolButtonTextOnly, false, FixedHeight);
}

ZrToolButton *ZrToolButton::CreateTextOnlyForToolbar(const QString &text, const QString &toolTip, QWidget *parent)
{
    return withContent(created(parent, nullptr, Qt::ToolButtonTextOnly, true, FixedHeight), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreateTextOnlyForToolbar(QAction *action, QWidget *parent)
{
    return created(parent, action, Qt::ToolButtonTextOnly, true, FixedHeight);
}

ZrToolButton *ZrToolButton::CreateCharacterOnly(const QString &text, const QString &toolTip, QWidget *parent)
{
    // Like CreateTextOnly but square, so longer text does not widen the button.
    return withContent(created(parent, nullptr, Qt::ToolButtonTextOnly, false, Square), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreateCharacterOnlyForToolbar(const QString &text, const QString &toolTip,
                                                          QWidget *parent)
{
    return withContent(created(parent, nullptr, Qt::ToolButtonTextOnly, true, Square), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreatePopup(QAction *action, QWidget *parent)
{
    return created(parent, action, &ConfigurePopup);
}

ZrToolButton *ZrToolButton::CreatePopupForToolbar(QAction *action, QWidget *parent)
{
    return created(parent, action, &ConfigurePopupForToolbar);
}

ZrToolButton *ZrToolButton::CreatePopupForToolbarNoFixedHeight(QAction *action, QWidget *parent)
{
    return created(parent, action, &ConfigurePopupForToolbarNoFixedHeight);
}

bool ZrToolButton::Configure(ZrToolButton *button, QAction *action)
{
    return configure(button, action, Qt::ToolButtonTextBesideIcon, false, FixedHeight);
}

bool ZrToolButton::ConfigureForToolbar(ZrToolButton *button, QAction *action)
{
    return configure(button, action, Qt::ToolButtonTextBesideIcon, true, FixedHeight);
}

// Free sets no size, but it also does not lift a fixed size the button already has.
bool ZrToolButton::ConfigureForToolbarNoFixedHeight(ZrToolButton *button, QAction *action)
{
    return configure(button, action, Qt::ToolButtonTextBesideIcon, true, Free);
}

bool ZrToolButton::ConfigureIconOnlyForToolbar(ZrToolButton *button, QAction *action)
{
    return configure(button, action, Qt::ToolButtonIconOnly, true, Square);
}

bool ZrToolButton::ConfigurePopup(ZrToolButton *button, QAction *action)
{
    // For a null button the && stops before makePopup, which uses the pointer unchecked.
    return Configure(button, action) && makePopup(button);
}

bool ZrToolButton::ConfigurePopupForToolbar(ZrToolButton *button, QAction *action)
{
    return ConfigureForToolbar(button, action) && makePopup(button);
}

// The height stays free, but makePopup still fixes the width at 35.
bool ZrToolButton::ConfigurePopupForToolbarNoFixedHeight(ZrToolButton *button, QAction *action)
{
    return ConfigureForToolbarNoFixedHeight(button, action) && makePopup(button);
}
