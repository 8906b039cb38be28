#include "ZrProtGroupModel.h"

#include "ZrColorHelpers.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QVector>

namespace {

struct Row
{
    int id;
    QString name;
    QColor color;
};

// Rows of id, name and (when withColor) colour; colour 0 or null is white.
QVector<Row> readRows(ZrSqlStatement &statement, bool withColor)
{
    statement.executeWaiting();
    QVector<Row> rows;
    ZrSqlVariantList row;
    while (statement.fetchRow(row)) {
        const int value = withColor ? row.at(2).asInt32(0) : 0;
        rows.append({row.at(0).asInt32(0), row.at(1).asString(), value != 0 ? ConvertToQColor(value) : QColor(Qt::white)});
    }
    return rows;
}

} // namespace

ZrProtGroupModel::ZrProtGroupModel(ZrSqlDatabase *database, QObject *parent)
    : ZrAbstractItemModel(parent), m_database(database)
{
}

ZrProtGroupModel::~ZrProtGroupModel() = default;

void ZrProtGroupModel::load()
{
    if (!m_database)
        return;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    transaction.startWaiting();
    ZrSqlStatement mainGroups(*m_database, transaction);
    ZrSqlStatement subGroups(*m_database, transaction);
    ZrSqlStatement titles(*m_database, transaction);
    mainGroups.prepareWaiting(
        QStringLiteral("select id, name, colour from prot_maingroups where isactive = 'T' order by sortid"));
    subGroups.prepareWaiting(QStringLiteral(
        "select id, name, colour from prot_subgroups where id_maingrp = ? and isactive = 'T' order by sortid"));
    titles.prepareWaiting(QStringLiteral("select id, title from prot_titles where id_subgroup = ? order by sortid"));

    // Read completely before the model announces anything.
    ZrProtGroup loaded;
    for (const Row &main : readRows(mainGroups, true)) {
        auto *mainNode = new ZrProtGroup(ZrProtGroup::MainGroup, main.id, main.name, main.color, &m_root);
        loaded.append(mainNode);
        subGroups.setParam(0, ZrSqlVariant(main.id));
        for (const Row &sub : readRows(subGroups, true)) {
            auto *subNode = new ZrProtGroup(ZrProtGroup::SubGroup, sub.id, sub.name, sub.color, mainNode);
            mainNode->append(subNode);
            titles.setParam(0, ZrSqlVariant(sub.id));
            for (const Row &title : readRows(titles, false))
                subNode->append(new ZrProtGroup(ZrProtGroup::Title, title.id, title.name, title.color, subNode));
        }
    }
    transaction.rollBackWaiting();

    if (loaded.count() == 0)
        return;
    const int first = m_root.count();
    beginInsertRowsInternal(QModelIndex(), first, first + loaded.count() - 1);
    while (loaded.count() > 0) {
        ZrProtGroup *node = loaded.at(0);
        loaded.remove(0);
        m_root.append(node);
    }
    endInsertRowsInternal();
}

ZrProtGroup *ZrProtGroupModel::nodeOf(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<ZrProtGroup *>(index.internalPointer()) : const_cast<ZrProtGroup *>(&m_root);
}

QModelIndex ZrProtGroupModel::indexOf(ZrProtGroup *node) const
{
    if (!node || node == &m_root || !node->parent())
        return QModelIndex();
    return createIndex(node->parent()->index(node), 0, node);
}

QModelIndex ZrProtGroupModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    ZrProtGroup *child = nodeOf(parent)->at(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ZrProtGroupModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    return indexOf(nodeOf(index)->parent());
}

int ZrProtGroupModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    return nodeOf(parent)->count();
}

int ZrProtGroupModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ZrProtGroupModel::data(const QModelIndex &index, int role)
{
    if (!index.isValid())
        return QVariant();
    const ZrProtGroup *node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->name();
    case Qt::BackgroundRole:
        return node->color();
    case Qt::ForegroundRole:
        return GetFontContrastForColor(node->color());
    case Qt::CheckStateRole:
        return node->isActivated() ? Qt::Checked : Qt::Unchecked;
    default:
        return QVariant();
    }
}

Qt::ItemFlags ZrProtGroupModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    if (nodeOf(index)->isCustom())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ZrProtGroupModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    ZrProtGroup *node = nodeOf(index);
    bool result = false;
    if (role == Qt::EditRole) {
        const QString text = value.toString();
        if (!text.isEmpty()) {
            node->setName(text);
            result = true;
        }
    } else if (role == Qt::CheckStateRole) {
        const bool on = value.toInt() == Qt::Checked;
        node->activate(on);
        if (on) {
            for (ZrProtGroup *ancestor = node->parent(); ancestor && ancestor != &m_root; ancestor = ancestor->parent()) {
                const QModelIndex ancestorIndex = indexOf(ancestor);
                dataChangedInternal(ancestorIndex, ancestorIndex);
            }
        }
        result = true;
    }
    dataChangedInternal(index, index);
    return result;
}

bool ZrProtGroupModel::removeRows(int row, int count, const QModelIndex &parent)
{
    if (!parent.isValid())
        return false;
    ZrProtGroup *node = nodeOf(parent);
    if (row < 0 || count <= 0 || row + count > node->count())
        return false;
    beginRemoveRowsInternal(parent, row, row + count - 1);
    for (int i = 0; i < count; ++i) {
        ZrProtGroup *child = node->at(row);
        node->remove(row);
        delete child;
    }
    endRemoveRowsInternal();
    return true;
}

void ZrProtGroupModel::setAll(bool on)
{
    emit layoutAboutToBeChanged();
    m_root.setAll(on);
    emit layoutChanged();
}

void ZrProtGroupModel::setSelection(const ZrProtGroup &selection)
{
    beginResetModelInternal();
    QList<ZrProtGroup *> nodes;
    selection.activated(nodes);
    QList<QPair<int, ZrProtGroup::ZrProtGroupType>> keys;
    for (const ZrProtGroup *node : nodes)
        keys.append({node->id(), node->type()});
    m_root.setAll(false);
    for (const auto &key : keys)
        m_root.activate(key.first, key.second, true);
    endResetModelInternal();
}
