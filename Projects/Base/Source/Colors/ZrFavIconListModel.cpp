/*
 * Presents two id lists as a two-level tree under three fixed top rows. The constructor reads both
 * lists in one read transaction, and the structure of the tree is answered from those copies
 * afterwards. An index carries no pointer: its internal id is either the top-level marker or the
 * row of its parent, which parent, ids and data decode. Loading happens only on construction, so a
 * favourite recorded later appears in the next model, not in this one.
 */
#include "ZrFavIconListModel.h"

#include "ZrDatabaseIcons.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QIcon>

namespace {

// The largest quintptr value, so it cannot collide with a parent row from 0 to 2.
constexpr quintptr s_topLevel = quintptr(-1);

// These values are the row numbers themselves. ZrFavIconListWin addresses the favourites as row 1
// directly, so a new order must be followed there.
enum TopRow { RemoveRow = 0, FavouritesRow = 1, AllRow = 2, TopRowCount = 3 };

} // namespace

ZrFavIconListModel::ZrFavIconListModel(int userId, ZrSqlDatabase *database, QObject *parent)
    : ZrAbstractItemModel(parent)
    , m_database(database)
{
    load(userId);
}

ZrFavIconListModel::~ZrFavIconListModel() = default;

void ZrFavIconListModel::load(int userId)
{
    // The lists are filled as locals, so a query that throws leaves the members untouched and no
    // reset half done.
    QList<int> all;
    QList<int> favourites;
    ZrSqlTransaction transaction(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(*m_database, transaction);
    ZrSqlVariantList row;
    statement.executeWaiting(QStringLiteral("select id from sys_icons order by sortid"));
    while (statement.fetchRow(row))
        all.append(row[0].asInt32(0));
    statement.prepareWaiting(
        QStringLiteral("select id_icon from sys_users_fav_icons where id_user=? order by creationdate desc"));
    statement.setParam(0, ZrSqlVariant(userId));
    statement.executeWaiting();
    while (statement.fetchRow(row)) {
        // Favourites of deleted icons are left out.
        const int id = row[0].asInt32(0);
        // Order comes from the query: with icons 3, 5, 8 and stored favourites 8, 4, 3 the list
        // becomes 8, 3.
        if (all.contains(id))
            favourites.append(id);
    }

    beginResetModel();
    m_all = all;
    m_favourites = favourites;
    endResetModel();
}

const QList<int> *ZrFavIconListModel::ids(const QModelIndex &parent) const
{
    // Neither the root nor a child has an id list; below, "Remove Icon" gives null as well.
    if (!parent.isValid() || parent.internalId() != s_topLevel)
        return nullptr;
    if (parent.row() == FavouritesRow)
        return &m_favourites;
    if (parent.row() == AllRow)
        return &m_all;
    return nullptr;
}

QModelIndex ZrFavIconListModel::index(int row, int column, const QModelIndex &parent) const
{
    // Only what rowCount and columnCount announce: children have no children of their own.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid())
        return createIndex(row, column, s_topLevel);
    // The first entry under "All icons" gets row 0 and internal id 2, the second favourite row 1
    // and internal id 1.
    return createIndex(row, column, quintptr(parent.row()));
}

QModelIndex ZrFavIconListModel::parent(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == s_topLevel)
        return QModelIndex();
    // The internal id of a child is its parent's row, so this rebuilds the same index that index()
    // made for it in column 0.
    return createIndex(int(index.internalId()), 0, s_topLevel);
}

int ZrFavIconListModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return TopRowCount;
    if (parent.column() != 0)
        return 0;
    const QList<int> *list = ids(parent);
    return list ? list->size() : 0;
}

int ZrFavIconListModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ZrFavIconListModel::data(const QModelIndex &index, int role)
{
    if (!index.isValid())
        return QVariant();
    if (index.internalId() == s_topLevel) {
        if (role == Qt::DisplayRole) {
            switch (index.row()) {
            case RemoveRow: return tr("Remove Icon");
            case FavouritesRow: return tr("Last used icons");
            case AllRow: return tr("All icons");
            default: return QVariant();
            }
        }
        // The two headings have no user role. ZrFavIconListWin relies on that to refuse them while
        // accepting the -1 of "Remove Icon".
        if (role == Qt::UserRole && index.row() == RemoveRow)
            return -1;
        return QVariant();
    }
    // Rebuilds the parent from the internal id to find the list: 2 leads to m_all, 1 to
    // m_favourites.
    const QList<int> *list = ids(this->index(int(index.internalId()), 0));
    if (!list || index.row() >= list->size())
        return QVariant();
    const int id = list->at(index.row());
    switch (role) {
    case Qt::DisplayRole: return ZrDatabaseIcons::instance()->icon(id).text();
    case Qt::DecorationRole: return QVariant::fromValue<QIcon>(ZrDatabaseIcons::instance()->icon(id).smallIcon());
    case Qt::UserRole: return id;
    default: return QVariant();
    }
}

QVariant ZrFavIconListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section == 0 && role == Qt::DisplayRole)
        return tr("Icons");
    return QVariant();
}
