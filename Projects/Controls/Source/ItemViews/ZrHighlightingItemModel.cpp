/*
 * Passes a source model through unchanged except for the background role, which it answers itself
 * for items that match the pattern. Changing the pattern or the colour only tells the views to ask
 * again; no result is stored.
 */
#include "ZrHighlightingItemModel.h"

ZrHighlightingItemModel::ZrHighlightingItemModel(const QColor &highlightingColor, QObject *parent)
    : QIdentityProxyModel(parent)
    , m_highlightingColor(highlightingColor)
{
}

ZrHighlightingItemModel::~ZrHighlightingItemModel() = default;

QVariant ZrHighlightingItemModel::data(const QModelIndex &index, int role) const
{
    if (!sourceModel())
        return QVariant();
    const QModelIndex source = mapToSource(index);
    // The empty pattern is excluded because every text contains it, which would colour all items.
    if (!m_pattern.isEmpty() && role == Qt::BackgroundRole
        && source.data(Qt::DisplayRole).toString().contains(m_pattern, Qt::CaseInsensitive))
        return m_highlightingColor;
    return source.data(role);
}

void ZrHighlightingItemModel::setPatternForHighlighting(QString pattern)
{
    if (pattern == m_pattern)
        return;
    // A layout change needs its announcement: proxies above rely on the pair.
    emit layoutAboutToBeChanged();
    m_pattern = pattern;
    emit layoutChanged();
}

void ZrHighlightingItemModel::setColorForHighlighting(QColor highlightingColor)
{
    if (highlightingColor == m_highlightingColor)
        return;
    m_highlightingColor = highlightingColor;
    const int rows = rowCount();
    const int columns = columnCount();
    // An empty model has no valid corner indexes to report.
    if (rows > 0 && columns > 0)
        emit dataChanged(index(0, 0), index(rows - 1, columns - 1), {Qt::BackgroundRole});
}
