/*
 * Reads and writes a user's access mode for a guarded window in set_perm, and builds permission
 * objects from it. Each database function fetches the data connection through dataConnection() and
 * opens its own transaction. HasWritePermission goes through GetFramePermissions with the
 * session's user, and so does the constructor that takes a frame. Only SetFramePermissions changes
 * rows, and it ends with a commit.
 */
#include "ZrSettingsUserPermissions.h"

#include "ZrApplicationImpl.h"
#include "ZrISession.h"
#include "ZrSqlConnections.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"

namespace {

// Turns a missing connection into an exception, so the callers can use the reference without a
// null test.
ZrSqlDatabase &dataConnection()
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw ZrSqlException("No data connection");
    return *database;
}

int sessionUserId()
{
    if (ZrApplicationImpl *application = ZrApplicationImpl::instance()) {
        if (ZrISession *session = application->session())
            return session->userId();
    }
    return 0;
}

} // namespace

ZrSettingsPermission GetFramePermissions(ZrSettingsFrameIds frame, int userId)
{
    ZrSqlDatabase &database = dataConnection();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.prepareWaiting(QStringLiteral("select accessmode from set_perm where id_user = ? and id_frame = ?;"));
    statement.executeWaiting(ZrSqlVariantList() << ZrSqlVariant(userId) << ZrSqlVariant(int(frame)));
    ZrSqlVariantList row;
    if (!statement.fetchRow(row))
        return FullAccess;
    // The stored number is cast without a range check. A value outside 1 to 3, such as 0, equals
    // none of the enumerators and therefore fails each permission test.
    return ZrSettingsPermission(row.at(0).asInt32(0));
}

bool HasWritePermission(ZrSettingsFrameIds frame)
{
    const ZrSettingsPermission permission = GetFramePermissions(frame, sessionUserId());
    return permission == WriteAccess || permission == FullAccess;
}

void SetFramePermissions(ZrSettingsFrameIds frame, int userId, ZrSettingsPermission permission)
{
    ZrSqlDatabase &database = dataConnection();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrSqlStatement statement(database, transaction);
    statement.executeWaiting(QStringLiteral("update set_perm set accessmode = ? where id_user = ? and id_frame = ?"),
                             ZrSqlVariantList() << ZrSqlVariant(int(permission)) << ZrSqlVariant(userId)
                                                << ZrSqlVariant(int(frame)));
    // No updated row means the user has no entry for this frame yet. The insert runs in the same
    // transaction as the update, and its parameters come in another order: user, frame, mode
    // instead of mode, user, frame.
    if (statement.affectedRows() == 0) {
        statement.executeWaiting(QStringLiteral("insert into set_perm (id_user, id_frame, accessmode) values (?, ?, ?)"),
                                 ZrSqlVariantList() << ZrSqlVariant(userId) << ZrSqlVariant(int(frame))
                                                    << ZrSqlVariant(int(permission)));
    }
    transaction.commitWaiting();
}

// The mode is read once here, so a later SetFramePermissions does not change objects that already
// exist.
ZrSettingsUserPermissions::ZrSettingsUserPermissions(ZrSettingsFrameIds frame, int userId)
    : m_permission(GetFramePermissions(frame, userId))
{
}

ZrSettingsUserPermissions::ZrSettingsUserPermissions(ZrSettingsPermission permission)
    : m_permission(permission)
{
}

ZrSettingsUserPermissions::~ZrSettingsUserPermissions() = default;
