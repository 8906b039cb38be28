/*
 * Presents the users and groups of a right as a tree whose top level is set by the caller and
 * whose deeper levels are read from the database on demand. Each index carries a pointer to its
 * Item, and the invisible m_root stands for the invalid index. A group's members are loaded by
 * fetchMore when a view asks for them. setGroups, clear and removeRow end in
 * addPlaceholderWhenEmpty, so an empty selection shows as one entry with id 0, which groups()
 * leaves out again.
 */
#include "ZrRightsModel.h"

#include "ZrGroup.h"
#include "ZrRights.h"
#include "ZrSqlConnections.h"
#include "ZrIcon.h"

#include <QColor>
#include <QIcon>

#include <stdexcept>

// The model starts with no rows at all; the placeholder appears only after setGroups or clear.
ZrRightsModel::ZrRightsModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

ZrRightsModel::~ZrRightsModel() = default;

ZrRightsModel::Item *ZrRightsModel::itemOf(const QModelIndex &index) const
{
    // The const_cast lets one function serve both the const readers and fetchMore, which changes
    // the item it gets.
    return index.isValid() ? static_cast<Item *>(index.internalPointer()) : const_cast<Item *>(&m_root);
}

// A group proper (no user's own group, no placeholder) may have members.
bool ZrRightsModel::isGroupItem(const Item &item)
{
    return item.group && item.group->id() != 0 && item.group->userId() == 0;
}

QModelIndex ZrRightsModel::index(int row, int column, const QModelIndex &parent) const
{
    const Item *item = itemOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(item->children.size()))
        return {};
    return createIndex(row, column, item->children[row].get());
}

QModelIndex ZrRightsModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    Item *parentItem = itemOf(child)->parent;
    if (!parentItem || parentItem == &m_root)
        return {};
    // An index needs the parent's own row, so the parent is searched among its siblings. For a
    // member of the group in top-level row 2, the search runs over the children of m_root and
    // returns row 2. The parent is not m_root here, so its parent pointer is set.
    const auto &siblings = parentItem->parent->children;
    for (size_t row = 0; row < siblings.size(); ++row) {
        if (siblings[row].get() == parentItem)
            return createIndex(static_cast<int>(row), 0, parentItem);
    }
    return {};
}

int ZrRightsModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return static_cast<int>(itemOf(parent)->children.size());
}

int ZrRightsModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ZrRightsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    const Item *item = itemOf(index);
    if (!item->group)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return item->group->name();
    case Qt::DecorationRole:
        return QIcon(ZrIcon::FromStock(item->group->userId() != 0 ? QStringLiteral("user_green") : QStringLiteral("group"), 16));
    case Qt::ForegroundRole:
        // An empty variant leaves the view's normal text colour in place.
        return item->group->isActive() ? QVariant() : QVariant(QColor(Qt::lightGray));
    default:
        return {};
    }
}

QVariant ZrRightsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return tr("Users/Groups");
    return QAbstractItemModel::headerData(section, orientation, role);
}

Qt::ItemFlags ZrRightsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QAbstractItemModel::flags(index);
    if (!index.isValid())
        return result;
    const Item *item = itemOf(index);
    // Only real top-level entries can be selected.
    if (item->parent != &m_root || !item->group || item->group->id() == 0)
        result &= ~Qt::ItemIsEnabled;
    return result;
}

bool ZrRightsModel::hasChildren(const QModelIndex &parent) const
{
    const Item *item = itemOf(parent);
    if (!item->children.empty())
        return true;
    // Answers true before anything is loaded, so a view can offer to expand a group without a
    // query for each row.
    return item != &m_root && isGroupItem(*item);
}

bool ZrRightsModel::canFetchMore(const QModelIndex &parent) const
{
    const Item *item = itemOf(parent);
    // An empty child list means not loaded yet; once members are there, they are not read again.
    return item != &m_root && item->children.empty() && isGroupItem(*item);
}

void ZrRightsModel::fetchMore(const QModelIndex &parent)
{
    if (!canFetchMore(parent))
        return;
    Item *item = itemOf(parent);
    const ZrRights::GroupList members = ZrRights::LoadChildGroups(item->group->id());
    // Members are loaded before beginInsertRows because the signal needs the final row range:
    // three members announce rows 0 to 2, and none would give the invalid range 0 to -1.
    if (members.isEmpty())
        return;
    beginInsertRows(parent, 0, members.count() - 1);
    for (const GroupPointer &member : members)
        appendChild(*item, member);
    endInsertRows();
}

// Sends no signals itself, so callers wrap it in an insert or a reset. Items live on the heap, so
// the pointers held by indexes stay valid when the vector grows.
void ZrRightsModel::appendChild(Item &parent, const GroupPointer &group)
{
    auto child = std::make_unique<Item>();
    child->parent = &parent;
    child->group = group;
    parent.children.push_back(std::move(child));
}

void ZrRightsModel::addPlaceholderWhenEmpty()
{
    if (!m_root.children.empty())
        return;
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw std::runtime_error("No data connection");
    // Id 0 marks the placeholder and is what flags, groups and containsCurrentUser test for.
    auto placeholder = GroupPointer::create(*database, 0);
    placeholder->setName(tr("Visible to All"), ZrUserAndGroup::ItemModified);
    // The non-zero user id makes data() show the user icon.
    placeholder->setUserId(1, ZrUserAndGroup::ItemModified);
    beginInsertRows(QModelIndex(), 0, 0);
    appendChild(m_root, placeholder);
    endInsertRows();
}

void ZrRightsModel::setGroups(const QList<GroupPointer> &groups)
{
    beginResetModel();
    m_root.children.clear();
    for (const GroupPointer &group : groups)
        appendChild(m_root, group);
    endResetModel();
    // Comes after endResetModel because it announces an insert of its own, which must not be
    // nested in a reset.
    addPlaceholderWhenEmpty();
}

QList<ZrRightsModel::GroupPointer> ZrRightsModel::groups() const
{
    QList<GroupPointer> result;
    for (const auto &child : m_root.children) {
        if (child->group && child->group->id() != 0)
            result.append(child->group);
    }
    return result;
}

void ZrRightsModel::clear()
{
    beginResetModel();
    m_root.children.clear();
    endResetModel();
    addPlaceholderWhenEmpty();
}

void ZrRightsModel::removeRow(const QModelIndex &index)
{
    // Only the row number is used, so the index must belong to a top-level entry. An invalid index
    // has row -1 and is ignored.
    const int row = index.row();
    if (row < 0 || row >= static_cast<int>(m_root.children.size()))
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_root.children.erase(m_root.children.begin() + row);
    endRemoveRows();
    addPlaceholderWhenEmpty();
}

bool ZrRightsModel::containsCurrentUser() const
{
    // The placeholder alone means visible to all, so it includes every user.
    if (m_root.children.size() == 1 && m_root.children.front()->group && m_root.children.front()->group->id() == 0)
        return true;
    const QList<int> &userGroups = ZrRights::GetUserGroupsFromSession();
    for (const auto &child : m_root.children) {
        // Members need no expanding, since the user's list already holds the groups containing the
        // user.
        if (child->group && userGroups.contains(child->group->id()))
            return true;
    }
    return false;
}
