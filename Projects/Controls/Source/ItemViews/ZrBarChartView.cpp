/*
 * Draws a grouped bar chart from a table model: a group per row, a bar per column, with titles,
 * scale, grid and legend around them. updateGeometries() derives the chart size and scroll ranges
 * from model and viewport; visualRect() turns a cell into a bar rectangle on that basis, and
 * painting, hit testing and selection go through it. Its rectangles are in content coordinates, so
 * callers apply the scroll offsets themselves. Legend width and chart size are shared state that
 * recalcLegendWidth() adjusts, also at the start of each paint.
 */
#include "ZrBarChartView.h"

#include "ZrChartDelegate.h"
#include "ZrControlHelpers.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

ZrBarChartView::ZrBarChartView(QWidget *parent)
    : QAbstractItemView(parent)
{
    setItemDelegate(new ZrBarChartDelegate(this));
    // There is no model yet, so the chart starts from the size of the viewport.
    updateGeometries();
    m_flags = 0x70D;
    setFrameShape(QFrame::NoFrame);
    m_barTextAlignment = Qt::AlignHCenter;
}

ZrBarChartView::~ZrBarChartView() = default;

Qt::AlignmentFlag ZrBarChartView::barTextAlignment() const
{
    return m_barTextAlignment;
}

// paintItemDescription() handles AlignHCenter and AlignVCenter; with another value it draws no
// text.
void ZrBarChartView::setBarTextAlignment(Qt::AlignmentFlag alignment)
{
    if (alignment == m_barTextAlignment)
        return;
    m_barTextAlignment = alignment;
    emit barTextAlignmentChanged();
}

QSize ZrBarChartView::canvasMargins() const
{
    return m_canvasMargins;
}

// The width goes into the margins that itemWidth() subtracts; the height serves as title height
// when a title has neither a size hint nor a font.
void ZrBarChartView::setCanvasMargins(const QSize &margins)
{
    m_canvasMargins = margins;
}

QSize ZrBarChartView::chartSize() const
{
    return m_chartSize;
}

// Holds until the next updateGeometries(), which computes the size afresh.
void ZrBarChartView::setChartSize(const QSize &size)
{
    m_chartSize = size;
}

QVariant ZrBarChartView::chartTitle(int role) const
{
    return m_chartTitle.value(role);
}

void ZrBarChartView::setChartTitle(const QVariant &value, int role)
{
    setTitle(m_chartTitle, value, role, ShowChartTitle, &ZrBarChartView::chartTitleChanged);
}

QVariant ZrBarChartView::xTitle(int role) const
{
    return m_xTitle.value(role);
}

void ZrBarChartView::setXTitle(const QVariant &value, int role)
{
    setTitle(m_xTitle, value, role, ShowXTitle, &ZrBarChartView::xTitleChanged);
}

QVariant ZrBarChartView::yTitle(int role) const
{
    return m_yTitle.value(role);
}

void ZrBarChartView::setYTitle(const QVariant &value, int role)
{
    setTitle(m_yTitle, value, role, ShowYTitle, &ZrBarChartView::yTitleChanged);
}

// Common path of the three title setters. The value is stored under its role even while the title
// is hidden, but the signal goes out only when the flag of that title is set. A role not stored
// yet compares as an invalid QVariant, so setting an invalid value there changes nothing.
void ZrBarChartView::setTitle(QMap<int, QVariant> &title, const QVariant &value, int role, unsigned flag,
                              void (ZrBarChartView::*changed)())
{
    if (title.value(role) == value)
        return;
    title.insert(role, value);
    if (m_flags & flag)
        emit(this->*changed)();
}

unsigned ZrBarChartView::flags() const
{
    return m_flags;
}

void ZrBarChartView::setFlags(unsigned flags)
{
    if (flags == m_flags)
        return;
    m_flags = flags;
    // Showing or hiding a title changes the space left for the chart, so the layout is redone
    // before the repaint.
    updateGeometries();
    viewport()->update();
}

ZrChartLegend ZrBarChartView::legend() const
{
    return m_legend;
}

void ZrBarChartView::setLegend(const ZrChartLegend &legend)
{
    m_legend = legend;
}

int ZrBarChartView::maximumValue() const
{
    return m_maximumValue;
}

// Stores the first multiple of the grid line count above the value. With 5 lines, 20 becomes 21
// and then 25, while 2 becomes 3 and then 5. With a minimum of 0 the lines then stand at whole
// numbers. Set the grid lines first, as setVerticalGridLines() does not round the maximum again.
void ZrBarChartView::setMaximumValue(int value)
{
    int maximum = value + 1;
    // Without grid lines there is no multiple to round to.
    const int lines = int(m_verticalGridLines);
    if (lines > 0) {
        if (maximum < lines)
            maximum = lines;
        if (maximum % lines != 0)
            maximum += lines - maximum % lines;
    }
    m_maximumValue = maximum;
    viewport()->update();
}

int ZrBarChartView::minimumValue() const
{
    return m_minimumValue;
}

// Taken as given, without the rounding of setMaximumValue(). Bars have a height only while it is
// below the maximum.
void ZrBarChartView::setMinimumValue(int value)
{
    m_minimumValue = value;
    viewport()->update();
}

unsigned ZrBarChartView::verticalGridLines() const
{
    return m_verticalGridLines;
}

void ZrBarChartView::setVerticalGridLines(unsigned lines)
{
    m_verticalGridLines = lines;
    if (m_flags & ShowGridLines)
        viewport()->update();
}

unsigned ZrBarChartView::minorVerticalGridLines() const
{
    return m_minorVerticalGridLines;
}

void ZrBarChartView::setMinorVerticalGridLines(unsigned lines)
{
    m_minorVerticalGridLines = lines;
    if (m_flags & ShowGridLines)
        viewport()->update();
}

int ZrBarChartView::itemWidth() const
{
    return model() ? itemWidth(model()->rowCount(rootIndex())) : 0;
}

// Width of a group of bars: two thirds of the slot a row gets, the last third being the gap to the
// next group. With 600 pixels and 4 rows a slot is 150 and the group 100. A count of 0 is treated
// as 1 to avoid dividing by zero.
int ZrBarChartView::itemWidth(int count) const
{
    if (!model())
        return 0;
    const int w = qMax(viewport()->width() - horizontalMargins(), m_chartSize.width());
    return ((w / qMax(count, 1)) * 2) / 3;
}

// QAbstractItemView does not take ownership of a delegate, so the caller must keep it alive, for
// instance through a parent.
void ZrBarChartView::setItemDelegate(ZrChartDelegate *delegate)
{
    QAbstractItemView::setItemDelegate(delegate);
}

void ZrBarChartView::setItemDelegate(QAbstractItemDelegate *delegate)
{
    QAbstractItemView::setItemDelegate(delegate);
}

// Room for the label of the maximum plus 4 pixels. Callers use the width alone, so the height
// stays 0.
QSize ZrBarChartView::valueSize() const
{
    return {fontMetrics().horizontalAdvance(QString::number(m_maximumValue)) + 4, 0};
}

QSize ZrBarChartView::rowNameSize() const
{
    return {0, fontMetrics().height()};
}

// A hidden title or one without text takes no height. Otherwise an explicit size hint comes first,
// then the height of the title's own font, then the canvas margin.
QSize ZrBarChartView::titleSize(const QMap<int, QVariant> &title, unsigned flag) const
{
    if (!(m_flags & flag) || title.value(Qt::DisplayRole).isNull())
        return {m_chartSize.width(), 0};
    const QVariant hint = title.value(Qt::SizeHintRole);
    if (hint.isValid())
        return {m_chartSize.width(), hint.toSize().height()};
    const QVariant font = title.value(Qt::FontRole);
    return {m_chartSize.width(), font.isValid() ? QFontMetrics(font.value<QFont>()).height() : m_canvasMargins.height()};
}

QSize ZrBarChartView::xTitleSize() const
{
    return titleSize(m_xTitle, ShowXTitle);
}

// The y title is drawn rotated, so callers add this height to the horizontal space left of the
// chart.
QSize ZrBarChartView::yTitleSize() const
{
    return titleSize(m_yTitle, ShowYTitle);
}

QSize ZrBarChartView::chartTitleSize() const
{
    const int width = m_legendWidth + valueSize().width() + yTitleSize().height() + m_chartSize.width() + 8;
    // Without a title 10 pixels remain, because the top scale label starts 10 pixels above its
    // line. The chart then begins at 14 and that label at 4; with no height here it would start at
    // -6, outside the widget.
    if (!(m_flags & ShowChartTitle) || m_chartTitle.value(Qt::DisplayRole).isNull())
        return {width, 10};
    const QVariant hint = m_chartTitle.value(Qt::SizeHintRole);
    if (hint.isValid())
        return {m_chartSize.width(), hint.toSize().height()};
    const QVariant font = m_chartTitle.value(Qt::FontRole);
    return {width, font.isValid() ? QFontMetrics(font.value<QFont>()).height() : m_canvasMargins.height()};
}

int ZrBarChartView::horizontalMargins() const
{
    return (m_flags & ShowLegend) ? m_legendWidth + 2 * m_canvasMargins.width() : 2 * m_canvasMargins.width();
}

// QAbstractItemView calls this on a resize, the class itself when flags or data change. The size
// starts from what the content needs and is then stretched to fill the viewport, so scroll bars
// get a range only when the content is larger.
void ZrBarChartView::updateGeometries()
{
    if (model()) {
        const int rows = model()->rowCount(rootIndex());
        const int columns = model()->columnCount(rootIndex());
        // At least 7 pixels per cell and one text line per grid line: 10 rows of 4 columns need
        // 280 pixels, 5 lines at 9 points need 50.
        m_chartSize = QSize(rows * columns * 7, int(m_verticalGridLines) * (font().pointSize() + 1));
    } else {
        m_chartSize = viewport()->size();
    }
    const int horizontalExtra = m_legendWidth + valueSize().width() + yTitleSize().height() + 12;
    const int verticalExtra = rowNameSize().height() + chartTitleSize().height() + xTitleSize().height() + 8;
    const QSize area = viewport()->size();
    m_chartSize = QSize(qMax(m_chartSize.width(), area.width() - horizontalExtra),
                        qMax(m_chartSize.height(), area.height() - verticalExtra));
    horizontalScrollBar()->setPageStep(area.width());
    // The range is the part that does not fit: content 700 wide in a viewport of 500 scrolls from
    // 0 to 200.
    horizontalScrollBar()->setRange(0, qMax(0, horizontalExtra + m_chartSize.width() - area.width()));
    verticalScrollBar()->setPageStep(area.height());
    verticalScrollBar()->setRange(0, qMax(0, verticalExtra + m_chartSize.height() - area.height()));
    // Comes last because it weighs the legend against the final chart width. When it moves width
    // from the chart to the legend their sum stays the same, and so does the scroll range computed
    // above.
    recalcLegendWidth();
}

// Returns content coordinates, not viewport ones: a caller that paints subtracts the scroll
// offsets, one that starts from a mouse position adds them. Changes to the title, scale or axis
// positions must be matched here, or the bars leave the axis.
QRect ZrBarChartView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || !model())
        return {};
    const int iw = itemWidth();
    // Counting at least 5 columns keeps the bars of a model with few columns from getting too
    // wide. A group of 100 with 4 columns gives 20: bars 16 wide, placed 22 apart.
    const int bw = iw / qMax(model()->columnCount(), 5);
    // The value is cut off at the maximum, so a bar never rises above the chart. On a scale from 0
    // to 25 and a chart 200 high, 10 gives 80 pixels.
    const int v = index.data(Qt::DisplayRole).toInt();
    int h = 0;
    // A scale without range draws no bars.
    if (m_maximumValue > m_minimumValue)
        h = qRound(double(qMin(v, m_maximumValue) - m_minimumValue) * m_chartSize.height()
                   / double(m_maximumValue - m_minimumValue));
    // Groups start one and a half group widths apart, which is the slot that itemWidth() divided:
    // 150 for a width of 100.
    const int x = int((index.row() * iw * 3) / 2 + valueSize().width() + yTitleSize().height() + iw / 6
                      + bw * 1.1 * index.column());
    // The same height at which drawAxis() puts the horizontal axis; bars grow upwards from here.
    const int base = chartTitleSize().height() + 4 + m_chartSize.height();
    return QRect(x, base - h, (bw * 4) / 5, h);
}

// QAbstractItemView requires an override. With an empty one, a change of the current cell does not
// move the scroll bars.
void ZrBarChartView::scrollTo(const QModelIndex &, ScrollHint)
{
}

// Takes a viewport position and tests the bar rectangles one by one. A point between bars, or
// above a short one, gives an invalid index, so tooltips and the context menu signal react to the
// bars themselves.
QModelIndex ZrBarChartView::indexAt(const QPoint &point) const
{
    if (!model() || model()->rowCount(rootIndex()) == 0)
        return {};
    const QPoint content = point + QPoint(horizontalOffset(), verticalOffset());
    for (int row = 0; row < model()->rowCount(); ++row) {
        for (int column = 0; column < model()->columnCount(); ++column) {
            const QModelIndex index = model()->index(row, column);
            if (visualRect(index).contains(content))
                return index;
        }
    }
    return {};
}

// The legend is sized from the descriptions in the model, so new data needs a new layout and not
// just a repaint. The empty role list passed on means that any role may have changed.
void ZrBarChartView::dataChanged(QModelIndex aTopLeft, QModelIndex aBottomRight)
{
    QAbstractItemView::dataChanged(aTopLeft, aBottomRight, {});
    updateGeometries();
    viewport()->update();
}

bool ZrBarChartView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        // The position is relative to the view, while indexAt() expects one relative to the
        // viewport.
        const QModelIndex index = indexAt(viewport()->mapFrom(this, help->pos()));
        if (index.isValid()) {
            const QVariant tip = index.data(Qt::ToolTipRole);
            // Without a tooltip value the event goes on to the base class.
            if (!tip.isNull()) {
                QToolTip::showText(help->globalPos(), tip.toString(), this);
                return true;
            }
        }
    }
    return QAbstractItemView::event(event);
}

// Paints in two passes. Titles, scale, grid, axis and legend are drawn with the painter shifted by
// the scroll offsets. That shift is undone before drawCanvas(), whose bars subtract the offsets
// themselves and would otherwise move twice. The bars come last and so lie over the grid.
void ZrBarChartView::paintEvent(QPaintEvent *)
{
    // Must run before any drawing, since the steps below place themselves by the legend width and
    // chart size it may change.
    recalcLegendWidth();
    QPainter painter(viewport());
    painter.setFont(GetMuliFont());
    painter.save();
    painter.translate(-horizontalOffset(), -verticalOffset());
    // The drawing methods move the origin and change pen and font, so each runs between its own
    // save and restore.
    const auto step = [&](unsigned flag, void (ZrBarChartView::*draw)(QPainter *)) {
        if (!(m_flags & flag))
            return;
        painter.save();
        (this->*draw)(&painter);
        painter.restore();
    };
    step(ShowGridLines, &ZrBarChartView::drawGridLines);
    step(ShowVerticalScale, &ZrBarChartView::drawVerticalScale);
    step(ShowChartTitle, &ZrBarChartView::drawChartTitle);
    step(ShowXTitle, &ZrBarChartView::drawXTitle);
    step(ShowYTitle, &ZrBarChartView::drawYTitle);
    step(ShowAxis, &ZrBarChartView::drawAxis);
    step(ShowLegend, &ZrBarChartView::drawLegend);
    drawRowNames(&painter);
    painter.restore();
    if (model())
        drawCanvas(&painter);
}

void ZrBarChartView::resizeEvent(QResizeEvent *event)
{
    // The base class calls updateGeometries(), which fits the chart to the new size.
    QAbstractItemView::resizeEvent(event);
}

// The signal is sent only over a bar; the base class gets the event in either case.
void ZrBarChartView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (index.isValid())
        emit contextMenuRequested(index);
    QAbstractItemView::contextMenuEvent(event);
}

void ZrBarChartView::scrollContentsBy(int dx, int dy)
{
    // Moves the pixels already painted; Qt then asks for a repaint of the uncovered strip, which
    // uses the new scroll bar values.
    viewport()->scroll(dx, dy);
}

// At the edge of the table, and for actions not listed, the current index is returned, so the
// cursor stays where it is.
QModelIndex ZrBarChartView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers)
{
    const QModelIndex current = currentIndex();
    if (!model() || !current.isValid())
        return current;
    const int row = current.row();
    const int column = current.column();
    const int lastRow = model()->rowCount(current.parent()) - 1;
    const int lastColumn = model()->columnCount(current.parent()) - 1;
    const auto at = [&](int r, int c) { return model()->index(r, c, current.parent()); };
    switch (cursorAction) {
    case MoveUp:
        return row > 0 ? at(row - 1, column) : current;
    case MoveDown:
        return row < lastRow ? at(row + 1, column) : current;
    case MoveRight:
        return column < lastColumn ? at(row, column + 1) : current;
    // From the first column the cursor goes to the last column of the row before: with 3 columns,
    // row 2 column 0 leads to row 1 column 2.
    case MoveLeft:
        if (column > 0)
            return at(row, column - 1);
        return row > 0 ? at(row - 1, lastColumn) : current;
    case MoveNext:
        if (column < lastColumn)
            return at(row, column + 1);
        return row < lastRow ? at(row + 1, qMin(1, lastColumn)) : current;
    default:
        return current;
    }
}

int ZrBarChartView::horizontalOffset() const
{
    return horizontalScrollBar()->value();
}

int ZrBarChartView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

bool ZrBarChartView::isIndexHidden(const QModelIndex &) const
{
    return true;
}

void ZrBarChartView::setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command)
{
    if (!model() || !selectionModel())
        return;
    // The rectangle arrives in viewport coordinates and is moved into those of visualRect(). One
    // more pixel on each side turns a click of 1 by 1 into 3 by 3.
    const QRect area = rect.translated(horizontalOffset(), verticalOffset()).adjusted(-1, -1, 1, 1);
    for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
        for (int column = 0; column < model()->columnCount(rootIndex()); ++column) {
            const QModelIndex index = model()->index(row, column, rootIndex());
            if (!visualRect(index).intersects(area))
                continue;
            // Hitting a bar that is already selected clears the whole selection, not just that
            // bar.
            if (selectionModel()->isSelected(index))
                selectionModel()->clearSelection();
            else
                selectionModel()->select(index, command);
        }
    }
    // visualRegionForSelection() reports an empty region, so the repaint has to be requested here.
    viewport()->update();
}

QRegion ZrBarChartView::visualRegionForSelection(const QItemSelection &) const
{
    return {};
}

void ZrBarChartView::drawGridLines(QPainter *painter)
{
    const unsigned n = m_verticalGridLines;
    if (n == 0)
        return;
    // Puts the origin at the lower left corner of the chart, as in drawAxis(); upwards is negative
    // from here on.
    painter->translate(yTitleSize().height() + valueSize().width() + 8,
                       chartTitleSize().height() + m_chartSize.height() + 4);
    const QStyleOptionViewItem option = viewOptions();
    const QColor color(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const QPen major(color, 0, Qt::SolidLine);
    const QPen minor(color, 0, Qt::DotLine);
    const unsigned m = m_minorVerticalGridLines;
    // With a height of 200, 5 lines and 1 minor line, the major step is 40 and the minor one 20.
    const float step = float(m_chartSize.height()) / float(n);
    const float minorStep = step / float(m + 1);
    for (unsigned d = 1; d <= n; ++d) {
        const int y = -qRound(float(d) * step);
        painter->setPen(major);
        painter->drawLine(0, y, m_chartSize.width(), y);
        painter->setPen(minor);
        for (unsigned i = 1; i <= m; ++i) {
            // Minor lines lie below their major line: for the major line at -40 the minor one is
            // at -20.
            const int minorY = y + qRound(float(i) * minorStep);
            painter->drawLine(0, minorY, m_chartSize.width(), minorY);
        }
    }
}

// Draws one label more than there are grid lines, as the axis itself gets the minimum. Without
// grid lines there is nothing to divide by, so no label is drawn.
void ZrBarChartView::drawVerticalScale(QPainter *painter)
{
    const int n = int(m_verticalGridLines);
    if (n == 0)
        return;
    painter->translate(yTitleSize().height() + 4, chartTitleSize().height() + m_chartSize.height() + 4);
    painter->setPen(palette().color(QPalette::WindowText));
    const int lineHeight = fontMetrics().height();
    for (int i = 0; i <= n; ++i) {
        const int y = qRound(double(m_chartSize.height()) / n * i);
        // Multiplying before dividing keeps the steps even: from 0 to 25 with 5 lines the labels
        // are 0, 5, 10 and so on up to 25. Other ranges are cut to whole numbers: from 3 to 25 the
        // second label is 7.
        const int number = (m_maximumValue - m_minimumValue) * i / n + m_minimumValue;
        painter->drawText(QRect(0, -y - 10, valueSize().width(), lineHeight), Qt::AlignRight | Qt::AlignTop,
                          QString::number(number));
    }
}

void ZrBarChartView::drawAxis(QPainter *painter)
{
    painter->translate(yTitleSize().height() + valueSize().width() + 8,
                       chartTitleSize().height() + m_chartSize.height() + 4);
    painter->setPen(palette().color(QPalette::WindowText));
    painter->drawLine(0, 0, m_chartSize.width(), 0);
    painter->drawLine(0, 0, 0, -m_chartSize.height());
}

// Fits the legend to the longest description and takes the width from the chart. With a chart of
// 600 and no legend so far, a need of 120 leaves the chart 480. Calling it again with the same
// data changes nothing, which lets both the layout and each paint call it.
void ZrBarChartView::recalcLegendWidth()
{
    if (!model())
        return;
    // Starting from the present width means that shorter descriptions do not narrow the legend.
    int need = m_legendWidth;
    const QFontMetrics metrics = fontMetrics();
    for (int row = 0; row < model()->rowCount(); ++row) {
        for (int column = 0; column < model()->columnCount(); ++column) {
            const QModelIndex index = model()->index(row, column);
            if (index.isValid())
                need = qMax(need, metrics.horizontalAdvance(index.data(Qt::EditRole).toString())
                                      + font().pointSize() + 24);
        }
    }
    // A legend that would take a third or more of the common width is dropped: at 600 the limit is
    // 200. drawLegend() draws nothing at width 0.
    if (need >= (m_legendWidth + m_chartSize.width()) / 3) {
        m_legendWidth = 0;
    } else if (need != m_legendWidth) {
        m_chartSize.setWidth(m_legendWidth + m_chartSize.width() - need);
        m_legendWidth = need;
    }
}

void ZrBarChartView::drawLegend(QPainter *painter)
{
    if (m_legendWidth == 0 || !model())
        return;
    const int p = font().pointSize();
    const int c = model()->columnCount(rootIndex());
    painter->translate(valueSize().width() + yTitleSize().height() + m_chartSize.width() + 10,
                       chartTitleSize().height() + 4);
    // One line of point size plus 4 per column: 3 columns at 9 points give 45.
    const QRect box(0, 0, m_legendWidth, c * (p + 4) + 6);
    // The box is mapped through the scroll shift first, so a legend that would be cut off at the
    // right edge of the viewport is left out altogether.
    if (painter->transform().mapRect(box).right() > viewport()->rect().right())
        return;
    painter->drawRect(box);
    if (m_legend.flags().testFlag(ZrChartLegend::Shadow)) {
        const int s = c * (p + 4) + 8;
        painter->save();
        painter->setPen(QPen(palette().color(QPalette::Shadow), 3));
        painter->drawLine(5, s, m_legendWidth, s);
        painter->drawLine(m_legendWidth + 2, 5, m_legendWidth + 2, s);
        painter->restore();
    }
    for (int row = 0; row < model()->rowCount(); ++row) {
        for (int j = 0; j < model()->columnCount(); ++j) {
            const QModelIndex index = model()->index(row, j);
            if (!index.isValid())
                continue;
            painter->setBrush(QBrush(index.data(Qt::DecorationRole).value<QColor>(), Qt::SolidPattern));
            painter->drawRect(QRect(5, (p + 4) * j + 6, p, p));
            painter->drawText(QPoint(p + 9, p + (p + 4) * j + 6), index.data(Qt::EditRole).toString());
        }
    }
}

void ZrBarChartView::drawRowNames(QPainter *)
{
}

// Sets the font and pen of the title where given, otherwise keeps those of the painter, and
// returns the alignment, centred by default. Call it before measuring text, as the callers elide
// with the painter's current font. The changes end with the restore in paintEvent().
int ZrBarChartView::applyTitleStyle(QPainter *painter, const QMap<int, QVariant> &title) const
{
    const QVariant font = title.value(Qt::FontRole);
    if (font.isValid())
        painter->setFont(font.value<QFont>());
    const QColor color = title.value(Qt::ForegroundRole).value<QColor>();
    if (color.isValid())
        painter->setPen(color);
    const QVariant alignment = title.value(Qt::TextAlignmentRole);
    return alignment.isValid() ? alignment.toInt() : int(Qt::AlignHCenter | Qt::AlignVCenter);
}

void ZrBarChartView::drawChartTitle(QPainter *painter)
{
    const int alignment = applyTitleStyle(painter, m_chartTitle);
    const QSize size = chartTitleSize();
    const QString text = painter->fontMetrics().elidedText(m_chartTitle.value(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, size.width());
    painter->drawText(QRect(2, 2, size.width(), size.height()), alignment, text);
}

void ZrBarChartView::drawXTitle(QPainter *painter)
{
    const int alignment = applyTitleStyle(painter, m_xTitle);
    // Starts at the same left edge as the axis, half a text line below it.
    const QRect box(yTitleSize().height() + valueSize().width() + 8,
                    rowNameSize().height() / 2 + chartTitleSize().height() + m_chartSize.height() + 6,
                    m_chartSize.width(), xTitleSize().height() + 4);
    painter->drawText(box, alignment, m_xTitle.value(Qt::DisplayRole).toString());
}

void ZrBarChartView::drawYTitle(QPainter *painter)
{
    const int alignment = applyTitleStyle(painter, m_yTitle);
    // After this, x runs up the screen and y to the right, which is why the box below has negative
    // x values.
    painter->rotate(-90);
    const QString text = painter->fontMetrics().elidedText(m_yTitle.value(Qt::DisplayRole).toString(),
                                                           Qt::ElideRight, m_chartSize.height());
    // Rotated: the box runs from below the chart title down the chart's left side.
    const int edge = -chartTitleSize().height() - 4;
    // With a chart title of 10 and a chart height of 200, x runs from -214 to -14, which is 14 to
    // 214 down the screen.
    painter->drawText(QRect(edge - m_chartSize.height(), 1, m_chartSize.height(), painter->fontMetrics().height()),
                      alignment, text);
}

void ZrBarChartView::drawCanvas(QPainter *painter)
{
    if (!model())
        return;
    for (int row = 0; row < model()->rowCount(rootIndex()); ++row) {
        // Goes from the last column to the first, so where a description reaches into the next
        // bar, the lower column ends up on top.
        for (int column = model()->columnCount(rootIndex()) - 1; column >= 0; --column) {
            const QModelIndex index = model()->index(row, column, rootIndex());
            // The model gives no value for a cell without a visible bar, so such a cell gets
            // neither bar nor text.
            if (index.data(Qt::UserRole).isValid())
                paintItem(painter, index);
            if (index.data(Qt::EditRole).isValid())
                paintItemDescription(painter, index);
        }
    }
}

void ZrBarChartView::paintItem(QPainter *painter, const QModelIndex &index)
{
    QStyleOptionViewItem option = viewOptions();
    // The delegate paints in viewport coordinates, so the scroll offsets come off here.
    option.rect = visualRect(index).translated(-horizontalOffset(), -verticalOffset());
    // Without the flag a selected bar looks like the others, though it stays selected.
    if ((m_flags & ShowSelection) && selectionModel() && selectionModel()->isSelected(index))
        option.state |= QStyle::State_Selected;
    painter->save();
    itemDelegate()->paint(painter, option, index);
    painter->restore();
}

void ZrBarChartView::paintItemDescription(QPainter *painter, const QModelIndex &index)
{
    if (!model())
        return;
    const QString text = index.data(Qt::EditRole).toString();
    const QRect r = visualRect(index).translated(-horizontalOffset(), -verticalOffset());
    const int textWidth = painter->fontMetrics().horizontalAdvance(text);
    painter->save();
    painter->setRenderHint(QPainter::TextAntialiasing, true);
    if (m_barTextAlignment == Qt::AlignHCenter) {
        // Centred on the bar with the baseline at its foot: a centre of 100 and a text 40 wide
        // start at 80.
        painter->drawText(QPoint(qRound(r.center().x() - textWidth * 0.5), r.bottom()), text);
    } else if (m_barTextAlignment == Qt::AlignVCenter) {
        // The text runs upwards from this point. If it is longer than the bar, it starts 4 pixels
        // above the top; otherwise it is centred: with the middle at 99 and a text of 40 it runs
        // from 119 up to 79.
        const int startY = r.height() < textWidth ? r.top() - 4 : r.center().y() + textWidth / 2;
        painter->translate(r.center().x(), startY);
        painter->rotate(-90);
        painter->drawText(QPoint(0, 0), text);
    }
    painter->restore();
}
