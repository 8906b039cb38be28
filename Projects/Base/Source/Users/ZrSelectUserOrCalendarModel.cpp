/*
 * Reads users or calendars from the database and presents them to a view as rows that can carry a
 * check mark. Each load builds fresh groups that own their entries, swaps them in under a model
 * reset and deletes the old ones, so indexes and entry pointers taken earlier are then invalid.
 * The mark lives in the entry, and rememberMarks carries it over a load by key in m_markedIds.
 * Users sit in one group that the model hides, while calendar groups are real parent rows. An
 * index holds a pointer to its entry or group, told apart by kind().
 */
#include "ZrSelectUserOrCalendarModel.h"

#include "ZrIcon.h"
#include "ZrLogger.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// Prepares the statement and runs it, with its parameters when it has any.
void prepareAndExecute(ZrSqlStatement &statement, const QString &sql, const ZrSqlVariantList &params)
{
    statement.prepareWaiting(sql);
    if (params.isEmpty())
        statement.executeWaiting();
    else
        statement.executeWaiting(params);
}

// One read-only transaction and one statement prepared once with sql, executed per id; an id
// without a row is skipped, the others' first rows become entries through fromRow.
template <typename Entry, typename FromRow>
QList<Entry> entriesByIds(ZrSqlDatabase &database, const QSet<int> &ids, const QString &sql, FromRow fromRow)
{
    QList<Entry> entries;
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(sql);
    for (const int id : ids) {
        statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(id)});
        ZrSqlVariantList row;
        if (statement.fetchRow(row))
            entries.append(fromRow(row));
    }
    transaction.commitWaiting();
    return entries;
}

} // namespace

ZrGroupEntryBase::~ZrGroupEntryBase() = default;

ZrUserOrCalendarBase::ZrUserOrCalendarBase(int id, const QString &name, const QString &sign,
                                           ZrUserOrCalendarGroup *group, ZrUserOrCalendar type)
    : ZrGroupEntryBase(ZrBaseTypeEntry), m_id(id), m_name(name), m_sign(sign), m_group(group), m_type(type)
{
}

ZrUserOrCalendarBase::~ZrUserOrCalendarBase() = default;

int ZrUserOrCalendarBase::key() const
{
    return m_id;
}

ZrUser::ZrUser() : ZrUserOrCalendarBase(0, QString(), QString(), nullptr, ZrPickUsers)
{
}

ZrUser::ZrUser(int id, const QString &name, const QString &sign, ZrUserOrCalendarGroup *group)
    : ZrUserOrCalendarBase(id, name, sign, group, ZrPickUsers)
{
}

// Groups are compared by address: a user from fromDatabase has none and so differs from the same
// user taken out of a loaded model.
bool ZrUser::operator==(const ZrUser &other) const
{
    return id() == other.id() && name() == other.name() && sign() == other.sign() && group() == other.group();
}

ZrUserOrCalendarBase *ZrUser::clone() const
{
    return new ZrUser(*this);
}

QList<ZrUser> ZrUser::fromDatabase(ZrSqlDatabase &database, const QSet<int> &ids)
{
    return entriesByIds<ZrUser>(database, ids, QStringLiteral("select id, name, u_us from sys_users where id = ?"),
                                [](const ZrSqlVariantList &row) {
                                    return ZrUser(row.at(0).asInt32(0), row.at(1).asString(), row.at(2).asString());
                                });
}

ZrCalendar::ZrCalendar() : ZrUserOrCalendarBase(0, QString(), QString(), nullptr, ZrPickCalendars)
{
}

ZrCalendar::ZrCalendar(int calendarId, int userId, const QString &name, const QString &sign,
                       ZrUserOrCalendarGroup *group)
    : ZrUserOrCalendarBase(userId, name, sign, group, ZrPickCalendars), m_calendarId(calendarId)
{
}

// One user can own several calendars, so the owner's id would not tell them apart: calendar 12 of
// user 7 has id() 7 and key() 12.
int ZrCalendar::key() const
{
    return m_calendarId;
}

ZrUserOrCalendarBase *ZrCalendar::clone() const
{
    return new ZrCalendar(*this);
}

QList<ZrCalendar> ZrCalendar::fromDatabase(ZrSqlDatabase &database, const QSet<int> &ids)
{
    return entriesByIds<ZrCalendar>(database, ids,
                                    QStringLiteral("select id, id_user, name, sign from cal_calendars where id = ?"),
                                    [](const ZrSqlVariantList &row) {
                                        return ZrCalendar(row.at(0).asInt32(0), row.at(1).asInt32(0),
                                                          row.at(2).asString(), row.at(3).asString());
                                    });
}

ZrUserOrCalendarGroup::ZrUserOrCalendarGroup(const QString &name) : ZrGroupEntryBase(ZrBaseTypeGroup), m_name(name)
{
}

ZrUserOrCalendarGroup::ZrUserOrCalendarGroup(const ZrUserOrCalendarGroup &other)
    : ZrGroupEntryBase(other), m_name(other.m_name), m_icon(other.m_icon)
{
    copyEntries(other);
}

ZrUserOrCalendarGroup &ZrUserOrCalendarGroup::operator=(const ZrUserOrCalendarGroup &other)
{
    // Without this test a self-assignment would delete the entries it is about to copy.
    if (this == &other)
        return *this;
    ZrGroupEntryBase::operator=(other);
    m_name = other.m_name;
    m_icon = other.m_icon;
    qDeleteAll(m_entries);
    m_entries.clear();
    copyEntries(other);
    return *this;
}

ZrUserOrCalendarGroup::~ZrUserOrCalendarGroup()
{
    qDeleteAll(m_entries);
}

void ZrUserOrCalendarGroup::copyEntries(const ZrUserOrCalendarGroup &other)
{
    for (const ZrUserOrCalendarBase *entry : other.m_entries)
        append(entry->clone());
}

// Nothing removes the entry from a former group, so it must not belong to one: both would delete
// it. Null is dropped here, so at() gives null only for a bad position.
void ZrUserOrCalendarGroup::append(ZrUserOrCalendarBase *entry)
{
    if (!entry)
        return;
    entry->setGroup(this);
    m_entries.append(entry);
}

ZrUserOrCalendarBase *ZrUserOrCalendarGroup::at(unsigned position) const
{
    // A negative row cast to unsigned becomes huge and fails the test as well: with 3 entries,
    // both 3 and -1 give null.
    return position < static_cast<unsigned>(m_entries.count()) ? m_entries.at(static_cast<int>(position)) : nullptr;
}

int ZrUserOrCalendarGroup::index(const ZrUserOrCalendarBase *entry) const
{
    if (!entry)
        return -1;
    return m_entries.indexOf(const_cast<ZrUserOrCalendarBase *>(entry));
}

ZrSelectUserOrCalendarModel::ZrSelectUserOrCalendarModel(ZrSqlDatabase *database, ZrUserOrCalendar mode,
                                                         QObject *parent)
    : ZrAbstractItemModel(parent), m_mode(mode), m_database(database)
{
    // Without a database the model stays empty.
    if (!m_database)
        return;
    // The transaction opened here stays open until the destructor. A null m_statement later tells
    // load that there is no database.
    m_transaction = std::make_unique<ZrSqlTransaction>(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    m_transaction->startWaiting();
    m_statement = std::make_unique<ZrSqlStatement>(*m_database, *m_transaction);
}

ZrSelectUserOrCalendarModel::~ZrSelectUserOrCalendarModel()
{
    beginResetModelInternal();
    clearGroups();
    endResetModelInternal();
    // The statement uses the transaction, so it goes first. An exception from the commit must not
    // leave the destructor, as that would end the program.
    m_statement.reset();
    if (m_transaction) {
        try {
            m_transaction->commitWaiting();
        } catch (const ZrSqlException &exception) {
            // It only read; the destructor of the transaction rolls it back.
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrSelectUserOrCalendarModel::~ZrSelectUserOrCalendarModel",
                   QStringLiteral("Commit failed, reason: %1").arg(QString::fromUtf8(exception.what())));
        }
    }
}

// Guards the cast to an entry: an invalid index, one of another model and a group heading give
// null.
ZrUserOrCalendarBase *ZrSelectUserOrCalendarModel::entryOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this)
        return nullptr;
    // The pointer was stored as an entry or a group and is read back as their common base, which
    // works only while ZrGroupEntryBase stays the first base of both.
    auto *item = static_cast<ZrGroupEntryBase *>(index.internalPointer());
    if (!item || item->kind() != ZrBaseTypeEntry)
        return nullptr;
    return static_cast<ZrUserOrCalendarBase *>(item);
}

ZrBaseType ZrSelectUserOrCalendarModel::dataType(const QModelIndex &aIndex) const
{
    if (!aIndex.isValid() || !aIndex.internalPointer())
        return ZrBaseTypeNone;
    return static_cast<ZrGroupEntryBase *>(aIndex.internalPointer())->kind() == ZrBaseTypeGroup ? ZrBaseTypeGroup
                                                                                                : ZrBaseTypeEntry;
}

int ZrSelectUserOrCalendarModel::columnCount(const QModelIndex &) const
{
    return 1;
}

// In user mode the rows of the single group are the top level and have no children; in calendar
// mode the groups are the top level. The column of an invalid parent is -1, so the root passes the
// first test.
int ZrSelectUserOrCalendarModel::rowCount(const QModelIndex &parent) const
{
    if (parent.column() > 0)
        return 0;
    if (m_mode == ZrPickUsers) {
        if (parent.isValid() || m_groups.isEmpty())
            return 0;
        return m_groups.first()->count();
    }
    if (!parent.isValid())
        return m_groups.count();
    if (dataType(parent) == ZrBaseTypeGroup)
        return static_cast<ZrUserOrCalendarGroup *>(parent.internalPointer())->count();
    return 0;
}

QModelIndex ZrSelectUserOrCalendarModel::index(int row, int column, const QModelIndex &parent) const
{
    // hasIndex checks against rowCount, so below this line the group and the row exist, and in
    // calendar mode a valid parent is known to be a group.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (m_mode == ZrPickUsers)
        return createIndex(row, column, m_groups.first()->at(static_cast<unsigned>(row)));
    if (!parent.isValid())
        return createIndex(row, column, m_groups.at(row));
    auto *group = static_cast<ZrUserOrCalendarGroup *>(parent.internalPointer());
    return createIndex(row, column, group->at(static_cast<unsigned>(row)));
}

QModelIndex ZrSelectUserOrCalendarModel::parent(const QModelIndex &index) const
{
    // Entries do have a group in user mode, but index() puts them at the top level, and parent()
    // has to agree with it or views would misplace the rows.
    if (m_mode == ZrPickUsers)
        return QModelIndex();
    const ZrUserOrCalendarBase *entry = entryOf(index);
    if (!entry || !entry->group())
        return QModelIndex();
    const int row = m_groups.indexOf(entry->group());
    return row < 0 ? QModelIndex() : createIndex(row, 0, entry->group());
}

QVariant ZrSelectUserOrCalendarModel::data(const QModelIndex &index, int role)
{
    if (const ZrUserOrCalendarBase *entry = entryOf(index)) {
        if (role == Qt::DisplayRole) {
            // A calendar without a sign shows its name alone: "Team" with the sign "TM" gives
            // "Team (TM)", with an empty sign just "Team".
            if (m_mode == ZrPickUsers || !entry->sign().isEmpty())
                return QStringLiteral("%1 (%2)").arg(entry->name(), entry->sign());
            return entry->name();
        }
        // In single mode the mark exists but is not reported, so no check box is drawn.
        if (role == Qt::CheckStateRole && m_multiSelection)
            return entry->isChecked() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    if (dataType(index) == ZrBaseTypeGroup) {
        const auto *group = static_cast<ZrUserOrCalendarGroup *>(index.internalPointer());
        if (role == Qt::DisplayRole)
            return group->name();
        if (role == Qt::DecorationRole)
            return group->icon();
    }
    return QVariant();
}

Qt::ItemFlags ZrSelectUserOrCalendarModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (m_multiSelection && dataType(index) != ZrBaseTypeGroup)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

bool ZrSelectUserOrCalendarModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    ZrUserOrCalendarBase *entry = entryOf(index);
    if (role != Qt::CheckStateRole || !entry)
        return false;
    // Anything but Qt::Checked, partially checked included, clears the mark. Single mode comes
    // through here too, since selectionChanged marks the chosen row this way.
    entry->setChecked(value.toInt() == Qt::Checked);
    emit dataChanged(index, index);
    emit expandAll();
    return true;
}

bool ZrSelectUserOrCalendarModel::setMultiSelection(bool multiSelection, const QModelIndex &current)
{
    if (m_multiSelection == multiSelection)
        return false;
    m_multiSelection = multiSelection;
    beginResetModelInternal();
    if (ZrUserOrCalendarBase *entry = entryOf(current))
        entry->setChecked(false);
    endResetModelInternal();
    return true;
}

bool ZrSelectUserOrCalendarModel::setShowAll(bool showAll)
{
    if (m_showAll == showAll)
        return false;
    m_showAll = showAll;
    return true;
}

void ZrSelectUserOrCalendarModel::toggleMark(const QModelIndex &index)
{
    if (!entryOf(index))
        return;
    const int state = this->data(index, Qt::CheckStateRole).toInt();
    setData(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void ZrSelectUserOrCalendarModel::setAllMarks(bool checked)
{
    // One reset stands in for a dataChanged per row, but it collapses the tree, hence expandAll
    // afterwards. Only loaded rows are touched; keys remembered for rows a search has filtered out
    // stay.
    beginResetModelInternal();
    for (ZrUserOrCalendarGroup *group : qAsConst(m_groups)) {
        for (int i = 0; i < group->count(); ++i)
            group->at(static_cast<unsigned>(i))->setChecked(checked);
    }
    endResetModelInternal();
    emit expandAll();
}

void ZrSelectUserOrCalendarModel::markKeys(const QSet<int> &keys)
{
    // Rows neither move nor get replaced, so a layout change is enough to refresh views; unlike a
    // reset it keeps the current row and the open branches.
    emit layoutAboutToBeChanged();
    for (ZrUserOrCalendarGroup *group : qAsConst(m_groups)) {
        for (int i = 0; i < group->count(); ++i) {
            ZrUserOrCalendarBase *entry = group->at(static_cast<unsigned>(i));
            if (keys.contains(entry->key()))
                entry->setChecked(true);
        }
    }
    emit layoutChanged();
}

void ZrSelectUserOrCalendarModel::markUsers(const QList<ZrUser> &users)
{
    QSet<int> keys;
    for (const ZrUser &user : users)
        keys.insert(user.key());
    markKeys(keys);
}

void ZrSelectUserOrCalendarModel::markCalendars(const QList<ZrCalendar> &calendars)
{
    QSet<int> keys;
    for (const ZrCalendar &calendar : calendars)
        keys.insert(calendar.key());
    markKeys(keys);
}

// The pointers remain the property of the groups and die with the next load. A marked entry hidden
// by the current search is not among them.
QList<ZrUserOrCalendarBase *> ZrSelectUserOrCalendarModel::markedEntries() const
{
    QList<ZrUserOrCalendarBase *> marked;
    for (ZrUserOrCalendarGroup *group : m_groups) {
        for (int i = 0; i < group->count(); ++i) {
            ZrUserOrCalendarBase *entry = group->at(static_cast<unsigned>(i));
            if (entry->isChecked())
                marked.append(entry);
        }
    }
    return marked;
}

// In single mode the mark follows the current row, so markedEntries yields the choice there as
// well. Moving from an entry onto a group heading unchecks that entry and marks nothing.
void ZrSelectUserOrCalendarModel::selectionChanged(const QModelIndex &aNext, const QModelIndex &aPrev)
{
    if (m_multiSelection)
        return;
    if (aPrev.isValid())
        setData(aPrev, Qt::Unchecked, Qt::CheckStateRole);
    if (!entryOf(aNext))
        return;
    // One mark only: a search may have dropped the previous row while its entry stayed checked.
    m_markedIds.clear();
    // Example: entry 4 is marked, a search hides it and the user picks entry 9. Had m_markedIds
    // not been cleared, 4 would come back marked beside 9 once the search is emptied. The loop
    // handles a mark restored by a load, after which the view has no current row and aPrev is
    // invalid.
    for (ZrUserOrCalendarBase *entry : markedEntries()) {
        const QModelIndex index = indexOf(entry);
        entry->setChecked(false);
        emit dataChanged(index, index);
    }
    setData(aNext, Qt::Checked, Qt::CheckStateRole);
}

QModelIndex ZrSelectUserOrCalendarModel::indexOf(ZrUserOrCalendarBase *entry) const
{
    // Has to give the same index as index() does: the place in the group is the row in both modes.
    return createIndex(entry->group() ? entry->group()->index(entry) : 0, 0, entry);
}

// Merges the loaded state into m_markedIds: a checked row adds its key, an unchecked one removes
// it, and keys without a loaded row stay. With 3 and 8 remembered, 3 loaded unchecked and 5 loaded
// checked, the list becomes 8, 5.
void ZrSelectUserOrCalendarModel::rememberMarks()
{
    for (ZrUserOrCalendarGroup *group : qAsConst(m_groups)) {
        for (int i = 0; i < group->count(); ++i) {
            const ZrUserOrCalendarBase *entry = group->at(static_cast<unsigned>(i));
            if (entry->isChecked()) {
                if (!m_markedIds.contains(entry->key()))
                    m_markedIds.append(entry->key());
            } else {
                m_markedIds.removeAll(entry->key());
            }
        }
    }
}

void ZrSelectUserOrCalendarModel::clearGroups()
{
    // Deleting a group deletes its entries, so indexes still in use would dangle; call this only
    // between the begin and end of a reset.
    qDeleteAll(m_groups);
    m_groups.clear();
}

void ZrSelectUserOrCalendarModel::load(const QString &aFilter)
{
    // Has to run while the old entries still exist, since the new rows take their marks from
    // m_markedIds.
    rememberMarks();
    // The new rows are read first, so a failing query leaves the shown ones.
    QList<ZrUserOrCalendarGroup *> groups;
    if (m_statement)
        groups = m_mode == ZrPickUsers ? loadUsers(aFilter) : loadCalendars(aFilter);
    beginResetModelInternal();
    clearGroups();
    m_groups = groups;
    endResetModelInternal();
    emit expandAll();
}

QList<ZrUserOrCalendarGroup *> ZrSelectUserOrCalendarModel::loadUsers(const QString &filter)
{
    // Held by unique_ptr so that an exception from the query frees the group with the users read
    // so far. It is returned even when empty, unlike the calendar groups.
    auto all = std::make_unique<ZrUserOrCalendarGroup>(tr("All"));
    QString sql = QStringLiteral("select id, u_us, name from sys_users");
    ZrSqlVariantList params;
    if (!m_showAll) {
        sql += QStringLiteral(" where isActive = ? and id > 1");
        params << ZrSqlVariant(QStringLiteral("T"));
    }
    if (!filter.isEmpty()) {
        const QString upper = filter.toUpper();
        sql += m_showAll ? QStringLiteral(" where") : QStringLiteral(" and");
        // Matches the start of the name, the start of a later word in it, or the start of u_us: by
        // name, "an" finds "Anna Berg" and "Berg Anna" but not "Johanna".
        sql += QStringLiteral(" (UPPER(name) starting with ? or UPPER(name) like ? or UPPER(u_us) starting with ?)");
        params << ZrSqlVariant(upper) << ZrSqlVariant(QStringLiteral("% %1%").arg(upper)) << ZrSqlVariant(upper);
    }
    sql += QStringLiteral(" order by UPPER(name)");
    prepareAndExecute(*m_statement, sql, params);
    ZrSqlVariantList row;
    while (m_statement->fetchRow(row)) {
        auto *user = new ZrUser(row.at(0).asInt32(0), row.at(2).asString(), row.at(1).asString());
        user->setChecked(m_markedIds.contains(user->key()));
        all->append(user);
    }
    return {all.release()};
}

QList<ZrUserOrCalendarGroup *> ZrSelectUserOrCalendarModel::loadCalendars(const QString &filter)
{
    auto global = std::make_unique<ZrUserOrCalendarGroup>(tr("Global"));
    global->setIcon(ZrIcon::FromStock(QStringLiteral("calendar_31"), 16));
    auto users = std::make_unique<ZrUserOrCalendarGroup>(tr("Users"));
    users->setIcon(ZrIcon::FromStock(QStringLiteral("user_green"), 16));
    // The left join keeps calendars that have no matching user row, and a null sign is replaced by
    // the owner's u_us.
    QString sql = QStringLiteral(
        "select c.id, c.id_user, c.name, case when (c.sign is null) then u.u_us else c.sign end as sign "
        "from cal_calendars c left join sys_users u on (c.id_user = u.id)");
    // The brackets matter: the search condition is added with "and", which binds tighter than "or"
    // and would otherwise leave the calendars with id_user 0 unfiltered.
    if (!m_showAll)
        sql += QStringLiteral(" where (c.id_user = 0 or u.isActive = 'T')");
    ZrSqlVariantList params;
    if (!filter.isEmpty()) {
        const QString upper = filter.toUpper();
        sql += m_showAll ? QStringLiteral(" where") : QStringLiteral(" and");
        sql += QStringLiteral(" (UPPER(c.name) starting with ? or UPPER(c.name) like ? or UPPER(c.sign) starting with ? "
                              "or UPPER(u.u_us) starting with ?)");
        params << ZrSqlVariant(upper) << ZrSqlVariant(QStringLiteral("% %1%").arg(upper)) << ZrSqlVariant(upper)
               << ZrSqlVariant(upper);
    }
    sql += QStringLiteral(" order by UPPER(c.name)");
    prepareAndExecute(*m_statement, sql, params);
    ZrSqlVariantList row;
    while (m_statement->fetchRow(row)) {
        const int userId = row.at(1).asInt32(0);
        ZrUserOrCalendarGroup *group = userId != 0 ? users.get() : global.get();
        auto *calendar = new ZrCalendar(row.at(0).asInt32(0), userId, row.at(2).asString(), row.at(3).asString());
        calendar->setChecked(m_markedIds.contains(calendar->key()));
        group->append(calendar);
    }
    QList<ZrUserOrCalendarGroup *> groups;
    // An empty group is not released, so its unique_ptr deletes it and no bare heading appears;
    // with user calendars only, "Users" is row 0.
    if (global->count() > 0)
        groups.append(global.release());
    if (users->count() > 0)
        groups.append(users.release());
    return groups;
}
