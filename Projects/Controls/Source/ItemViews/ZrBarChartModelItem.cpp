/*
 * Keeps the bars of a row as an owned list and builds them through a chain of addBar() overloads,
 * each adding to what the shorter one returns. The returned pointers stay owned by the item until
 * takeAt() hands them out.
 */
#include "ZrBarChartModelItem.h"

#include "ZrBarChartModelBar.h"

ZrBarChartModelItem::ZrBarChartModelItem(QObject *parent)
    : QObject(parent)
{
}

ZrBarChartModelItem::~ZrBarChartModelItem()
{
    qDeleteAll(m_bars);
}

ZrBarChartModelBar *ZrBarChartModelItem::addBar()
{
    auto *bar = new ZrBarChartModelBar;
    m_bars.append(bar);
    return bar;
}

ZrBarChartModelBar *ZrBarChartModelItem::addBar(const QColor &color)
{
    ZrBarChartModelBar *bar = addBar();
    bar->setColor(color);
    return bar;
}

ZrBarChartModelBar *ZrBarChartModelItem::addBar(const QColor &color, const QString &description)
{
    ZrBarChartModelBar *bar = addBar(color);
    bar->setDescription(description);
    return bar;
}

// The total stays 0, so percentValue() is 0 and the model shows the plain value.
ZrBarChartModelBar *ZrBarChartModelItem::addBar(const QColor &color, const QString &description, int value)
{
    ZrBarChartModelBar *bar = addBar(color, description);
    bar->setValue(value);
    return bar;
}

// The second setValue() adds the total: 30 of 120 then reads as 25 percent.
ZrBarChartModelBar *ZrBarChartModelItem::addBar(const QColor &color, const QString &description, int value, int total)
{
    ZrBarChartModelBar *bar = addBar(color, description, value);
    bar->setValue(value, total);
    return bar;
}

// Counted anew on each call, as a bar can be hidden or shown without the item being told.
int ZrBarChartModelItem::barCount() const
{
    int count = 0;
    for (const ZrBarChartModelBar *bar : m_bars) {
        if (bar->isVisible())
            ++count;
    }
    return count;
}

ZrBarChartModelBar *ZrBarChartModelItem::barAt(int index)
{
    return index >= 0 && index < barCount() ? m_bars.at(index) : nullptr;
}

// The pointer leaves the list, so the destructor no longer deletes it.
ZrBarChartModelBar *ZrBarChartModelItem::takeAt(int index)
{
    return index >= 0 && index < barCount() ? m_bars.takeAt(index) : nullptr;
}

const QString &ZrBarChartModelItem::itemDescription() const
{
    return m_description;
}

void ZrBarChartModelItem::setItemDescription(const QString &description)
{
    m_description = description;
}
