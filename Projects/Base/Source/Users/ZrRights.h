#pragma once

#include "ZrBaseExport.h"

#include <QList>
#include <QSet>
#include <QSharedPointer>
#include <QString>

#include <optional>

class ZrDatabaseRepository;
class ZrNeoSqlDatabaseConnection;
class ZrNeoSqlDatabaseConnectionSettings;
class ZrNeoSqlTransaction;
class ZrIntListInterface;
class ZrSqlDatabase;
class ZrString;

namespace ZrUserAndGroup {
class ZrGroup;
}

// Entry rights: a right is a user-group id (0 every user, empty none). Several users or groups
// share one internal group (system, no user, no name) whose children they are. Most functions
// come in four forms: a repository; the caller's connection and transaction; connection
// settings (a transaction of its own); a threaded connection (null: the data connection), each
// statement committed on its own.
namespace ZrRights {

using Right = std::optional<int>;
using Repository = QSharedPointer<ZrDatabaseRepository>;
using GroupList = QList<QSharedPointer<ZrUserAndGroup::ZrGroup>>;

ZRBASE_EXPORT Right CreateInternalGroup(const QList<int> &userGroupIds, const Repository &repository);
ZRBASE_EXPORT Right CreateInternalGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnection &connection,
                                        const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT Right CreateInternalGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right CreateInternalGroup(const QList<int> &userGroupIds, ZrSqlDatabase *database);
ZRBASE_EXPORT Right CreateInternalGroup(const GroupList &groups, const Repository &repository);
ZRBASE_EXPORT Right CreateInternalGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnection &connection,
                                        const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT Right CreateInternalGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right CreateInternalGroup(const GroupList &groups, ZrSqlDatabase *database);

// One id is the right itself; several give the internal group with exactly those children,
// made when there is none.
ZRBASE_EXPORT Right GetMatchingGroup(const QList<int> &userGroupIds, const Repository &repository);
ZRBASE_EXPORT Right GetMatchingGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnection &connection,
                                     const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT Right GetMatchingGroup(const QList<int> &userGroupIds, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right GetMatchingGroup(const QList<int> &userGroupIds, ZrSqlDatabase *database);
ZRBASE_EXPORT Right GetMatchingGroup(const GroupList &groups, const Repository &repository);
ZRBASE_EXPORT Right GetMatchingGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnection &connection,
                                     const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT Right GetMatchingGroup(const GroupList &groups, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right GetMatchingGroup(const GroupList &groups, ZrSqlDatabase *database);

// An internal group gives its children (one level), any other right itself (0 for empty).
ZRBASE_EXPORT QList<int> ExplodeInternalGroupAndCleanUp(const Right &right, const Repository &repository);
ZRBASE_EXPORT QList<int> ExplodeInternalGroupAndCleanUp(const Right &right, const ZrNeoSqlDatabaseConnection &connection,
                                                        const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT QList<int> ExplodeInternalGroupAndCleanUp(const Right &right,
                                                        const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT QList<int> ExplodeInternalGroupAndCleanUp(const Right &right, ZrSqlDatabase *database);
ZRBASE_EXPORT QSet<int> ExplodeInternalGroupsAndCleanUp(const QList<int> &rights, const Repository &repository);
ZRBASE_EXPORT QSet<int> ExplodeInternalGroupsAndCleanUp(const QList<int> &rights,
                                                        const ZrNeoSqlDatabaseConnection &connection,
                                                        const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT QSet<int> ExplodeInternalGroupsAndCleanUp(const QList<int> &rights,
                                                        const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT QSet<int> ExplodeInternalGroupsAndCleanUp(const QList<int> &rights, ZrSqlDatabase *database);

ZRBASE_EXPORT bool IsInternalSystemGroupRight(const Right &right, const Repository &repository);
ZRBASE_EXPORT bool IsInternalSystemGroupRight(const Right &right, const ZrNeoSqlDatabaseConnection &connection,
                                              const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT bool IsInternalSystemGroupRight(const Right &right, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT bool IsInternalSystemGroupRight(const Right &right, ZrSqlDatabase *database);

ZRBASE_EXPORT QList<int> LoadChildGroupIds(const Right &group, const Repository &repository);
ZRBASE_EXPORT QList<int> LoadChildGroupIds(const Right &group, const ZrNeoSqlDatabaseConnection &connection,
                                           const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT QList<int> LoadChildGroupIds(const Right &group, const ZrNeoSqlDatabaseConnectionSettings &settings);

// The user's own group.
ZRBASE_EXPORT Right GetUserGroup(int userId, const Repository &repository);
ZRBASE_EXPORT Right GetUserGroup(int userId, const ZrNeoSqlDatabaseConnection &connection,
                                 const ZrNeoSqlTransaction &transaction);
ZRBASE_EXPORT Right GetUserGroup(int userId, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right GetUserGroup(int userId, ZrSqlDatabase *database);
// 0, the user's own group and every group containing it, each once.
ZRBASE_EXPORT QList<int> GetUserGroups(int userId, const Repository &repository);
ZRBASE_EXPORT QList<int> GetUserGroups(int userId, ZrSqlDatabase *database);

// Default entry rights of containers; empty for NULL and 0.
ZRBASE_EXPORT Right GetAddressDefaultEntryRight(int addressId);
ZRBASE_EXPORT Right GetAddressDefaultEntryRight(int addressId, const Repository &repository);
ZRBASE_EXPORT Right GetAddressDefaultEntryRight(int addressId, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right GetInEmailDefaultEntryRight(int id);
ZRBASE_EXPORT Right GetInEmailDefaultEntryRight(int id, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right GetOutEmailDefaultEntryRight(int id);
ZRBASE_EXPORT Right GetOutEmailDefaultEntryRight(int id, const ZrNeoSqlDatabaseConnectionSettings &settings);
ZRBASE_EXPORT Right GetProjectDefaultEntryRight(int id);
ZRBASE_EXPORT Right GetProjectDefaultEntryRight(int id, const ZrNeoSqlDatabaseConnectionSettings &settings);
// An empty right is written as NULL; without a data connection nothing is written and an error logged.
ZRBASE_EXPORT void UpdateAddressDefaultEntryRight(int addressId, const Right &right);
ZRBASE_EXPORT void UpdateInEmailDefaultEntryRight(int id, const Right &right);
ZRBASE_EXPORT void UpdateOutEmailDefaultEntryRight(int id, const Right &right);
ZRBASE_EXPORT void UpdateProjectDefaultEntryRight(int id, const Right &right);

// The setting "projects_default_rights" (empty for 0) and "entrys_default_rights" (always held).
ZRBASE_EXPORT Right GetProjectsDefaultRight();
ZRBASE_EXPORT Right GetRightToChangeDefaultRight();
ZRBASE_EXPORT void UpdateProjectsDefaultRight(const Right &right);
ZRBASE_EXPORT void UpdateRightToChangeDefaultRights(const Right &right);

// The children of a group, each loaded with its own row, on the data connection.
ZRBASE_EXPORT GroupList LoadChildGroups(int groupId);

// The current user: the application's session. Without a session only right 0 is held and
// the SQL condition lets only rows without a right through.
ZRBASE_EXPORT bool GetCanCurrentUserChangeDefaultRight();
// Empty: false; 0: true; otherwise the expanded right meets the user's groups.
ZRBASE_EXPORT bool IsRightInCurrentUsersRights(const Right &right);
// The expanded right (empty taken as 0) meets the user's groups.
ZRBASE_EXPORT bool IsCurrentUserInDefaultRights(const Right &right);
ZRBASE_EXPORT Right GetDefaultRightsConsideringCurrentUser(const Right &right);
ZRBASE_EXPORT const QList<int> &GetUserGroupsFromSession();
// "(e.id_right is null or e.id_right in (...))" for the alias "e"; never an empty text.
ZRBASE_EXPORT QString GetUserGroupsSqlFromSession(const QString &alias);

} // namespace ZrRights

// Plain entry points for hosts; 0 stands for no right.
extern "C" {
ZRBASE_EXPORT bool CanCurrentUserChangeDefaultRights();
ZRBASE_EXPORT int GetAddressDefaultEntryRight(int addressId);
ZRBASE_EXPORT int GetInEmailDefaultEntryRight(int id);
ZRBASE_EXPORT int GetOutEmailDefaultEntryRight(int id);
ZRBASE_EXPORT int GetProjectDefaultEntryRight(int projectId);
ZRBASE_EXPORT int GetProjectsDefaultRight();
ZRBASE_EXPORT int GetRightToChangeDefaultRights();
ZRBASE_EXPORT int GetDefaultRightsConsideringCurrentUser(int right);
ZRBASE_EXPORT int GetMatchedRightGroup(ZrIntListInterface *groups);
ZRBASE_EXPORT void GetUserGroupsSqlFromSession(const QString &alias, ZrString *result);
ZRBASE_EXPORT bool IsRightInCurrentUsersRights(int right);
// 0 is written as 0, not as NULL.
ZRBASE_EXPORT void SetProjectEntryDefaultRight(int projectId, int right);
ZRBASE_EXPORT void SetRightToChangeDefaultRights(int right);
}
