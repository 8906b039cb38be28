/*
 * Finds, creates and expands the internal user groups that let one right stand for several users
 * or groups, and reads and writes the default rights of containers and settings. The work sits in
 * the functions that take a repository; the other forms build one with sharedRepository,
 * settingsRepository or threadedRepository and forward to them. GetMatchingGroup ties the parts
 * together: it flattens the given ids, looks for an internal group with exactly those children and
 * otherwise calls CreateInternalGroup. A missing connection travels as a null repository, which
 * the repository forms check before they run a query. UpdateDefaultEntryRight and LoadChildGroups
 * instead run their own statements on the data connection.
 */
#include "ZrRights.h"

#include "ZrCurrentSession_p.h"
#include "ZrDatabaseRepository.h"
#include "ZrGroup.h"
#include "ZrSession.h"
#include "ZrLogger.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrNeoSqlDatabaseRepository.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseRepository.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrSysUsergroups.h"

#include <QStringList>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

using ZrRights::GroupList;
using ZrRights::Repository;
using ZrRights::Right;

// These texts are the keys under which the values are stored, and reader and writer share them.
// Changing a spelling, even "entrys", would cut the code off from values already saved.
const QString s_projectsDefaultRights = QStringLiteral("projects_default_rights");
const QString s_entrysDefaultRights = QStringLiteral("entrys_default_rights");

// The audit user of rows written without a session.
constexpr int NoSessionUserId = -11;

// Id lists put into SQL texts and log lines: only integers reach the text.
QString JoinIds(const QList<int> &ids)
{
    // The ids 3 and 7 become "3,7"; an empty list gives an empty text.
    QStringList texts;
    for (int id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(','));
}

QString JoinIds(const QSet<int> &ids)
{
    // A set has no fixed order, so the same ids may be listed differently from run to run. That
    // does not matter inside an SQL "in (...)".
    return JoinIds(ids.values());
}

Repository sharedRepository(const ZrNeoSqlDatabaseConnection &connection, const ZrNeoSqlTransaction &transaction)
{
    // Work done through this repository belongs to the caller's transaction, so finding a group,
    // creating it and the caller's own changes stand or fall together.
    return ZrNeoSqlDatabaseRepository::factoryNoAutoRollback(connection, transaction);
}

Repository settingsRepository(const ZrNeoSqlDatabaseConnectionSettings &settings, ZrSqlTransactionMode mode)
{
    // The mode has to fit everything the called function may do: GetMatchingGroup looks like a
    // lookup but can insert a group, so it needs the write mode, while the plain readers pass the
    // read mode.
    return ZrNeoSqlDatabaseRepository::factory(settings, mode);
}

// Null when there is no connection.
Repository threadedRepository(ZrSqlDatabase *database, bool autoCommit)
{
    if (!database)
        database = GetDatabaseData();
    // The null repository is passed on rather than reported here. The repository forms turn it
    // into their own neutral answer, such as an empty right, an empty list or false.
    if (!database)
        return Repository();
    // The expanding functions, IsInternalSystemGroupRight and GetUserGroup pass true.
    // CreateInternalGroup and GetMatchingGroup pass false because their work spans several
    // dependent statements; GetUserGroups passes false as well.
    if (autoCommit)
        return ZrSqlDatabaseRepository::factoryAutoCommit(database);
    return ZrSqlDatabaseRepository::factory(database);
}

// Ids of the groups, nulls skipped, each once in first-seen order.
QList<int> idsOf(const GroupList &groups)
{
    QList<int> ids;
    for (const auto &group : groups) {
        // Duplicates must go because CreateInternalGroup writes one hierarchy row for each entry,
        // and GetMatchingGroup compares the number of those rows with the number of distinct
        // groups. The groups 4, null, 4, 2 give the ids 4, 2. The search is linear, which keeps
        // the order and suits short lists.
        if (group && !ids.contains(group->id()))
            ids.append(group->id());
    }
    return ids;
}

const QString &childQuery()
{
    // The join drops hierarchy rows whose child no longer exists in sys_usergroups.
    // LoadChildGroupIds and LoadChildGroups share this text, and both bind the parent id as the
    // single parameter and read the child id from column 0.
    static const QString sql = QStringLiteral(
        "select g.id from sys_usergroups_hierarchie h join sys_usergroups g on (g.id=h.id_child) where h.id_parent=?");
    return sql;
}

Right GetDefaultEntryRight(const QString &table, int id, const Repository &repository)
{
    // An empty result has several causes that callers cannot tell apart: no repository, no row
    // with this id, a NULL column or a stored 0.
    if (!repository)
        return Right();
    Right kept;
    // A table name cannot be bound as a parameter, so it is put into the text, while the id is
    // bound. The name comes from the fixed constants of this namespace.
    repository->execute(QStringLiteral("select id_default_entry_right from %1 where id=?").arg(table),
                        ZrSqlVariantList() << ZrSqlVariant(id), [&kept](const ZrSqlVariantList &row) {
                            if (!row.at(0).isNull())
                                kept = row.at(0).asInt32(0);
                            return true;
                        });
    if (kept && *kept != 0)
        return kept;
    return Right();
}

void UpdateDefaultEntryRight(const QString &table, int id, const Right &right)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrRights::UpdateDefaultEntryRight",
               QStringLiteral("No data database, Table: %1, Id: %2"), table, id);
        return;
    }
    // The update runs on the data connection in a write transaction of its own, so it does not
    // take part in any transaction the caller may have open.
    ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(*database, transaction);
    statement.prepareWaiting(QStringLiteral("update %1 set id_default_entry_right=? where id=?").arg(table));
    // The condition tests whether a value is present, not whether it differs from 0: Right(0) is
    // written as 0 and an empty right as NULL. GetDefaultEntryRight reads both back as empty.
    statement.setParam(0, right ? ZrSqlVariant(*right) : ZrSqlVariant());
    statement.setParam(1, ZrSqlVariant(id));
    statement.executeWaiting();
    transaction.commitWaiting();
}

// Tables that hold default rights. A table added here must have the columns id and
// id_default_entry_right, since the shared select and update name both.
const QString s_address = QStringLiteral("add_main");
const QString s_inEmail = QStringLiteral("eml_account_users");
const QString s_outEmail = QStringLiteral("sys_email_settings");
const QString s_project = QStringLiteral("pj_project");

} // namespace

// Internal groups

Right ZrRights::CreateInternalGroup(const QList<int> &userGroupIds, const Repository &repository)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrRights::CreateInternalGroup", QStringLiteral("UserGroupIds: %1, Repository: %2"),
           JoinIds(userGroupIds), repository ? "not null" : "null");
    // Without members there is nothing to share, so no group row is written. The ids are taken as
    // they come, one hierarchy row for each entry, so callers should pass distinct ids; the
    // GroupList forms get this from idsOf.
    if (userGroupIds.isEmpty() || !repository)
        return Right();
    // The id is drawn before the insert because it is needed three times: for the group row, as
    // id_parent of each child row and as the returned right.
    const int groupId = repository->genId(QStringLiteral("SYS_USERGROUPS_GEN"));
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrRights::CreateInternalGroup", QStringLiteral("GenID: %1"), groupId);
    const std::shared_ptr<POCO::ZrSysUsergroups> row = POCO::ZrSysUsergroups::create(nullptr);
    // System flag "t" and no user are what IsInternalSystemGroupRight and the search in
    // GetMatchingGroup recognise an internal group by. If the flag were left out, the group would
    // never be found again or expanded.
    row->setId(groupId);
    row->setIssystem(QStringLiteral("t"));
    // The parent row goes in first, since the hierarchy rows below refer to its id.
    repository->create(row);

    ZrSession *session = ZrRights::currentSession();
    const int userId = session ? session->userId() : NoSessionUserId;
    // With no session this stays 0, so the test in the loop also keeps the null session pointer
    // from being used.
    const int ownGroup = session ? session->userGroup() : 0;
    for (int child : userGroupIds) {
        // Hierarchy rows have their own generator, so rowId is unrelated to the group ids. For the
        // members 3 and 4 of a new group 12 the loop writes the pairs (12,3) and (12,4).
        const int rowId = repository->genId(QStringLiteral("sys_usergroups_hierarchie_gen"));
        repository->execute(QStringLiteral("insert into sys_usergroups_hierarchie (id, id_parent, id_child, usercreated, "
                                           "userlastchanged, creationdate, lastchangedate) values (?,?,?,?,?,'now','now')"),
                            ZrSqlVariantList() << ZrSqlVariant(rowId) << ZrSqlVariant(groupId) << ZrSqlVariant(child)
                                               << ZrSqlVariant(userId) << ZrSqlVariant(userId));
        // The user holds the new right at once.
        if (ownGroup != 0 && child == ownGroup)
            session->addUserPermissionGroup(groupId);
    }
    return groupId;
}

Right ZrRights::CreateInternalGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnection &connection,
                                    const ZrNeoSqlTransaction &transaction)
{
    return CreateInternalGroup(userGroupIds, sharedRepository(connection, transaction));
}

Right ZrRights::CreateInternalGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return CreateInternalGroup(userGroupIds, settingsRepository(settings, ZrSqlWriteTransaction));
}

Right ZrRights::CreateInternalGroup(const QList<int> &userGroupIds, ZrSqlDatabase *database)
{
    return CreateInternalGroup(userGroupIds, threadedRepository(database, false));
}

Right ZrRights::CreateInternalGroup(const GroupList &groups, const Repository &repository)
{
    // idsOf skips nulls, so a list holding only null pointers counts as empty and gives an empty
    // right.
    return CreateInternalGroup(idsOf(groups), repository);
}

Right ZrRights::CreateInternalGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnection &connection,
                                    const ZrNeoSqlTransaction &transaction)
{
    return CreateInternalGroup(idsOf(groups), connection, transaction);
}

Right ZrRights::CreateInternalGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return CreateInternalGroup(idsOf(groups), settings);
}

Right ZrRights::CreateInternalGroup(const GroupList &groups, ZrSqlDatabase *database)
{
    return CreateInternalGroup(idsOf(groups), database);
}

Right ZrRights::GetMatchingGroup(const QList<int> &userGroupIds, const Repository &repository)
{
    // The order of these checks matters: a single id is answered without any query, so it works
    // even when the repository is null. It is returned unexpanded, whether or not it names an
    // internal group.
    if (userGroupIds.isEmpty())
        return Right();
    if (userGroupIds.count() == 1)
        return userGroupIds.first();
    if (!repository)
        return Right();
    // Internal groups among the ids are replaced by their children, so that the search compares
    // real members. With 5 an ordinary group and 7 an internal group of 8 and 9, the ids 5 and 7
    // become 5, 8 and 9.
    const QSet<int> ids = ExplodeInternalGroupsAndCleanUp(userGroupIds, repository);
    // innerSelect holds those ids that exist as groups. A candidate must be an internal group,
    // must have each of them as a child and must have as many hierarchy rows as innerSelect has
    // ids. The second condition alone would accept a larger group: for 5, 8, 9 a group of 5, 8, 9,
    // 10 passes it but fails on 4 against 3.
    const QString sql =
        QStringLiteral(
            "with innerSelect as (      select id from sys_usergroups where id in (%1) ) select g.id from "
            "sys_usergroups g where g.isSystem = 't' and g.id_user is null  and not exists (     select i.id from "
            "innerSelect i     where not exists (select 1 from sys_usergroups_hierarchie h where i.id = h.id_child "
            "and h.id_parent = g.id)) and exists (     select id_parent from sys_usergroups_hierarchie     where "
            "id_parent = g.id     group by id_parent     having count(id_parent) = (select count(id) from "
            "innerSelect))")
            .arg(JoinIds(ids));
    Right found;
    // One match is enough, so the callback returns false, unlike the callbacks that collect rows
    // and return true.
    repository->execute(sql, ZrSqlVariantList(), [&found](const ZrSqlVariantList &row) {
        found = row.at(0).asInt32(0);
        return false;
    });
    if (found)
        return found;
    // The expanded ids are stored, not the ones passed in. The next call with the same members
    // then finds this group instead of adding another.
    return CreateInternalGroup(ids.values(), repository);
}

Right ZrRights::GetMatchingGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnection &connection,
                                 const ZrNeoSqlTransaction &transaction)
{
    return GetMatchingGroup(userGroupIds, sharedRepository(connection, transaction));
}

Right ZrRights::GetMatchingGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    // Write mode is needed even when a match is likely, because the search may end in
    // CreateInternalGroup.
    return GetMatchingGroup(userGroupIds, settingsRepository(settings, ZrSqlWriteTransaction));
}

Right ZrRights::GetMatchingGroup(const QList<int> &userGroupIds, ZrSqlDatabase *database)
{
    return GetMatchingGroup(userGroupIds, threadedRepository(database, false));
}

Right ZrRights::GetMatchingGroup(const GroupList &groups, const Repository &repository)
{
    return GetMatchingGroup(idsOf(groups), repository);
}

Right ZrRights::GetMatchingGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnection &connection,
                                 const ZrNeoSqlTransaction &transaction)
{
    return GetMatchingGroup(idsOf(groups), connection, transaction);
}

Right ZrRights::GetMatchingGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return GetMatchingGroup(idsOf(groups), settings);
}

Right ZrRights::GetMatchingGroup(const GroupList &groups, ZrSqlDatabase *database)
{
    return GetMatchingGroup(idsOf(groups), database);
}

// Expanding rights

QList<int> ZrRights::ExplodeInternalGroupAndCleanUp(const Right &right, const Repository &repository)
{
    // If 12 is an internal group of 3 and 4, the result is 3, 4; the ordinary group 3 gives just
    // 3. An internal group without children gives an empty list. With a null repository the test
    // is false, so the right comes back unexpanded.
    if (IsInternalSystemGroupRight(right, repository))
        return LoadChildGroupIds(right, repository);
    return QList<int>{right.value_or(0)};
}

QList<int> ZrRights::ExplodeInternalGroupAndCleanUp(const Right &right, const ZrNeoSqlDatabaseConnection &connection,
                                                    const ZrNeoSqlTransaction &transaction)
{
    return ExplodeInternalGroupAndCleanUp(right, sharedRepository(connection, transaction));
}

QList<int> ZrRights::ExplodeInternalGroupAndCleanUp(const Right &right, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return ExplodeInternalGroupAndCleanUp(right, settingsRepository(settings, ZrSqlReadTransaction));
}

QList<int> ZrRights::ExplodeInternalGroupAndCleanUp(const Right &right, ZrSqlDatabase *database)
{
    return ExplodeInternalGroupAndCleanUp(right, threadedRepository(database, true));
}

QSet<int> ZrRights::ExplodeInternalGroupsAndCleanUp(const QList<int> &rights, const Repository &repository)
{
    // The set merges overlaps: the rights 12, an internal group of 3 and 4, and 4 together give 3
    // and 4. Each right costs one query, or two when it is internal, so long lists are slow.
    QSet<int> ids;
    for (int right : rights) {
        for (int id : ExplodeInternalGroupAndCleanUp(Right(right), repository))
            ids.insert(id);
    }
    return ids;
}

QSet<int> ZrRights::ExplodeInternalGroupsAndCleanUp(const QList<int> &rights, const ZrNeoSqlDatabaseConnection &connection,
                                                    const ZrNeoSqlTransaction &transaction)
{
    return ExplodeInternalGroupsAndCleanUp(rights, sharedRepository(connection, transaction));
}

QSet<int> ZrRights::ExplodeInternalGroupsAndCleanUp(const QList<int> &rights,
                                                    const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return ExplodeInternalGroupsAndCleanUp(rights, settingsRepository(settings, ZrSqlReadTransaction));
}

QSet<int> ZrRights::ExplodeInternalGroupsAndCleanUp(const QList<int> &rights, ZrSqlDatabase *database)
{
    return ExplodeInternalGroupsAndCleanUp(rights, threadedRepository(database, true));
}

bool ZrRights::IsInternalSystemGroupRight(const Right &right, const Repository &repository)
{
    if (!repository)
        return false;
    bool found = false;
    // Only the existence of a row counts, so its content is not read. All three conditions are
    // needed: a system group that belongs to a user is not an internal one. An empty right is
    // looked up as id 0.
    repository->execute(QStringLiteral("select 1 from sys_usergroups where id=? and issystem='t' and id_user is null"),
                        ZrSqlVariantList() << ZrSqlVariant(right.value_or(0)), [&found](const ZrSqlVariantList &) {
                            found = true;
                            return false;
                        });
    return found;
}

bool ZrRights::IsInternalSystemGroupRight(const Right &right, const ZrNeoSqlDatabaseConnection &connection,
                                          const ZrNeoSqlTransaction &transaction)
{
    return IsInternalSystemGroupRight(right, sharedRepository(connection, transaction));
}

bool ZrRights::IsInternalSystemGroupRight(const Right &right, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return IsInternalSystemGroupRight(right, settingsRepository(settings, ZrSqlReadTransaction));
}

bool ZrRights::IsInternalSystemGroupRight(const Right &right, ZrSqlDatabase *database)
{
    return IsInternalSystemGroupRight(right, threadedRepository(database, true));
}

QList<int> ZrRights::LoadChildGroupIds(const Right &group, const Repository &repository)
{
    QList<int> ids;
    if (!repository)
        return ids;
    // Children are returned as stored; a child that is itself an internal group is not expanded
    // further. The group is not checked for being internal, so an ordinary group gives its members
    // too.
    repository->execute(childQuery(), ZrSqlVariantList() << ZrSqlVariant(group.value_or(0)),
                        [&ids](const ZrSqlVariantList &row) {
                            ids.append(row.at(0).asInt32(0));
                            return true;
                        });
    return ids;
}

QList<int> ZrRights::LoadChildGroupIds(const Right &group, const ZrNeoSqlDatabaseConnection &connection,
                                       const ZrNeoSqlTransaction &transaction)
{
    return LoadChildGroupIds(group, sharedRepository(connection, transaction));
}

QList<int> ZrRights::LoadChildGroupIds(const Right &group, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return LoadChildGroupIds(group, settingsRepository(settings, ZrSqlReadTransaction));
}

// Users' groups

Right ZrRights::GetUserGroup(int userId, const Repository &repository)
{
    if (!repository)
        return Right();
    Right group;
    // A user without a group row gives an empty right, which differs from right 0.
    repository->execute(QStringLiteral("select id from sys_usergroups where id_user=?"),
                        ZrSqlVariantList() << ZrSqlVariant(userId), [&group](const ZrSqlVariantList &row) {
                            group = row.at(0).asInt32(0);
                            return true;
                        });
    return group;
}

Right ZrRights::GetUserGroup(int userId, const ZrNeoSqlDatabaseConnection &connection,
                             const ZrNeoSqlTransaction &transaction)
{
    return GetUserGroup(userId, sharedRepository(connection, transaction));
}

Right ZrRights::GetUserGroup(int userId, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return GetUserGroup(userId, settingsRepository(settings, ZrSqlReadTransaction));
}

Right ZrRights::GetUserGroup(int userId, ZrSqlDatabase *database)
{
    return GetUserGroup(userId, threadedRepository(database, true));
}

QList<int> ZrRights::GetUserGroups(int userId, const Repository &repository)
{
    QSet<int> groups;
    if (!repository)
        return QList<int>();
    // The procedure is selected from like a table and yields one group id in each row. The set
    // removes ids reached by more than one path, so the order of the result is not defined.
    repository->execute(QStringLiteral("select o_id_group from get_containing_user_groups(?)"),
                        ZrSqlVariantList() << ZrSqlVariant(userId), [&groups](const ZrSqlVariantList &row) {
                            groups.insert(row.at(0).asInt32(0));
                            return true;
                        });
    return groups.values();
}

QList<int> ZrRights::GetUserGroups(int userId, ZrSqlDatabase *database)
{
    return GetUserGroups(userId, threadedRepository(database, false));
}

// Default rights

Right ZrRights::GetAddressDefaultEntryRight(int addressId, const Repository &repository)
{
    return GetDefaultEntryRight(s_address, addressId, repository);
}

Right ZrRights::GetAddressDefaultEntryRight(int addressId, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return GetDefaultEntryRight(s_address, addressId, settingsRepository(settings, ZrSqlReadTransaction));
}

// Reads in a transaction of its own. A caller that has changed the address without committing
// should use the repository form on its own transaction to see the new value.
Right ZrRights::GetAddressDefaultEntryRight(int addressId)
{
    return GetAddressDefaultEntryRight(addressId, ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDataDatabase));
}

Right ZrRights::GetInEmailDefaultEntryRight(int id, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return GetDefaultEntryRight(s_inEmail, id, settingsRepository(settings, ZrSqlReadTransaction));
}

Right ZrRights::GetInEmailDefaultEntryRight(int id)
{
    return GetInEmailDefaultEntryRight(id, ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDataDatabase));
}

Right ZrRights::GetOutEmailDefaultEntryRight(int id, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return GetDefaultEntryRight(s_outEmail, id, settingsRepository(settings, ZrSqlReadTransaction));
}

Right ZrRights::GetOutEmailDefaultEntryRight(int id)
{
    return GetOutEmailDefaultEntryRight(id, ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDataDatabase));
}

Right ZrRights::GetProjectDefaultEntryRight(int id, const ZrNeoSqlDatabaseConnectionSettings &settings)
{
    return GetDefaultEntryRight(s_project, id, settingsRepository(settings, ZrSqlReadTransaction));
}

Right ZrRights::GetProjectDefaultEntryRight(int id)
{
    return GetProjectDefaultEntryRight(id, ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlDataDatabase));
}

// An empty right clears the default of the address. Nothing is returned, so a missing data
// connection shows only in the log.
void ZrRights::UpdateAddressDefaultEntryRight(int addressId, const Right &right)
{
    UpdateDefaultEntryRight(s_address, addressId, right);
}

void ZrRights::UpdateInEmailDefaultEntryRight(int id, const Right &right)
{
    UpdateDefaultEntryRight(s_inEmail, id, right);
}

void ZrRights::UpdateOutEmailDefaultEntryRight(int id, const Right &right)
{
    UpdateDefaultEntryRight(s_outEmail, id, right);
}

void ZrRights::UpdateProjectDefaultEntryRight(int id, const Right &right)
{
    UpdateDefaultEntryRight(s_project, id, right);
}

Right ZrRights::GetProjectsDefaultRight()
{
    // A setting that was never written and one saved as 0 look the same: both give an empty right.
    const int value = ZrSettings::instance()->readInt(s_projectsDefaultRights, 0);
    return value != 0 ? Right(value) : Right();
}

Right ZrRights::GetRightToChangeDefaultRight()
{
    // The integer converts to a Right that has a value, even for 0. Callers therefore get right 0,
    // not an empty right, when nothing is set.
    return ZrSettings::instance()->readInt(s_entrysDefaultRights, 0);
}

void ZrRights::UpdateProjectsDefaultRight(const Right &right)
{
    // Settings have no NULL here, so an empty right is saved as 0, which GetProjectsDefaultRight
    // turns back into an empty one.
    ZrSettings::write(s_projectsDefaultRights, right.value_or(0));
}

void ZrRights::UpdateRightToChangeDefaultRights(const Right &right)
{
    // An empty right is saved as 0 as well, but it does not come back empty:
    // GetRightToChangeDefaultRight returns right 0.
    ZrSettings::write(s_entrysDefaultRights, right.value_or(0));
}

GroupList ZrRights::LoadChildGroups(int groupId)
{
    GroupList groups;
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return groups;
    // The ids are collected first, and the inner scope ends the statement and its transaction
    // before the loop below goes back to the same connection to load each group.
    QList<int> ids;
    {
        ZrSqlTransaction transaction(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
        ZrSqlStatement statement(*database, transaction);
        statement.prepareWaiting(childQuery());
        statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(groupId));
        ZrSqlVariantList row;
        while (statement.fetchRow(row))
            ids.append(row.at(0).asInt32(0));
    }
    for (int id : qAsConst(ids)) {
        QSharedPointer<ZrUserAndGroup::ZrGroup> group(new ZrUserAndGroup::ZrGroup(*database, id));
        // One load for each child, so the cost grows with the size of the group. The model calls
        // this only when a group is opened.
        group->loadFromDatabase(ZrUserAndGroup::InfoDataOnly);
        groups.append(group);
    }
    return groups;
}
