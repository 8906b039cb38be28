/*
 * Wraps one widget in a scroll area that fills this widget's layout. The constructor builds the
 * area and its margin, the factory functions add the content, and makeMarginLess differs only in
 * replacing the margins of what make returned.
 */
#include "ZrEmbeddedScrollWidget.h"

#include "ZrHighDpi.h"
#include "ZrScrollArea.h"
#include "ZrVBoxLayout.h"

ZrEmbeddedScrollWidget::ZrEmbeddedScrollWidget(QWidget *parent)
    : ZrWidget(parent)
    , m_scrollArea(new ZrScrollArea(this))
{
    // The content follows the viewport size, so scroll bars are needed only when it cannot shrink
    // any further.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);

    // Without a parent widget yet, the margins are converted for the primary screen.
    auto *layout = new ZrVBoxLayout;
    layout->setSpacing(0);
    layout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(7, 7, 7, 7, layout));
    layout->addWidget(m_scrollArea);
    setLayout(layout);
}

ZrEmbeddedScrollWidget::~ZrEmbeddedScrollWidget() = default;

ZrEmbeddedScrollWidget *ZrEmbeddedScrollWidget::make(QWidget *widget)
{
    auto *scrollWidget = new ZrEmbeddedScrollWidget;
    scrollWidget->setWidget(widget);
    return scrollWidget;
}

ZrEmbeddedScrollWidget *ZrEmbeddedScrollWidget::makeMarginLess(QWidget *widget)
{
    ZrEmbeddedScrollWidget *scrollWidget = make(widget);
    scrollWidget->layout()->setContentsMargins(
        ZrHighDpi::getDpiAdjustedMargins(0, 0, 0, 0, scrollWidget->layout()));
    return scrollWidget;
}

void ZrEmbeddedScrollWidget::setWidget(QWidget *widget)
{
    m_scrollArea->setWidget(widget);
}

// Null until a widget is set.
QWidget *ZrEmbeddedScrollWidget::widget() const
{
    return m_scrollArea->widget();
}

ZrScrollArea *ZrEmbeddedScrollWidget::scrollArea() const
{
    return m_scrollArea;
}
