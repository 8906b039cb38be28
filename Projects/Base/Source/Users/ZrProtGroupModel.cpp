/*
 * Shows three protocol tables as a checkable tree for item views. load reads all rows into a
 * separate tree first and then moves its top-level nodes under m_root, between the insert
 * notifications. Each index carries the address of its node; nodeOf and indexOf translate between
 * the two, with the invalid index standing for m_root. Changes to the flags go through the node
 * tree and are then announced to the views.
 */
#include "ZrProtGroupModel.h"

#include "ZrColorHelpers.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"

#include <QHash>
#include <QVector>

namespace {

struct Row
{
    int id;
    QString name;
    QColor color;
};

// The rows of a statement with id, name, (when withColor) colour and (when withParent) the parent
// id as its last column; colour 0 or null is white. Rows keep the statement's order; with a parent
// column they are grouped by parent id, and rows without parent are left out.
QHash<int, QVector<Row>> readRows(ZrSqlStatement &statement, bool withColor, bool withParent)
{
    // Runs a statement the caller has already prepared, and reads it to the end.
    statement.executeWaiting();
    QHash<int, QVector<Row>> rows;
    ZrSqlVariantList row;
    // The parent id follows the colour when there is one: id, name, colour, parent puts it at 3,
    // and id, title, parent at 2.
    const int parentColumn = withColor ? 3 : 2;
    while (statement.fetchRow(row)) {
        // Read as a number, a null parent would become 0 and mix with rows whose parent id is 0.
        if (withParent && row.at(parentColumn).isNull())
            continue;
        const int value = withColor ? row.at(2).asInt32(0) : 0;
        // Without a parent column all rows are collected under key 0, where load picks them up
        // with value(0).
        const int parent = withParent ? row.at(parentColumn).asInt32(0) : 0;
        rows[parent].append(
            {row.at(0).asInt32(0), row.at(1).asString(), value != 0 ? ConvertToQColor(value) : QColor(Qt::white)});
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
    // Each table is read once, in its order; the tree is built from the rows keyed by parent id.
    ZrSqlStatement statement(*m_database, transaction);
    // The same statement object is prepared three times, which works because readRows has fetched
    // all rows before the next query replaces this one.
    statement.prepareWaiting(
        QStringLiteral("select id, name, colour from prot_maingroups where isactive = 'T' order by sortid"));
    const QVector<Row> mainRows = readRows(statement, true, false).value(0);
    statement.prepareWaiting(QStringLiteral(
        "select id, name, colour, id_maingrp from prot_subgroups where isactive = 'T' order by sortid"));
    const QHash<int, QVector<Row>> subRows = readRows(statement, true, true);
    statement.prepareWaiting(QStringLiteral("select id, title, id_subgroup from prot_titles order by sortid"));
    const QHash<int, QVector<Row>> titleRows = readRows(statement, false, true);

    // Read completely before the model announces anything.
    ZrProtGroup loaded;
    for (const Row &main : mainRows) {
        auto *mainNode = new ZrProtGroup(ZrProtGroup::MainGroup, main.id, main.name, main.color, &m_root);
        loaded.append(mainNode);
        // Subgroups are looked up only for main groups that were read, so those of an inactive
        // main group drop out, and their titles with them.
        for (const Row &sub : subRows.value(main.id)) {
            auto *subNode = new ZrProtGroup(ZrProtGroup::SubGroup, sub.id, sub.name, sub.color, mainNode);
            mainNode->append(subNode);
            for (const Row &title : titleRows.value(sub.id))
                subNode->append(new ZrProtGroup(ZrProtGroup::Title, title.id, title.name, title.color, subNode));
        }
    }
    // Nothing was written, so the read transaction is ended without a commit.
    transaction.rollBackWaiting();

    // With no rows the range below would end before it starts, which must not be announced to the
    // views.
    if (loaded.count() == 0)
        return;
    const int first = m_root.count();
    // The last row is inclusive: with 2 main groups present and 3 loaded, rows 2 to 4 are
    // announced.
    beginInsertRowsInternal(QModelIndex(), first, first + loaded.count() - 1);
    while (loaded.count() > 0) {
        ZrProtGroup *node = loaded.at(0);
        // Taking the node out by position does not delete it. It must leave this list, or the
        // destructor of loaded would delete a node that m_root now owns.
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
    // The root has no index of its own, so it maps to the invalid one; this is also how parent
    // answers for a main group.
    if (!node || node == &m_root || !node->parent())
        return QModelIndex();
    // The row is not stored in the node but searched in the parent's list, so it stays right after
    // siblings are removed.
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
    // Only the first column has children, as is usual for Qt tree models.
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
        // An empty name is refused and the old one kept.
        if (!text.isEmpty()) {
            node->setName(text);
            result = true;
        }
    } else if (role == Qt::CheckStateRole) {
        // Only Qt::Checked switches on; a partially checked value counts as off.
        const bool on = value.toInt() == Qt::Checked;
        node->activate(on);
        if (on) {
            // Activating a node has activated its ancestors too, so each of them needs its own
            // notification to be redrawn. The walk ends at the root, which no view shows.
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
    for (int i = 0; i < count; ++i)
        node->remove(node->at(row));
    endRemoveRowsInternal();
    return true;
}

void ZrProtGroupModel::setAll(bool on)
{
    // Flags may change on many nodes at once, so the views are told to refresh as a whole; no node
    // moves, and existing indexes stay valid.
    emit layoutAboutToBeChanged();
    m_root.setAll(on);
    emit layoutChanged();
}

void ZrProtGroupModel::setSelection(const ZrProtGroup &selection)
{
    beginResetModelInternal();
    QList<ZrProtGroup *> nodes;
    // Collected before the flags are cleared, so the selection may even be this model's own root:
    // setAll changes flags and deletes nothing.
    selection.activated(nodes);
    m_root.setAll(false);
    for (const ZrProtGroup *node : qAsConst(nodes))
        m_root.activate(node->id(), node->type(), true);
    endResetModelInternal();
}
