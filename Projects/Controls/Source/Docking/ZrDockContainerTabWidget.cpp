/*
 * Shows placeholders as tabs and keeps the tabs in step with them. addPlaceholder does the wiring
 * once: icon and title changes go straight to the tab, and three extension objects report closing,
 * showing and showing to the parent, which hide, reveal or select it. The handlers work on the
 * tabs' visibility flags, and the widget hides itself when the last visible tab goes.
 */
#include "ZrDockContainerTabWidget.h"

#include "ZrDockContainerPlaceholder.h"
#include "ZrWidgetShownExtension.h"
#include "ZrWidgetShownToParentExtension.h"
#include "ZrWindowClosedExtension.h"

#include <QFrame>
#include <QPainter>
#include <QTabBar>

ZrDockContainerTabWidget::ZrDockContainerTabWidget()
    : m_previewFrame(new QFrame)
{
    m_previewFrame->setContentsMargins(0, 0, 0, 0);
    m_previewFrame->setLineWidth(1);
    m_previewFrame->setFrameStyle(QFrame::Box);
    setContentsMargins(-4, -4, 0, 0);
    setTabPosition(QTabWidget::South);
    tabBar()->setDrawBase(true);
}

ZrDockContainerTabWidget::~ZrDockContainerTabWidget()
{
    if (m_previewFrame && !m_previewFrame->parent())
        delete m_previewFrame.data();
}

void ZrDockContainerTabWidget::addPlaceholder(ZrDockContainerPlaceholder *placeholder)
{
    m_tabPlaceholders << placeholder;
    // The tab starts without text or icon; the connections below fill them in at the placeholder's
    // next change. They look the index up at each signal because tab positions can shift.
    addTab(placeholder, QString());
    connect(placeholder, &QWidget::windowIconChanged, this,
            [this, placeholder](const QIcon &icon) { setTabIcon(indexOf(placeholder), icon); });
    connect(
        placeholder, &QWidget::windowTitleChanged, this,
        [this, placeholder](const QString &title) { setTabText(indexOf(placeholder), title); },
        Qt::DirectConnection);

    auto *closed = new ZrWindowClosedExtension(placeholder);
    connect(
        closed, &ZrWindowClosedExtension::closed, this,
        [this, placeholder] {
            const int index = indexOf(placeholder);
            if (index >= 0)
                setTabVisible(index, false);
            // The tab must be hidden before counting. With two visible tabs, closing one leaves 1
            // and the widget stays; closing the other gives 0 and it hides.
            if (countVisibleDocksRecursive() == 0)
                hide();
        },
        Qt::DirectConnection);
    auto *shown = new ZrWidgetShownExtension(placeholder);
    connect(
        shown, &ZrWidgetShownExtension::shown, this,
        [this, placeholder] {
            // Brings the tab back without selecting it or showing the tab widget; the handler
            // below does both.
            const int index = indexOf(placeholder);
            if (index >= 0)
                setTabVisible(index, true);
        },
        Qt::DirectConnection);
    auto *shownToParent = new ZrWidgetShownToParentExtension(placeholder);
    connect(
        shownToParent, &ZrWidgetShownToParentExtension::shownToParent, this,
        [this, placeholder] {
            const int index = indexOf(placeholder);
            if (index < 0)
                return;
            setTabVisible(index, true);
            setCurrentIndex(index);
            show();
        },
        Qt::DirectConnection);
}

QList<ZrDockContainerPlaceholder *> ZrDockContainerTabWidget::tabPlaceholders() const
{
    return m_tabPlaceholders;
}

// Reads each tab's own flag, which does not depend on this widget being shown, so the count also
// holds while the whole widget is hidden.
int ZrDockContainerTabWidget::countVisibleDocksRecursive() const
{
    int visible = 0;
    for (int i = 0; i < count(); ++i) {
        if (isTabVisible(i))
            ++visible;
    }
    return visible;
}

QWidget *ZrDockContainerTabWidget::preview() const
{
    return m_previewFrame;
}

// One cell whatever the number of tabs, as the preview is a single frame.
QSize ZrDockContainerTabWidget::previewNeedSize() const
{
    return QSize(1, 1);
}

void ZrDockContainerTabWidget::setup() { }

// The base paint is not called, so the frame around the pages is not drawn; the tab bar and the
// pages are child widgets and paint themselves.
void ZrDockContainerTabWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window().color());
}
