#include "ZrToolButton.h"

#include "ZrAction.h"
#include "ZrContainers.h"
#include "ZrIcon.h"
#include "ZrLayouts.h"
#include "ZrStandardActions.h"

#include <QMenu>
#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace {

enum Size { FixedHeight, Square, Free };

ZrToolButton *makeButton(QWidget *parent, Qt::ToolButtonStyle style, bool autoRaise, Size size)
{
    auto *button = new ZrToolButton(parent);
    button->setToolButtonStyle(style);
    button->setAutoRaise(autoRaise);
    if (size == FixedHeight)
        button->setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(25, button));
    else if (size == Square)
        button->setFixedSize(ZrHighDpi::getDpiAdjustedSize(25, 25, button));
    return button;
}

ZrToolButton *withContent(ZrToolButton *button, const QString &stockIcon, const QString &text,
                          const QString &toolTip)
{
    if (!stockIcon.isNull())
        button->setIcon(ZrIcon::FromStock(stockIcon, 16));
    if (!text.isNull())
        button->setText(text);
    button->setToolTip(toolTip);
    return button;
}

bool configure(ZrToolButton *button, QAction *action, Qt::ToolButtonStyle style, bool autoRaise, Size size)
{
    if (!button)
        return false;
    button->setToolButtonStyle(style);
    button->setAutoRaise(autoRaise);
    button->setDefaultAction(action);
    if (size == FixedHeight)
        button->setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(25, button));
    else if (size == Square)
        button->setFixedSize(ZrHighDpi::getDpiAdjustedSize(25, 25, button));
    return true;
}

bool makePopup(ZrToolButton *button)
{
    button->setPopupMode(QToolButton::MenuButtonPopup);
    button->setFixedWidth(ZrHighDpi::getDpiAdjustedWidth(35, button));
    return true;
}

} // namespace

ZrToolButton::ZrToolButton(QWidget *parent)
    : QToolButton(parent)
{
}

ZrToolButton::~ZrToolButton() = default;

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

void ZrToolButton::setMenu(QMenu *menu)
{
    setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    QToolButton::setMenu(menu);
}

void ZrToolButton::addSeparator()
{
    addAction(new ZrSeparatorAction(this));
}

void ZrToolButton::paintEvent(QPaintEvent *event)
{
    const bool ownIconSize = m_ignoreParentToolBarIconSize && iconSize().isValid();
    const bool noIndicator = m_doNotDrawMenuIndicator && menu();
    if (!ownIconSize && !noIndicator) {
        QToolButton::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    if (ownIconSize)
        option.iconSize = iconSize();
    if (noIndicator) {
        // Also the split menu part: it is the arrow in the menu-button popup mode.
        option.features &= ~(QStyleOptionToolButton::HasMenu | QStyleOptionToolButton::MenuButtonPopup);
        option.subControls &= ~QStyle::SC_ToolButtonMenu;
    }
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

ZrToolButton *ZrToolButton::Create(const QString &stockIcon, const QString &text, const QString &toolTip,
                                   QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonTextBesideIcon, false, FixedHeight), stockIcon, text, toolTip);
}

ZrToolButton *ZrToolButton::Create(QAction *action, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    Configure(button, action);
    return button;
}

ZrToolButton *ZrToolButton::CreateForToolbar(const QString &stockIcon, const QString &text,
                                             const QString &toolTip, QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonTextBesideIcon, true, FixedHeight), stockIcon, text, toolTip);
}

ZrToolButton *ZrToolButton::CreateForToolbar(QAction *action, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    ConfigureForToolbar(button, action);
    return button;
}

ZrToolButton *ZrToolButton::CreateForToolbarNoFixedHeight(QAction *action, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    ConfigureForToolbarNoFixedHeight(button, action);
    return button;
}

ZrToolButton *ZrToolButton::CreateIconOnly(const QString &stockIcon, const QString &toolTip, QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonIconOnly, false, Square), stockIcon, QString(), toolTip);
}

ZrToolButton *ZrToolButton::CreateIconOnly(QAction *action, QWidget *parent)
{
    ZrToolButton *button = makeButton(parent, Qt::ToolButtonIconOnly, false, Square);
    button->setDefaultAction(action);
    return button;
}

ZrToolButton *ZrToolButton::CreateIconOnlyForToolbar(const QString &stockIcon, const QString &toolTip,
                                                     QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonIconOnly, true, Square), stockIcon, QString(), toolTip);
}

ZrToolButton *ZrToolButton::CreateIconOnlyForToolbar(QAction *action, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    ConfigureIconOnlyForToolbar(button, action);
    return button;
}

ZrToolButton *ZrToolButton::CreateTextOnly(const QString &text, const QString &toolTip, QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonTextOnly, false, FixedHeight), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreateTextOnly(QAction *action, QWidget *parent)
{
    ZrToolButton *button = makeButton(parent, Qt::ToolButtonTextOnly, false, FixedHeight);
    button->setDefaultAction(action);
    return button;
}

ZrToolButton *ZrToolButton::CreateTextOnlyForToolbar(const QString &text, const QString &toolTip, QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonTextOnly, true, FixedHeight), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreateTextOnlyForToolbar(QAction *action, QWidget *parent)
{
    ZrToolButton *button = makeButton(parent, Qt::ToolButtonTextOnly, true, FixedHeight);
    button->setDefaultAction(action);
    return button;
}

ZrToolButton *ZrToolButton::CreateCharacterOnly(const QString &text, const QString &toolTip, QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonTextOnly, false, Square), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreateCharacterOnlyForToolbar(const QString &text, const QString &toolTip,
                                                          QWidget *parent)
{
    return withContent(makeButton(parent, Qt::ToolButtonTextOnly, true, Square), QString(), text, toolTip);
}

ZrToolButton *ZrToolButton::CreatePopup(QAction *action, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    ConfigurePopup(button, action);
    return button;
}

ZrToolButton *ZrToolButton::CreatePopupForToolbar(QAction *action, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    ConfigurePopupForToolbar(button, action);
    return button;
}

ZrToolButton *ZrToolButton::CreatePopupForToolbarNoFixedHeight(QAction *action, QWidget *parent)
{
    auto *button = new ZrToolButton(parent);
    ConfigurePopupForToolbarNoFixedHeight(button, action);
    return button;
}

bool ZrToolButton::Configure(ZrToolButton *button, QAction *action)
{
    return configure(button, action, Qt::ToolButtonTextBesideIcon, false, FixedHeight);
}

bool ZrToolButton::ConfigureForToolbar(ZrToolButton *button, QAction *action)
{
    return configure(button, action, Qt::ToolButtonTextBesideIcon, true, FixedHeight);
}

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
    return Configure(button, action) && makePopup(button);
}

bool ZrToolButton::ConfigurePopupForToolbar(ZrToolButton *button, QAction *action)
{
    return ConfigureForToolbar(button, action) && makePopup(button);
}

bool ZrToolButton::ConfigurePopupForToolbarNoFixedHeight(ZrToolButton *button, QAction *action)
{
    return ConfigureForToolbarNoFixedHeight(button, action) && makePopup(button);
}

ZrToolButton11::ZrToolButton11(QWidget *parent)
    : ZrToolButton(parent)
{
    connect(this, &QToolButton::clicked, this, &ZrToolButton11::slotClicked);
}

ZrToolButton11::~ZrToolButton11() = default;

void ZrToolButton11::onClicked(const std::function<void()> &callback)
{
    m_callback = callback;
}

void ZrToolButton11::slotClicked()
{
    if (m_callback)
        m_callback();
}

ZrToolBarButton::ZrToolBarButton(QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoRaise(true);
}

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
    button->setDefaultAction(action);
    return button;
}

void ZrToolBarButton::setMenu(QMenu *menu)
{
    setPopupMode(menu ? QToolButton::MenuButtonPopup : QToolButton::DelayedPopup);
    QToolButton::setMenu(menu);
}

QSize ZrToolBarButton::sizeHint() const
{
    return QToolButton::sizeHint();
}

ZrNamedToolbarButton::ZrNamedToolbarButton(QAction *action, QWidget *parent)
    : QToolButton(parent)
{
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setDefaultAction(action);
    setAutoRaise(true);
    setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(25, this));
}

ZrNamedToolbarButton::~ZrNamedToolbarButton() = default;

ZrToolbarButton::ZrToolbarButton(QAction *action, QWidget *parent)
    : QToolButton(parent)
{
    setDefaultAction(action);
    setAutoRaise(true);
    const int side = ZrHighDpi::getDpiAdjustedWidth(25, this);
    setFixedSize(side, side);
}

ZrToolbarButton::~ZrToolbarButton() = default;

ZrToolBar::ZrToolBar(const QString &title, QWidget *parent)
    : QToolBar(title, parent)
{
}

ZrToolBar::ZrToolBar(QWidget *parent)
    : QToolBar(parent)
{
}

ZrToolBar::~ZrToolBar() = default;

ZrWidgetToolBar::ZrWidgetToolBar(QWidget *parent)
    : ZrWidget(parent)
{
    setFixedHeight(ZrHighDpi::getDpiAdjustedHeight(45, this));
    setContentsMargins(0, 0, 0, 0);
    m_line = new ZrFrame(this);
    m_line->setFrameShape(QFrame::HLine);
    m_line->setFrameShadow(QFrame::Sunken);
    m_line->setContentsMargins(0, 0, 0, 0);
    m_spacer = new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_row = new ZrHBoxLayout;
    m_row->setDpiAwareMargin(0);
    m_row->setDpiAwareContentsMargins(7, 0, 7, 0);
    m_row->setSpacing(0);
    m_row->addSpacerItem(m_spacer);
    m_column = new ZrVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addLayout(m_row);
    m_column->addWidget(m_line);
}

ZrWidgetToolBar::~ZrWidgetToolBar() = default;

void ZrWidgetToolBar::addWidget(QWidget *widget)
{
    insertWidget(m_row->count() - 1, widget);
    widget->setVisible(true);
}

void ZrWidgetToolBar::insertWidget(int index, QWidget *widget)
{
    m_widgets.append(widget);
    m_row->insertWidget(index, widget);
}

void ZrWidgetToolBar::removeWidget(int index)
{
    if (index < 0 || index >= m_widgets.size())
        return;
    QLayoutItem *item = m_row->itemAt(index);
    QWidget *widget = item ? item->widget() : nullptr;
    if (!widget)
        return;
    widget->hide();
    m_row->removeWidget(widget);
    m_widgets.removeAll(widget);
}

void ZrWidgetToolBar::clear()
{
    m_row->removeItem(m_spacer);
    for (QWidget *widget : qAsConst(m_widgets)) {
        widget->hide();
        m_row->removeWidget(widget);
    }
    m_widgets.clear();
    m_row->addSpacerItem(m_spacer);
}

int ZrWidgetToolBar::count() const
{
    return m_widgets.size();
}

void ZrWidgetToolBar::addSpacerItem(QSpacerItem *item)
{
    m_row->addSpacerItem(item);
}

int ZrWidgetToolBar::highestWidth() const
{
    int highest = 0;
    for (QWidget *widget : m_widgets) {
        if (widget->inherits("QToolButton"))
            highest = qMax(highest, widget->sizeHint().width());
    }
    return highest;
}

void ZrWidgetToolBar::setHighestWidth()
{
    const int width = highestWidth();
    for (QWidget *widget : qAsConst(m_widgets)) {
        if (widget->inherits("QToolButton"))
            widget->setFixedWidth(width);
    }
}

void ZrWidgetToolBar::setWidgetsMinimumWidth(int width)
{
    for (QWidget *widget : qAsConst(m_widgets)) {
        if (widget->inherits("QToolButton"))
            widget->setMinimumWidth(width);
    }
}

void ZrWidgetToolBar::setDpiAwareWidgetsMinimumWidth(int width)
{
    setWidgetsMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(width, this));
}
