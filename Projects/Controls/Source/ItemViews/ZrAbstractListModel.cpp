/*
 * Routes Qt's const data and mimeData calls to non-const virtuals and fixes the flat shape of a
 * list: no item has a parent.
 */
#include "ZrAbstractListModel.h"

#include "ZrAbstractItemModel.h"

ZrAbstractListModel::ZrAbstractListModel(QObject *parent)
    : QAbstractListModel(parent)
{
}

ZrAbstractListModel::~ZrAbstractListModel() = default;

QVariant ZrAbstractListModel::data(const QModelIndex &index, int role) const
{
    return const_cast<ZrAbstractListModel *>(this)->data(index, role);
}

QMimeData *ZrAbstractListModel::mimeData(const QModelIndexList &indexes) const
{
    return const_cast<ZrAbstractListModel *>(this)->mimeData(indexes);
}

QMimeData *ZrAbstractListModel::mimeData(const QModelIndexList &)
{
    return nullptr;
}

QModelIndex ZrAbstractListModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int ZrAbstractListModel::columnCount(const QModelIndex &) const
{
    return 1;
}

void ZrAbstractListModel::retranslateUi()
{
}

void ZrAbstractListModel::checkIntegrity()
{
    // A subclass's rowCount must return 0 under a valid parent; otherwise the walk meets children
    // that report no parent and fails.
    ZrAbstractItemModel::CheckIntegrityRecursive(*this, QModelIndex());
}
