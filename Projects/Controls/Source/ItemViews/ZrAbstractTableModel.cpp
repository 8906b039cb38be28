/*
 * Routes Qt's const data and mimeData calls to the non-const virtuals that subclasses fill in, and
 * borrows the tree check of ZrAbstractItemModel.
 */
#include "ZrAbstractTableModel.h"

#include "ZrAbstractItemModel.h"

ZrAbstractTableModel::ZrAbstractTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

ZrAbstractTableModel::~ZrAbstractTableModel() = default;

QVariant ZrAbstractTableModel::data(const QModelIndex &index, int role) const
{
    // Without the cast this const overload would call itself.
    return const_cast<ZrAbstractTableModel *>(this)->data(index, role);
}

QMimeData *ZrAbstractTableModel::mimeData(const QModelIndexList &indexes) const
{
    return const_cast<ZrAbstractTableModel *>(this)->mimeData(indexes);
}

QMimeData *ZrAbstractTableModel::mimeData(const QModelIndexList &)
{
    return nullptr;
}

void ZrAbstractTableModel::retranslateUi()
{
}

void ZrAbstractTableModel::checkIntegrity()
{
    ZrAbstractItemModel::CheckIntegrityRecursive(*this, QModelIndex());
}
