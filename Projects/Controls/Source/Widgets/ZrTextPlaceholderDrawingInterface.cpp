/*
 * Measures and paints placeholder tags. The text layout asks intrinsicSize for the space of an
 * object character and then calls drawObject, which adjusts the rectangle and passes it to
 * drawPreview, the routine that preview callers use directly. The name comes from the
 * DisplayNameProperty of the character format, so nothing is kept per placeholder.
 */
#include "ZrTextPlaceholderDrawingInterface.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextDocument>

ZrTextPlaceholderDrawingInterface::ZrTextPlaceholderDrawingInterface(const QColor &signColor, SignShape signShape,
                                                                     QObject *parent)
    : QObject(parent)
    , m_signColor(signColor)
    , m_signShape(signShape ? std::move(signShape) : AngularShapedSign())
{
}

ZrTextPlaceholderDrawingInterface::~ZrTextPlaceholderDrawingInterface() = default;

ZrTextPlaceholderDrawingInterface::SignShape ZrTextPlaceholderDrawingInterface::AngularShapedSign()
{
    // For a 40 by 16 rectangle at the origin and n = 6 the outline runs (0,8), (6,0), (40,0),
    // (40,16), (6,16) and back to the point.
    return [](QRectF r, int n) {
        QPainterPath path;
        path.moveTo(r.left(), r.center().y());
        path.lineTo(r.left() + n, r.top());
        path.lineTo(r.topRight());
        path.lineTo(r.bottomRight());
        path.lineTo(r.left() + n, r.bottom());
        path.closeSubpath();
        return path;
    };
}

QSizeF ZrTextPlaceholderDrawingInterface::intrinsicSize(QTextDocument *doc, int, const QTextFormat &format)
{
    const QString name = format.property(DisplayNameProperty).toString();
    const QFontMetrics metrics(doc ? doc->defaultFont() : QFont());
    // A name 30 pixels wide gives 30 + 6 + 17 = 53 by 16.
    return QSizeF(metrics.horizontalAdvance(name) + m_notchDepth + 17, m_tagHeight);
}

void ZrTextPlaceholderDrawingInterface::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                                   const QTextFormat &format)
{
    QRectF tag = rect;
    // Top and bottom move together, so the tag shifts down by 2 and keeps its height: (0,0) with
    // 53 by 16 becomes (0,2) with 52 by 16.
    tag.setTop(tag.top() + 2);
    tag.setBottom(tag.bottom() + 2);
    tag.setRight(tag.right() - 1);
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawPreview(format.property(DisplayNameProperty).toString(), painter, tag);
}

void ZrTextPlaceholderDrawingInterface::drawPreview(const QString &text, QPainter *painter, const QRectF &rect)
{
    drawPreview(text, painter, rect, m_signColor);
}

void ZrTextPlaceholderDrawingInterface::drawPreview(const QString &text, QPainter *painter, const QRectF &rect,
                                                    const QColor &color)
{
    const int n = m_notchDepth;
    // The pen, brush and font changed below are the caller's again after restore().
    painter->save();
    // The grey shape lies under a coloured one that is a pixel smaller each way, which leaves a
    // shadow at the right and bottom edges.
    painter->fillPath(m_signShape(rect, n), Qt::lightGray);
    painter->fillPath(m_signShape(QRectF(rect.left(), rect.top(), rect.width() - 1, rect.height() - 1), n),
                      QBrush(color, Qt::SolidPattern));

    // A punched hole near the point.
    painter->setPen(Qt::NoPen);
    const double centreY = rect.center().y();
    painter->setBrush(Qt::gray);
    // The grey dot sits one pixel up and left of the white one painted over it, so a grey rim
    // remains.
    painter->drawEllipse(QPointF(rect.left() + n - 2.5 + 1, centreY - 1), 1.4, 1.4);
    painter->setBrush(Qt::white);
    painter->drawEllipse(QPointF(rect.left() + n - 1.5 + 1, centreY), 1.4, 1.4);

    QFont bold = painter->font();
    bold.setBold(true);
    painter->setFont(bold);
    painter->setPen(Qt::white);
    QRectF textArea = rect;
    textArea.setTop(rect.top() + 1);
    textArea.setRight(rect.right() - 1);
    textArea.setBottom(rect.bottom() - 1);
    // The text starts behind the point and the hole. For the 53 pixel example the tag is 52 wide
    // and the text area runs from 9 to 51, so 42 pixels hold a name measured as 30; the rest gives
    // room for the bold face, which intrinsicSize does not measure.
    textArea.setLeft(rect.left() + 1 + n + 2);
    painter->drawText(textArea, Qt::AlignCenter, text);
    painter->restore();
}

QSize ZrTextPlaceholderDrawingInterface::previewSizeForText(const QString &text, const QFont &font)
{
    // Two pixels more each way than intrinsicSize gives for the same font: a 30 pixel name needs
    // 55 by 18.
    return QSize(QFontMetrics(font).horizontalAdvance(text) + m_notchDepth + 19, m_tagHeight + 2);
}
