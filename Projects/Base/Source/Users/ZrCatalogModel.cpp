/*
 * Loads one catalogue list into a tree of ZrModelItem objects and serves it to views as a
 * checkable tree. update() builds a complete new tree from a single query and swaps it in under a
 * model reset. Each index carries a pointer to its item, while m_root stands for the invalid index
 * and is not shown. The selection methods walk the same tree that checkItem changes, so what the
 * user checks is what selectedIds() returns.
 */
#include "ZrCatalogModel.h"

#include "ZrModelItem.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrIcon.h"

#include <QGuiApplication>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QVector>

#include <functional>
#include <memory>

namespace {

// Checks an item that joins more than one checked branch, or one under a checked parent.
void checkSingleRoot(ZrModelItem *item, bool parentChecked)
{
    if (item->childCount() > 0) {
        // True when the node itself or anything below it is checked, so a branch counts even if
        // only a deep leaf is checked.
        const std::function<bool(const ZrModelItem *)> holdsChecked = [&](const ZrModelItem *node) {
            if (node->checked())
                return true;
            for (int i = 0; i < node->childCount(); ++i) {
                if (holdsChecked(node->child(i)))
                    return true;
            }
            return false;
        };
        int count = 0;
        for (int i = 0; i < item->childCount(); ++i)
            count += holdsChecked(item->child(i)) ? 1 : 0;
        // Example: the root has A with a checked child A1, and B with a checked child B1. The root
        // counts two branches and is checked; A and B then count one each under a checked parent
        // and are checked too. The ids become A, A1, B, B1, as the root itself is not reported.
        if (count > 1 || (count == 1 && parentChecked))
            item->setChecked(true, false);
    }
    // Runs after this item's own decision, because item->checked() must already hold the new state
    // when the children use it as parentChecked.
    for (int i = 0; i < item->childCount(); ++i)
        checkSingleRoot(item->child(i), item->checked());
}

// Depth first, an item before its children; stops when the visitor returns false.
bool visit(const ZrModelItem *item, const std::function<bool(ZrModelItem *)> &visitor)
{
    // The start item itself is not passed to the visitor. A tree without items returns true, so
    // allSelected() is true for an empty catalogue.
    for (int i = 0; i < item->childCount(); ++i) {
        ZrModelItem *child = item->child(i);
        if (!visitor(child) || !visit(child, visitor))
            return false;
    }
    return true;
}

} // namespace

ZrCatalogModel::ZrCatalogModel(QObject *parent)
    : ZrAbstractItemModel(parent), m_root(new ZrModelItem)
{
}

ZrCatalogModel::~ZrCatalogModel()
{
    delete m_root;
}

void ZrCatalogModel::update(int catalogListId, const QList<int> &checkedIds)
{
    // Without a data connection the tree shown so far stays in place.
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return;
    // The new tree is read first, so a failing query leaves the shown one as it is.
    auto root = std::make_unique<ZrModelItem>();
    {
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.prepareWaiting(QStringLiteral(
            "SELECT id, text, id_previous FROM md_catalog WHERE id_cataloglist = ? ORDER BY sortno"));
        statement.setParam(0, ZrSqlVariant(catalogListId));
        addChildItems(root.get(), statement, checkedIds);
    }
    // Existing indexes hold raw pointers into the old tree, so it may only be deleted between the
    // begin and end of the reset, which makes views drop those indexes.
    beginResetModelInternal();
    delete m_root;
    m_root = root.release();
    endResetModelInternal();
}

void ZrCatalogModel::addChildItems(ZrModelItem *item, ZrSqlStatement &statement, const QList<int> &checkedIds)
{
    // One query for the whole list; the rows of each parent keep the query's order.
    statement.executeWaiting();
    // Children are grouped by parent id first, so a row may come before its parent's row. The rows
    // (2, B, 1), (1, A, 0), (3, C, 0) give childrenOf[1] = B and childrenOf[0] = A, C, hence A
    // with B below it, then C.
    QHash<int, QVector<QPair<int, QString>>> childrenOf;
    ZrSqlVariantList row;
    while (statement.fetchRow(row)) {
        // Rows with a null parent are skipped. Rows whose chain of parents does not lead up to 0
        // are collected but are not reached from the top, so they do not appear either.
        if (!row.at(2).isNull())
            childrenOf[row.at(2).asInt32(0)].append({row.at(0).asInt32(0), row.at(1).asString()});
    }
    // From the top-level items (parent 0) down: an item's children first, then theirs in row
    // order. An id is expanded once, so a cycle in the table cannot loop.
    QSet<int> expanded;
    const std::function<void(ZrModelItem *, int)> addChildren = [&](ZrModelItem *parent, int parentId) {
        if (expanded.contains(parentId))
            return;
        expanded.insert(parentId);
        for (const auto &entry : childrenOf.value(parentId)) {
            auto *child = new ZrModelItem;
            child->appendData(QString::number(entry.first));
            child->appendData(entry.second);
            // An empty list stands for everything checked, so it cannot be used to ask for a tree
            // with nothing checked.
            child->setChecked(checkedIds.isEmpty() || checkedIds.contains(entry.first), false);
            parent->appendChild(child);
        }
        for (int i = 0; i < parent->childCount(); ++i) {
            ZrModelItem *child = parent->child(i);
            addChildren(child, child->data(0).toInt());
        }
    };
    addChildren(item, 0);
}

QList<int> ZrCatalogModel::selectedIds(bool singleRoot)
{
    // This step changes the check marks in the tree itself, not just the returned list.
    if (singleRoot)
        checkSingleRoot(m_root, false);
    QList<int> ids;
    visit(m_root, [&ids](ZrModelItem *item) {
        if (item->checked())
            ids.append(item->data(0).toInt());
        return true;
    });
    return ids;
}

bool ZrCatalogModel::allSelected() const
{
    return visit(m_root, [](ZrModelItem *item) { return item->checked(); });
}

ZrModelItem *ZrCatalogModel::firstSelected() const
{
    ZrModelItem *first = nullptr;
    visit(m_root, [&first](ZrModelItem *item) {
        if (item->checked())
            first = item;
        // Returning false ends the walk at the first checked item in pre-order; without one the
        // result stays null.
        return first == nullptr;
    });
    return first;
}

ZrModelItem *ZrCatalogModel::itemOf(const QModelIndex &index) const
{
    // The invalid index maps to m_root, which lets rowCount() and index() treat the top level like
    // any other parent.
    return index.isValid() ? static_cast<ZrModelItem *>(index.internalPointer()) : m_root;
}

QModelIndex ZrCatalogModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    ZrModelItem *child = itemOf(parent)->child(row);
    return child ? createIndex(row, column, child) : QModelIndex();
}

QModelIndex ZrCatalogModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    ZrModelItem *parent = itemOf(index)->parent();
    // Top-level items must report an invalid parent, since m_root has no index of its own.
    if (!parent || parent == m_root)
        return QModelIndex();
    return createIndex(parent->row(), 0, parent);
}

int ZrCatalogModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt's tree models have it by convention.
    if (parent.column() > 0)
        return 0;
    return itemOf(parent)->childCount();
}

int ZrCatalogModel::columnCount(const QModelIndex &) const
{
    // Only the caption is shown; the id in the item's own column 0 is not a model column.
    return 1;
}

QVariant ZrCatalogModel::data(const QModelIndex &index, int role)
{
    if (!index.isValid())
        return QVariant();
    ZrModelItem *item = itemOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item->data(1);
    case Qt::DecorationRole:
        if (index.column() != 0)
            return QVariant();
        // Tested before the child count, so a top-level item without children still gets the root
        // icon and not the leaf icon.
        if (item->parent() == m_root)
            return QIcon(ZrIcon::FromStock(QStringLiteral("tree_root"), 16));
        if (item->childCount() == 0)
            return QIcon(ZrIcon::FromStock(QStringLiteral("tree_leaf"), 16));
        return QIcon(ZrIcon::FromStock(QStringLiteral("tree_branch"), 16));
    case Qt::CheckStateRole:
        if (index.column() != 0)
            return QVariant();
        return item->checked() ? Qt::Checked : Qt::Unchecked;
    default:
        return QVariant();
    }
}

QVariant ZrCatalogModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_root->data(unsigned(section));
    return QVariant();
}

Qt::ItemFlags ZrCatalogModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable;
}

bool ZrCatalogModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    // Qt::UserRole is the way for code to set a definite state: the value is used as given and
    // applied to the whole subtree.
    if (role == Qt::UserRole) {
        checkItem(index, value.toBool(), true);
        return true;
    }
    if (role == Qt::CheckStateRole) {
        // A click toggles the item's current state and ignores the passed value. Holding Ctrl
        // extends the new state to the children.
        const bool withChildren = QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
        checkItem(index, !itemOf(index)->checked(), withChildren);
        return true;
    }
    return ZrAbstractItemModel::setData(index, value, role);
}

void ZrCatalogModel::checkItem(const QModelIndex &index, bool checked, bool withChildren)
{
    // With an invalid index this acts on m_root, and with withChildren the top-level rows and all
    // below them are then reported as changed.
    itemOf(index)->setChecked(checked, withChildren);
    dataChangedInternal(index, index);
    if (withChildren)
        setChildrenChanged(index);
}

void ZrCatalogModel::setChildrenChanged(const QModelIndex &index)
{
    const int rows = rowCount(index);
    for (int row = 0; row < rows; ++row) {
        // A changed range covers rows of one parent only, so each level has to be reported
        // separately by recursion.
        const QModelIndex child = this->index(row, 0, index);
        dataChangedInternal(child, child);
        setChildrenChanged(child);
    }
}
