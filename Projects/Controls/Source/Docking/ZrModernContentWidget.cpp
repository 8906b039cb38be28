/*
 * Builds a window whose central widget holds one column: the title bar on top, then the content
 * widgets in the order they are added. The window title object is the one source of the title; its
 * titleChanged signal refreshes the title bar and is then passed on as titleBarTitleChanged.
 * contentWidget relies on the order in which the constructor gives the central widget its
 * children.
 */
#include "ZrModernContentWidget.h"

#include "ZrHighDpi.h"
#include "ZrModernTitleBar.h"
#include "ZrVBoxLayout.h"
#include "ZrWidget.h"
#include "ZrWindowTitle.h"

ZrModernContentWidget::ZrModernContentWidget(QWidget *parent, Qt::WindowFlags flags)
    : ZrModernContentWidget(new ZrWindowTitle(QString()), parent, flags)
{
}

ZrModernContentWidget::ZrModernContentWidget(ZrWindowTitle *windowTitle, QWidget *parent, Qt::WindowFlags flags)
    : ZrModernDockWidgetHost(parent, flags)
    , m_contentLayout(new ZrVBoxLayout(nullptr))
    , m_windowTitle(windowTitle)
    , m_titleBar(ZrModernTitleBar::factory(QString(), static_cast<QWidget *>(nullptr), Qt::WindowFlags()))
{
    m_windowTitle->setParent(this);
    m_titleBar->setElideMode(Qt::ElideMiddle);

    auto *central = new ZrWidget(this);
    central->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *outer = new ZrVBoxLayout(central);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_contentLayout, 1);
    m_contentLayout->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7, m_contentLayout));
    m_contentLayout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(7, 7, 7, 7, m_contentLayout));
    m_contentLayout->addWidget(m_titleBar);
    setCentralWidget(central);

    // Virtual calls in a constructor stay in this class, so a subclass's getTitleBarText is first
    // used at the next titleChanged.
    m_titleBar->setText(getTitleBarText());
    connect(m_windowTitle, &ZrWindowTitle::titleChanged, this, [this]() { m_titleBar->setText(getTitleBarText()); });
    // Connected after the lambda: Qt calls slots in connection order, so listeners find the title
    // bar already updated.
    connect(m_windowTitle, &ZrWindowTitle::titleChanged, this, &ZrModernContentWidget::titleBarTitleChanged);
}

QString ZrModernContentWidget::getTitleBarText()
{
    return m_windowTitle->asString();
}

QString ZrModernContentWidget::getTitleBarTitle()
{
    return m_windowTitle->asString();
}

void ZrModernContentWidget::setTitleBarTitle(const QString &windowName, const QString &dataName)
{
    m_windowTitle->setWindowName(windowName);
    m_windowTitle->setDataName(dataName);
    setWindowTitle(windowName);
}

QString ZrModernContentWidget::title() const
{
    return m_windowTitle->windowName();
}

ZrWindowTitle *ZrModernContentWidget::windowTitleManager() const
{
    return m_windowTitle;
}

void ZrModernContentWidget::addContentWidget(QWidget *widget, int stretch)
{
    m_contentLayout->addWidget(widget, stretch);
}

void ZrModernContentWidget::addContentSpacerItem(QSpacerItem *item)
{
    m_contentLayout->addSpacerItem(item);
}

void ZrModernContentWidget::removeContentWidget(QWidget *widget)
{
    // Until the event loop deletes it, the widget stays a child of the central widget, and
    // contentWidget can still return it.
    widget->deleteLater();
    m_contentLayout->removeWidget(widget);
}

QWidget *ZrModernContentWidget::contentWidget()
{
    QWidget *central = centralWidget();
    if (!central)
        return nullptr;
    const QObjectList &children = central->children();
    // Child 0 is the outer layout, child 1 the title bar, child 2 the first content widget. The
    // inner column belongs to the outer layout and spacers are not QObjects, so neither takes an
    // index. Another child created before these would shift them.
    return children.size() > 2 && children.at(2)->isWidgetType() ? static_cast<QWidget *>(children.at(2)) : nullptr;
}

void ZrModernContentWidget::setContentLayoutDpiAwareContentsMargins(const QMargins &margins)
{
    m_contentLayout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(margins, m_contentLayout));
}
