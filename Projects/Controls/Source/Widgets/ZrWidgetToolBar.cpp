/*
 * Lays out widgets in a horizontal row above a line and tracks them in two places: the row layout
 * holds their positions, m_widgets the order in which they were added. The width methods walk
 * m_widgets and touch only tool buttons, while count() reports widgets and leaves spacers out.
 * Adding or taking out a widget has to update both places.
 */
#include "ZrWidgetToolBar.h"

#include "ZrFrame.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrIcon.h"
#include "ZrVBoxLayout.h"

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
    // While m_spacer is the last row item, count() - 1 puts the widget just before it, so widgets
    // stay packed at the left: with two widgets and the spacer the count is 3 and the new widget
    // goes to index 2.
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
    // removeItem() detaches the spacer without deleting it, so the same object can be appended
    // again below, behind any other spacers left in the row.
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
    // Measured over all buttons before any is changed: size hints of 40, 60 and 52 give 60 for
    // each.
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
