/*
 * Decides whether the current session's user is covered by a right, and builds an SQL condition
 * from the user's groups. The checks in ZrRights fetch the session and pass it to
 * meetsUsersGroups, which breaks the right into group ids and compares them with the session's. A
 * missing session is an ordinary case here, not an error. The plain functions further down run
 * ZrRights code inside ZrGuardedCall; where they return a right, 0 stands for an empty right, a
 * right of 0 and a failed call alike.
 */
#include "ZrRights.h"

#include "ZrBaseUtils.h"
#include "ZrCurrentSession_p.h"
#include "ZrGuardedCall.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseRepository.h"
#include "ZrString.h"

using ZrRights::Right;

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

const QString s_nullOnlyCondition = QStringLiteral("(%2id_right is null)");

// One shared id is enough: a right that explodes to 4 and 9 is met by a user in group 9 alone.
// Without a data connection the right cannot be exploded and the answer is false.
bool meetsUsersGroups(const Right &right, const ZrSession &session)
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        return false;
    const QSharedPointer<ZrDatabaseRepository> repository(ZrSqlDatabaseRepository::factory(database));
    const QList<int> &groups = session.getUserPermissionGroups();
    for (int id : ZrRights::ExplodeInternalGroupAndCleanUp(right, repository)) {
        if (groups.contains(id))
            return true;
    }
    return false;
}

} // namespace

bool ZrRights::GetCanCurrentUserChangeDefaultRight()
{
    return IsRightInCurrentUsersRights(GetRightToChangeDefaultRight());
}

// An empty right is met by nobody and a right of 0 by everybody, even without a session; other
// values need a session and a data connection.
bool ZrRights::IsRightInCurrentUsersRights(const Right &right)
{
    if (!right)
        return false;
    if (*right == 0)
        return true;
    const ZrSession *session = currentSession();
    return session && meetsUsersGroups(right, *session);
}

// Unlike IsRightInCurrentUsersRights, this has no early answer for an empty right or 0; both go on
// to be exploded like other values.
bool ZrRights::IsCurrentUserInDefaultRights(const Right &right)
{
    const ZrSession *session = currentSession();
    return session && meetsUsersGroups(right, *session);
}

Right ZrRights::GetDefaultRightsConsideringCurrentUser(const Right &right)
{
    return IsCurrentUserInDefaultRights(right) ? right : Right();
}

const QList<int> &ZrRights::GetUserGroupsFromSession()
{
    // Static because the function returns a reference, which must stay valid after the call when
    // there is no session.
    static const QList<int> none;
    const ZrSession *session = currentSession();
    return session ? session->getUserPermissionGroups() : none;
}

QString ZrRights::GetUserGroupsSqlFromSession(const QString &alias)
{
    const ZrSession *session = currentSession();
    QString condition = session ? session->getUserGroupsSql(alias) : QString();
    // An empty condition from the session is handled like a missing session, so the caller never
    // gets an empty string to put into its query.
    if (!condition.isEmpty())
        return condition;
    condition = s_nullOnlyCondition;
    // Alias p gives (p.id_right is null), an empty alias gives (id_right is null). The replacement
    // works on a copy, so the shared pattern keeps its %2.
    return condition.replace(QStringLiteral("%2"), alias.isEmpty() ? QString() : alias + QLatin1Char('.'));
}

// Plain entry points

bool CanCurrentUserChangeDefaultRights()
{
    return ZrGuardedCall(s_logger, "CanCurrentUserChangeDefaultRights", false,
                         [&] { return ZrRights::GetCanCurrentUserChangeDefaultRight(); });
}

int GetAddressDefaultEntryRight(int addressId)
{
    return ZrGuardedCall(s_logger, "GetAddressDefaultEntryRight", 0,
                         [&] { return ZrRights::GetAddressDefaultEntryRight(addressId).value_or(0); });
}

int GetInEmailDefaultEntryRight(int id)
{
    return ZrGuardedCall(s_logger, "GetInEmailDefaultEntryRight", 0,
                         [&] { return ZrRights::GetInEmailDefaultEntryRight(id).value_or(0); });
}

int GetOutEmailDefaultEntryRight(int id)
{
    return ZrGuardedCall(s_logger, "GetOutEmailDefaultEntryRight", 0,
                         [&] { return ZrRights::GetOutEmailDefaultEntryRight(id).value_or(0); });
}

int GetProjectDefaultEntryRight(int projectId)
{
    return ZrGuardedCall(s_logger, "GetProjectDefaultEntryRight", 0,
                         [&] { return ZrRights::GetProjectDefaultEntryRight(projectId).value_or(0); });
}

int GetProjectsDefaultRight()
{
    return ZrGuardedCall(s_logger, "GetProjectsDefaultRight", 0,
                         [&] { return ZrRights::GetProjectsDefaultRight().value_or(0); });
}

int GetRightToChangeDefaultRights()
{
    return ZrGuardedCall(s_logger, "GetRightToChangeDefaultRights", 0,
                         [&] { return ZrRights::GetRightToChangeDefaultRight().value_or(0); });
}

int GetDefaultRightsConsideringCurrentUser(int right)
{
    return ZrGuardedCall(s_logger, "GetDefaultRightsConsideringCurrentUser", 0,
                         [&] { return ZrRights::GetDefaultRightsConsideringCurrentUser(Right(right)).value_or(0); });
}

// Going through a set drops duplicate ids and leaves their order unspecified.
int GetMatchedRightGroup(ZrIntListInterface *groups)
{
    return ZrGuardedCall(s_logger, "GetMatchedRightGroup", 0, [&] {
        const QSet<int> ids = ZrIntListInterfaceToSet(groups);
        return ZrRights::GetMatchingGroup(ids.values(), static_cast<ZrSqlDatabase *>(nullptr)).value_or(0);
    });
}

// With a null result nothing is computed; if building the condition throws, *result keeps its
// earlier value.
void GetUserGroupsSqlFromSession(const QString &alias, ZrString *result)
{
    ZrGuardedCall(s_logger, "GetUserGroupsSqlFromSession", [&] {
        if (result)
            *result = ZrRights::GetUserGroupsSqlFromSession(alias);
    });
}

// Right(right) holds a value even for 0, so 0 answers true here and the empty case cannot arise.
bool IsRightInCurrentUsersRights(int right)
{
    return ZrGuardedCall(s_logger, "IsRightInCurrentUsersRights", false,
                         [&] { return ZrRights::IsRightInCurrentUsersRights(Right(right)); });
}

void SetProjectEntryDefaultRight(int projectId, int right)
{
    ZrGuardedCall(s_logger, "SetProjectEntryDefaultRight", [&] {
        ZrRights::UpdateProjectDefaultEntryRight(projectId, Right(right));
    });
}

void SetRightToChangeDefaultRights(int right)
{
    ZrGuardedCall(s_logger, "SetRightToChangeDefaultRights", [&] {
        ZrRights::UpdateRightToChangeDefaultRights(Right(right));
    });
}
