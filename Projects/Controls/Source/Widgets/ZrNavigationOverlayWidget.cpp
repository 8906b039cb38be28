/*
 * Hosts the overlay layout and links it to the outside by passing its five button signals on as
 * the widget's own. Callers report which moves exist, while the pointer entering or leaving
 * decides whether the side buttons are drawn and clickable. The two inputs may arrive in either
 * order, since the layout stores both and combines them at each update.
 */
#include "ZrNavigationOverlayWidget.h"

#include "ZrNavigationOverlayLayout.h"

ZrNavigationOverlayWidget::ZrNavigationOverlayWidget(QWidget *parent)
    : ZrWidget(parent)
    , m_overlayLayout(new ZrNavigationOverlayLayout())
{
    // Makes this widget the parent of the layout and its buttons, so Qt deletes them together.
    setLayout(m_overlayLayout);
    connect(m_overlayLayout, &ZrNavigationOverlayLayout::notifyShowFirstGroup, this,
            &ZrNavigationOverlayWidget::notifyShowFirstGroup);
    connect(m_overlayLayout, &ZrNavigationOverlayLayout::notifyShowPrevGroup, this,
            &ZrNavigationOverlayWidget::notifyShowPrevGroup);
    connect(m_overlayLayout, &ZrNavigationOverlayLayout::notifyShowNextGroup, this,
            &ZrNavigationOverlayWidget::notifyShowNextGroup);
    connect(m_overlayLayout, &ZrNavigationOverlayLayout::notifyShowLastGroup, this,
            &ZrNavigationOverlayWidget::notifyShowLastGroup);
    connect(m_overlayLayout, &ZrNavigationOverlayLayout::notifyPlay, this, &ZrNavigationOverlayWidget::notifyPlay);
}

ZrNavigationOverlayWidget::~ZrNavigationOverlayWidget() = default;

void ZrNavigationOverlayWidget::onPossibilitiesChanged(bool, bool showPlayButton, bool showFirstOrPrevGroup,
                                                       bool showNextOrLastGroup)
{
    // Each call refreshes all buttons, so the order of these three does not matter.
    m_overlayLayout->setFirstAndPrevButtonsEnabled(showFirstOrPrevGroup);
    m_overlayLayout->setLastAndNextButtonsEnabled(showNextOrLastGroup);
    m_overlayLayout->setPlayButtonEnabled(showPlayButton);
}

void ZrNavigationOverlayWidget::showFirstPrevNextLast(bool showFirstOrPrevious, bool showNextOrLast)
{
    // The play button keeps the state it had.
    m_overlayLayout->setFirstAndPrevButtonsEnabled(showFirstOrPrevious);
    m_overlayLayout->setLastAndNextButtonsEnabled(showNextOrLast);
}

void ZrNavigationOverlayWidget::enterEvent(QEvent *event)
{
    QWidget::enterEvent(event);
    // Moving on to a child button sends this widget no leave event, so the buttons stay shown
    // while the pointer is on them.
    m_overlayLayout->showButtons(true);
}

void ZrNavigationOverlayWidget::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_overlayLayout->showButtons(false);
}
