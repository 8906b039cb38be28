/*
 * Paints cells as rich text with one reusable text document. Painting and measuring both refill it
 * from the index first, because it still holds the last cell handled.
 */
#include "ZrItemHtmlDelegate.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

ZrItemHtmlDelegate::ZrItemHtmlDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

ZrItemHtmlDelegate::~ZrItemHtmlDelegate() = default;

void ZrItemHtmlDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    m_document.setHtml(index.data(Qt::DisplayRole).toString());
    drawBackground(painter, option, index);

    const bool selected = option.state.testFlag(QStyle::State_Active) && option.state.testFlag(QStyle::State_Selected);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    QPalette palette(selected ? Qt::white : Qt::black);
    // The layout draws with the Text colour where the markup sets none.
    palette.setColor(QPalette::Text, palette.color(QPalette::Light));
    context.palette = palette;

    painter->save();
    // The layout draws from the origin, so the painter is moved to the cell; drawFocus() needs the
    // old coordinates back.
    painter->translate(option.rect.x() + 1, option.rect.y());
    m_document.documentLayout()->draw(painter, context);
    painter->restore();

    drawFocus(painter, option, option.rect);
}

QSize ZrItemHtmlDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    m_document.setHtml(index.data(Qt::DisplayRole).toString());
    return m_document.size().toSize();
}
