/*
 * Paints one chart value in two stages: paint() reads the item's roles, then hands over to the
 * subclass's paintShape and paintAfterShape. The brush travels on the painter, while font,
 * alignment and text colour travel in a copy of the option. The shapes here use just the option's
 * rectangle: a bar fills it, and the line and point delegates put the same dot on its top edge.
 * The painter is not saved, so the pen is the caller's and the brush stays set afterwards.
 */
#include "ZrChartDelegate.h"

#include <QPainter>

namespace {

void paintDot(QPainter *painter, const QRect &rect)
{
    // A rectangle 50 wide gives r = 10: the dot is 21 across, from left + 15 to left + 35, and
    // reaches 10 above and below the top edge. The odd size leaves a true centre pixel, and a
    // width under 5 still draws one pixel.
    const int r = rect.width() / 5;
    const bool antialiased = painter->testRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawEllipse(QRect(rect.left() + rect.width() / 2 - r, rect.top() - r, 2 * r + 1, 2 * r + 1));
    painter->setRenderHint(QPainter::Antialiasing, antialiased);
}

} // namespace

ZrChartDelegate::ZrChartDelegate(QObject *parent)
    : QAbstractItemDelegate(parent)
{
}

void ZrChartDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // An invalid index must draw nothing; going on would paint a shape with whatever brush the
    // painter still has.
    if (!index.model())
        return;
    QStyleOptionViewItem adjusted(option);
    const bool focused = adjusted.state.testFlag(QStyle::State_HasFocus);
    const Qt::BrushStyle style = focused ? Qt::Dense4Pattern : Qt::SolidPattern;

    const QVariant font = index.data(Qt::FontRole);
    if (font.isValid())
        adjusted.font = font.value<QFont>();
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    if (alignment.isValid())
        adjusted.displayAlignment = Qt::Alignment(alignment.toInt());
    else
        adjusted.displayAlignment |= Qt::AlignHCenter;
    const QVariant foreground = index.data(Qt::ForegroundRole);
    if (foreground.isValid()) {
        const QColor color = foreground.value<QColor>();
        if (color.isValid())
            adjusted.palette.setColor(QPalette::Text, color);
    }
    const QVariant decoration = index.data(Qt::DecorationRole);
    if (decoration.isValid()) {
        const QColor color = decoration.value<QColor>();
        // Being convertible is not enough: a text that names no colour converts to an invalid one.
        // Such a value gets no brush here.
        if (decoration.canConvert<QColor>() && color.isValid()) {
            QBrush brush(color, style);
            painter->setBrush(brush);
            if (adjusted.state.testFlag(QStyle::State_Selected)) {
                QColor half = color;
                // A selected item shows its colour at half opacity: alpha 255 becomes 127.
                half.setAlpha(color.alpha() / 2);
                brush.setColor(half);
                painter->setBrush(brush);
            }
        } else if (decoration.userType() == QMetaType::QBrush) {
            QBrush brush = decoration.value<QBrush>();
            if (brush.gradient() && brush.gradient()->type() == QGradient::LinearGradient) {
                brush = createBrushFromGradient(brush.gradient(), adjusted.rect);
                if (focused)
                    brush.setStyle(Qt::Dense4Pattern);
            }
            painter->setBrush(brush);
        }
    }
    paintShape(painter, adjusted, index);
    paintAfterShape(painter, adjusted, index);
}

QBrush ZrChartDelegate::createBrushFromGradient(const QGradient *gradient, const QRect &rect) const
{
    // The cast is unchecked, so callers must test for LinearGradient first, as paint() does.
    const auto *linear = static_cast<const QLinearGradient *>(gradient);
    // Start and stops are kept but the end is replaced, so the gradient's length follows the bar:
    // a height of 120 ends it at (0, 120).
    QLinearGradient copy(linear->start(), QPointF(0, rect.height()));
    copy.setStops(linear->stops());
    QBrush brush(copy);
    // The plain colour is what remains when paint() turns a focused gradient into Dense4Pattern;
    // without it the pattern would be black.
    if (!copy.stops().isEmpty())
        brush.setColor(copy.stops().first().second);
    return brush;
}

ZrBarChartDelegate::ZrBarChartDelegate(QObject *parent)
    : ZrChartDelegate(parent)
{
}

QSize ZrBarChartDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {};
}

void ZrBarChartDelegate::paintShape(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    painter->drawRect(option.rect);
}

void ZrBarChartDelegate::paintAfterShape(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
}

ZrBarChartLineDelegate::ZrBarChartLineDelegate(QObject *parent)
    : ZrChartDelegate(parent)
{
}

QSize ZrBarChartLineDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {};
}

void ZrBarChartLineDelegate::paintShape(QPainter *painter, const QStyleOptionViewItem &option,
                                        const QModelIndex &) const
{
    paintDot(painter, option.rect);
}

void ZrBarChartLineDelegate::paintAfterShape(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
}

ZrBarChartPointDelegate::ZrBarChartPointDelegate(QObject *parent)
    : ZrChartDelegate(parent)
{
}

QSize ZrBarChartPointDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {};
}

void ZrBarChartPointDelegate::paintShape(QPainter *painter, const QStyleOptionViewItem &option,
                                         const QModelIndex &) const
{
    paintDot(painter, option.rect);
}

void ZrBarChartPointDelegate::paintAfterShape(QPainter *, const QStyleOptionViewItem &, const QModelIndex &) const
{
}
