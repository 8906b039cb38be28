/*
 * Presents the horizontal header of a source model as rows without keeping a copy: row count and
 * data are read from the source on each call. Column insertions, moves and removals, header
 * changes and layout changes are all answered with a full reset, so a view on top drops its
 * indexes and reads everything again.
 */
#include "ZrHeaderCaptionItemModel.h"

ZrHeaderCaptionItemModel::ZrHeaderCaptionItemModel(QAbstractItemModel *source, QObject *parent)
    : QAbstractListModel(parent)
    , m_source(source)
{
    if (!source)
        return;
    connect(source, &QAbstractItemModel::columnsInserted, this, &ZrHeaderCaptionItemModel::resetData);
    connect(source, &QAbstractItemModel::columnsMoved, this, &ZrHeaderCaptionItemModel::resetData);
    connect(source, &QAbstractItemModel::columnsRemoved, this, &ZrHeaderCaptionItemModel::resetData);
    connect(source, &QAbstractItemModel::headerDataChanged, this, &ZrHeaderCaptionItemModel::resetData);
    connect(source, &QAbstractItemModel::layoutChanged, this, &ZrHeaderCaptionItemModel::resetData);
}

int ZrHeaderCaptionItemModel::rowCount(const QModelIndex &parent) const
{
    // A list: nothing below a valid parent.
    if (parent.isValid() || !m_source)
        return 0;
    return m_source->columnCount();
}

QVariant ZrHeaderCaptionItemModel::data(const QModelIndex &index, int role) const
{
    if (!m_source || !index.isValid())
        return {};
    // The role goes through unchanged, so a filter on top can test any header role, not only the
    // caption.
    return m_source->headerData(index.row(), Qt::Horizontal, role);
}

void ZrHeaderCaptionItemModel::resetData()
{
    beginResetModel();
    endResetModel();
}
