/*
 * Describes the current screen arrangement as a text and exchanges that text for an id from a
 * stored procedure. The overloads without a layout chain together: session user, then current
 * layout, then the database call.
 */
#include "ZrVideoResolution.h"

#include "ZrApplicationImpl.h"
#include "ZrISession.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlVariantList.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QStringList>

namespace {

// Three screens of 1920x1080 side by side take 15 + 1 + 18 + 1 + 18 = 53 characters, so a fourth
// is cut off. Layouts that differ only after character 64 share an id.
constexpr int s_maximumLength = 64;

} // namespace

QString ZrVideoResolution::GetCurrentVideoResolution()
{
    // QApplication::desktop() needs a widget application; a program running on a plain
    // QCoreApplication gets an empty text instead.
    const QDesktopWidget *desktop = qobject_cast<QApplication *>(QCoreApplication::instance())
                                        ? QApplication::desktop()
                                        : nullptr;
    if (!desktop || desktop->screenCount() < 1)
        return QString();
    QStringList parts;
    for (int screen = 0; screen < desktop->screenCount(); ++screen) {
        const QRect geometry = desktop->screenGeometry(screen);
        parts.append(QStringLiteral("[%1,%2,%3,%4]")
                         .arg(geometry.left())
                         .arg(geometry.top())
                         .arg(geometry.width())
                         .arg(geometry.height()));
    }
    return parts.join(QLatin1Char(','));
}

int ZrVideoResolution::GetVideoResolutionId(const QString &resolution, const int userId)
{
    ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction,
                                QStringLiteral("execute procedure sys_videoresolutions_select(?,?)"));
    statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(userId), ZrSqlVariant(resolution.left(s_maximumLength))});
    ZrSqlVariantList row;
    // The row is fetched before the commit, and no row gives 0. The commit is needed because the
    // procedure may have added the layout.
    const int id = statement.fetchRow(row) && !row.isEmpty() ? row[0].asInt32(0) : 0;
    transaction.commitWaiting();
    return id;
}

int ZrVideoResolution::GetCurrentVideoResolutionId(int userId)
{
    return GetVideoResolutionId(GetCurrentVideoResolution(), userId);
}

int ZrVideoResolution::GetCurrentVideoResolutionId()
{
    ZrApplicationImpl *application = ZrApplicationImpl::instance();
    ZrISession *session = application ? application->session() : nullptr;
    return session ? GetCurrentVideoResolutionId(session->userId()) : 0;
}
