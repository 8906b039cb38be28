/*
 * Finds the project a path belongs to, reports whether a project or one of its documents is
 * locked, and stores or removes a project's deletion mark. The path lookup opens its own
 * connection and tries up to three spellings of the folder, while the usage check and the marking
 * use the shared data connection. Marking takes the usage status first and then works in one write
 * transaction, committed only when a choice is stored. The two functions for foreign hosts wrap
 * these calls and turn exceptions into return codes.
 */
#include "ZrProjectUtils.h"

#include "ZrApplication.h"
#include "ZrBaseUtils.h"
#include "ZrCommandWindow.h"
#include "ZrGuardedCall.h"
#include "ZrHostedOwner_p.h"
#include "ZrLockTypes.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrString.h"
#include "ZrUncPaths.h"
#include "ZrWinWidget.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <memory>
#include <optional>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// The lock types of a project (this system's own and the one other programs write) and of one
// of its documents.
constexpr int s_projectLock = LockProject;
constexpr int s_foreignProjectLock = 9;
constexpr int s_documentLock = LockProjectDocument;

// Free functions have no QObject context, so it is passed explicitly; the translations are looked
// up under exactly this context name.
QString tr(const char *text)
{
    return QCoreApplication::translate("ZrProjectUtils", text);
}

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool isUncPath(const QString &path)
{
    // Either separator counts, so a path starting with "//" is a share path just like one starting
    // with two backslashes.
    return path.size() >= 2 && isSeparator(path.at(0)) && isSeparator(path.at(1));
}

// The folder of the path, cut in front of the last "CorvellaCAD" that follows a separator.
QString projectFolder(const QString &path)
{
    // A path that does not exist is no directory for QFileInfo, so its last part is dropped like a
    // file name.
    const QFileInfo info(path);
    QString folder = QDir::toNativeSeparators(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
    // Both searches give -1 when nothing is found, so max takes the rightmost match of either
    // spelling. For "C:\Jobs\P1\CorvellaCAD\Plans\a.dwg", an existing file, the folder is
    // "C:\Jobs\P1\CorvellaCAD\Plans" and the cut leaves "C:\Jobs\P1".
    const int cut = std::max(folder.lastIndexOf(QStringLiteral("\\CorvellaCAD"), -1, Qt::CaseInsensitive),
                             folder.lastIndexOf(QStringLiteral("/CorvellaCAD"), -1, Qt::CaseInsensitive));
    if (cut >= 0)
        folder.truncate(cut);
    return folder;
}

// Compares the whole stored path, ignoring case through upper on both sides, and takes the first
// row found. With onlyNotDeleted, projects marked "A" or "D" are left out; an "F" and a null both
// count as not deleted.
std::optional<int> projectWithPath(const ZrNeoSqlDatabaseConnection &connection,
                                   const ZrNeoSqlTransaction &transaction, const QString &path, bool onlyNotDeleted)
{
    const ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
    statement.executeWaiting(
        onlyNotDeleted ? QStringLiteral("SELECT id FROM pj_project WHERE upper(projectpath) = upper(?) AND "
                                        "(isdeleted='F' OR isdeleted IS null)")
                       : QStringLiteral("SELECT id FROM pj_project WHERE upper(projectpath) = upper(?)"),
        ZrSqlVariantList {ZrSqlVariant(path)});
    ZrSqlVariantList row;
    if (!statement.fetchRow(row))
        return std::nullopt;
    return row.at(0).asInt32(0);
}

ZrSqlDatabase &dataDatabase()
{
    // Throwing here lets the callers work with a reference instead of checking for a missing
    // connection themselves.
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database)
        throw ZrSqlException(QStringLiteral("No data connection"));
    return *database;
}

// The first row of the statement with the values; false when there is none.
bool firstRow(ZrSqlDatabase &database, ZrSqlTransaction &transaction, const QString &sql,
              const ZrSqlVariantList &values, ZrSqlVariantList &row)
{
    // Later rows are not fetched, so this also serves as a plain existence check where the caller
    // ignores the row's values.
    ZrSqlStatement statement(database, transaction);
    statement.executeWaiting(sql, values);
    return statement.fetchRow(row);
}

// The mark that isdeleted holds for a state of the mark dialog: 1 archived, 2 deleted, 0 none.
ZrSqlVariant deletionMark(int state)
{
    // MarkProjectAsDeleted maps the letters back to the same numbers when it reads the current
    // mark, so both places must change together.
    if (state == 1)
        return ZrSqlVariant(QStringLiteral("A"));
    if (state == 2)
        return ZrSqlVariant(QStringLiteral("D"));
    return ZrSqlVariant();
}

} // namespace

// projectId is written only on success; after a false result it still holds the caller's value.
bool GetProjectIdForFileOrDirectoryPath(const QString &path, int &projectId, bool onlyNotDeleted)
{
    if (path.isEmpty())
        return false;
    return ZrGuardedCall(s_logger, "GetProjectIdForFileOrDirectoryPath", false, [&] {
        try {
            QString folder = projectFolder(path);
            const ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
            const ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
            std::optional<int> id = projectWithPath(connection, transaction, folder, onlyNotDeleted);
            // The stored path may be spelled differently from the one given, so a drive path is
            // converted to its share form for a second try. A path that is already a share skips
            // this and goes on to the host step.
            if (!id && !isUncPath(folder)) {
                ZrString unc;
                if (!PathToUNCPath(unc, folder))
                    return false;
                // The share form replaces the folder because the next step exchanges the host name
                // in it.
                folder = unc;
                id = projectWithPath(connection, transaction, folder, onlyNotDeleted);
            }
            if (!id) {
                ZrString byAddress;
                if (!HostNameToIP(byAddress, folder))
                    return false;
                id = projectWithPath(connection, transaction, byAddress, onlyNotDeleted);
            }
            if (!id)
                return false;
            projectId = *id;
            return true;
        } catch (const ZrSqlException &e) {
            // A database error gives the same answer as no match; only the log tells them apart.
            ZR_LOG(s_logger, ZrLogger::Warning, "GetProjectIdForFileOrDirectoryPath",
                   QStringLiteral("Failed to get project id, reason: %1").arg(e.detailedMessage()));
            return false;
        }
    });
}

// The checks run from the strongest answer to the weakest: a project lock that counts returns at
// once, and documents are looked at only when there is none.
ZrProjectUsageStatus GetProjectUsageStatus(int projectId, int userId)
{
    ZrSqlDatabase &database = dataDatabase();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrSqlVariantList row;
    // An id without a project is answered as not in use, so a caller that needs the project to
    // exist must check that itself, as MarkProjectAsDeleted does.
    if (!firstRow(database, transaction, QStringLiteral("select number from pj_project where id=?"),
                  ZrSqlVariantList {ZrSqlVariant(projectId)}, row))
        return ProjectNotInUse;
    {
        ZrSqlStatement locks(database, transaction);
        // The left join keeps a lock whose login row is gone. Its user is then null, read as 0,
        // and so counts as somebody else's lock for any non-zero userId.
        locks.executeWaiting(QStringLiteral("select l.id_user from sys_rowlocks r left join sys_logins l on "
                                            "l.id=r.id_login where r.id_ref=? and r.locktype in (?, ?)"),
                             ZrSqlVariantList {ZrSqlVariant(projectId), ZrSqlVariant(s_projectLock),
                                               ZrSqlVariant(s_foreignProjectLock)});
        while (locks.fetchRow(row)) {
            // With userId 7, a lock held by user 7 is passed over and one held by user 8 gives
            // ProjectInUse; with userId 0 either of them does.
            if (userId == 0 || row.at(0).asInt32(0) != userId)
                return ProjectInUse;
        }
    }
    // There is no user condition here, so a document locked by the asking user also gives
    // ProjectDocumentInUse.
    if (firstRow(database, transaction,
                 QStringLiteral("select * from pj_document d where d.id_project=? and exists(select * from "
                                "sys_rowlocks l where l.locktype=? and l.id_ref=d.id)"),
                 ZrSqlVariantList {ZrSqlVariant(projectId), ZrSqlVariant(s_documentLock)}, row))
        return ProjectDocumentInUse;
    return ProjectNotInUse;
}

int MarkProjectAsDeleted(QWidget *parent, int projectId, int *applyToAll)
{
    // User 0 makes the caller's own project lock count too, and below every status except
    // ProjectNotInUse refuses the marking, a locked document included.
    const ZrProjectUsageStatus usage = GetProjectUsageStatus(projectId, 0);
    ZrSqlDatabase &database = dataDatabase();
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    const ZrSqlVariantList id {ZrSqlVariant(projectId)};
    ZrSqlVariantList row;
    QString title;
    // The title stays empty when the project is missing; that case is reported further down, after
    // the usage check. Otherwise label "12" and name "Bridge" give "12 Bridge".
    if (firstRow(database, transaction, QStringLiteral("select label, projectname from pj_project where id=?"), id, row))
        title = row.at(0).asString() + QLatin1Char(' ') + row.at(1).asString();
    const QString caption = tr("Delete project %1").arg(title);

    if (usage != ProjectNotInUse) {
        ZrInformation(nullptr, QStringLiteral("Corvella Roradi"),
                      tr("Project can not be deleted because it is currently in use."));
        return -1;
    }
    if (!firstRow(database, transaction, QStringLiteral("select isdeleted from pj_project where id=?"), id, row)) {
        ZrInformation(parent, caption,
                      tr("Can not mark project as deleted, a project with the ID %1 does not exist.").arg(projectId));
        return -1;
    }
    const QString mark = row.at(0).asString();
    // Anything other than "D" or "A", such as "F" or null, counts as no mark, and then there is
    // nothing to remove.
    const int current = mark == QLatin1String("D") ? 2 : mark == QLatin1String("A") ? 1 : 0;

    ZrCommandWindow window;
    window.setCaption(caption);
    if (current != 0)
        window.addButton(tr("Remove deletion status"), ZrIcon(),
                         tr("Set the project back to not deleted when it should be visible in the project-list again."),
                         true);
    window.addButton(tr("Delete"), ZrIcon(),
                     tr("Set the project to 'deleted' when it is no longer needed and the administrator should "
                        "permanently delete the project and all associated files."),
                     current != 2);
    window.addButton(tr("Archive"), ZrIcon(),
                     tr("Set the project to 'archived' when it is no longer needed and the administrator should "
                        "permanently delete the project and all associated files."),
                     current != 1);
    window.addStockButton(ZrBaseWindow::sbCancel, QString());
    if (applyToAll)
        window.setOption(tr("Apply the selected option to all other projects"), false);

    // A non-zero value behind applyToAll replaces the dialog: with 2 stored there, this project is
    // marked deleted without the window being executed.
    const bool asked = !applyToAll || *applyToAll == 0;
    const int result = asked ? window.execute(parent, ZrBaseWindow::wpParentCenter) : *applyToAll;
    // Leaves before any update or commit, and an applyToAll value stays 0 even if the option was
    // checked.
    if (result == 0)
        return 0;
    // A window closed without a choice keeps the project as it is.
    if (result == 1 || result == 2 || result == 3) {
        // Result 3 removes the mark and becomes state 0, while 1 and 2 are already the states that
        // deletionMark expects.
        const int state = result == 3 ? 0 : result;
        ZrSqlStatement update(database, transaction);
        update.executeWaiting(QStringLiteral("update pj_project set isdeleted=?, userlastchanged=? where id=?"),
                              ZrSqlVariantList {deletionMark(state), ZrSqlVariant(ZrGetUserId()), ZrSqlVariant(projectId)});
        // The commit comes before the list of recent projects is touched, so a failed commit
        // leaves that list unchanged. A project that gets a mark is taken off the list, one that
        // loses its mark is put on it.
        transaction.commitWaiting();
        if (state == 0)
            AddRecentProject(projectId);
        else
            DeleteRecentData(ZrRecentDataGroup::Project, projectId);
    }
    // A caller that passes the same pointer for a series of projects asks once: choosing 2 with
    // the option checked stores 2, and the next call finds it non-zero.
    if (applyToAll && asked && window.optionChecked())
        *applyToAll = result;
    return result;
}

// No exception may reach a host outside C++: a failed check counts as in use, a failed mark as
// refused, so the host changes nothing.
int GetProjectUsageStatusForeign(int projectId, int userId)
{
    try {
        return GetProjectUsageStatus(projectId, userId);
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "GetProjectUsageStatusForeign",
               QStringLiteral("Failed to get the usage status, reason: %1").arg(QString::fromUtf8(e.what())));
        return ProjectInUse;
    }
}

int MarkProjectAsDeletedForeign(HWND parent, int projectId)
{
    try {
        // The wrapper must outlive the dialog that runs over the host's window. It is released
        // after MarkProjectAsDeleted returns, and also when that throws.
        auto wrapper = std::make_unique<ZrWinWidget>(parent);
        // Without applyToAll the dialog offers no option for other projects, and each call asks.
        return MarkProjectAsDeleted(ZrHostedOwner(*wrapper), projectId, nullptr);
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "MarkProjectAsDeletedForeign",
               QStringLiteral("Failed to mark the project, reason: %1").arg(QString::fromUtf8(e.what())));
        return -1;
    }
}
