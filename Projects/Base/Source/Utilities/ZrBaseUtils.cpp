/*
 * Collects helpers for start-up checks, password hashes, the files database, recent-item lists,
 * workstation ids and downloads. The files functions each open their own connection from
 * filesSettings, store content compressed under its MD5 sum and pass errors on as
 * std::runtime_error. The recent-item functions all end in one of two stored procedures, called
 * through AddRecentData and DeleteRecentData. Other helpers report failure by their result, such
 * as 0 from GetWorkstationId or an empty path from DownloadFile, so callers must check it.
 */
#include "ZrBaseUtils.h"

#include "ZrBaseInternal.h"
#include "ZrCommandLine.h"
#include "ZrCoreApplication.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrListInterface.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrProcessWindows.h"
#include "ZrSettingsFiles.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrSystemHelpers.h"
#include "ZrSystemInfo.h"
#include "ZrZLib.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHostInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTextCodec>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

bool ZrBaseInternal::hasSwitch(const char *name)
{
    if (ZrCoreApplication *application = ZrCoreApplication::instance()) {
        // Once the application has a command line its answer is final, even when the switch is
        // absent. The process's arguments are parsed only without an application or without its
        // command line.
        if (ZrICommandLine *commandLine = application->commandLine())
            return commandLine->hasParameter(ZrString(QString::fromLatin1(name))) != 0;
    }
    const ZrCommandLine commandLine(QCoreApplication::arguments(), ZrCommandLine::SlashSyntax);
    return commandLine.hasParameter(ZrString(QString::fromLatin1(name))) != 0;
}

QTextCodec *ZrBaseInternal::windows1252()
{
    // The codec belongs to Qt and must not be deleted. The static is initialized on the first
    // call, also when several threads arrive together.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec;
}

namespace {

constexpr unsigned int Utf8CodePage = 65001;

// The files database's settings: the application's environment, else those registered for it.
ZrDatabaseConnectionSettings filesSettings()
{
    if (ZrCoreApplication *application = ZrCoreApplication::instance())
        return ZrDatabaseEnvironment(application->environment(), QString(), QString()).filesConnectionSettings();
    // Without an application object the registered values are used, with UTF8 given as the
    // character set.
    const ZrNeoSqlDatabaseConnectionSettings registered(ZrNeoSqlFilesDatabase);
    return ZrDatabaseConnectionSettings(registered.getHostAndPort(), registered.getDatabase(), registered.getUser(),
                                        registered.getPassword(), QStringLiteral("UTF8"), QString(), QString(),
                                        QString());
}

// Keeps the message but drops the exception's type, so callers of the files functions can catch
// std::runtime_error without knowing the SQL classes. Being noreturn, it lets functions with a
// result end in their catch block without a return.
[[noreturn]] void rethrowAsStandard(const std::exception &exception)
{
    throw std::runtime_error(exception.what());
}

} // namespace

int SessionUserId()
{
    return 0;
}

// Returns false after showing an error when either the ANSI or the OEM code page is UTF-8; one of
// the two is enough. The NOCPCHECK switch skips both the rejection and the message.
bool CheckCodepageCompatibility(int parentWindow)
{
    const bool noCheck = ZrBaseInternal::hasSwitch("NOCPCHECK");
    if ((ZrSystemInfo::ansiCodePage() != Utf8CodePage && ZrSystemInfo::oemCodePage() != Utf8CodePage) || noCheck)
        return true;
    ZrCritical(GetWidgetForWindowId(static_cast<quint32>(parentWindow)), QString(),
               QCoreApplication::translate("QObject", "UTF-8 locals are not supported by Corvella Roradi."), Zr::Ok,
               Zr::Ok);
    return false;
}

bool CheckOperationSystemCompatibility()
{
    try {
        const bool noCheck = ZrBaseInternal::hasSwitch("NOOSCHECK");
        return ZrIsWindows8Point1OrGreater() || noCheck;
    } catch (const std::exception &) {
        // A failed check counts as compatible, so an error here does not keep the program from
        // starting.
        return true;
    }
}

// Returns false for an unsupported system with warnOnly as well: the flag changes only the kind
// and text of the message. Whether to go on is the caller's decision.
bool WarnIfOperationSystemIncompatible(int parentWindow, bool warnOnly)
{
    if (CheckOperationSystemCompatibility())
        return true;
    const QString first = QCoreApplication::translate(
        "QObject", "This operating system version is not officially supported by corvella roradi.");
    const QString second = QCoreApplication::translate("QObject", "You can proceed at your own risk.");
    if (warnOnly)
        ZrWarning(GetWidgetForWindowId(static_cast<quint32>(parentWindow)), QString(), first + second, Zr::Ok, Zr::Ok);
    else
        ZrCritical(GetWidgetForWindowId(static_cast<quint32>(parentWindow)), QString(), first, Zr::Ok, Zr::Ok);
    return false;
}

// Tells whether the password survives the Windows-1252 encoding that ZrHashPassword uses. A
// Cyrillic letter comes back as "?", so the comparison fails; without this test different
// passwords could lead to the same hash. An empty password passes.
bool ZrCanHashPassword(const QString &password)
{
    // A character without a byte would be encoded as "?"; only a round trip shows it.
    QTextCodec *const codec = ZrBaseInternal::windows1252();
    return codec->toUnicode(codec->fromUnicode(password)) == password;
}

// Hashes the user id, the password and a fixed text as Windows-1252 bytes and returns hexadecimal
// digits. The id makes equal passwords of two users give different hashes. Changing the order, the
// fixed text or the encoding changes the hashes, so stored ones would no longer match. A password
// that cannot be encoded gives an empty string, which callers must not take for a hash.
ZrString ZrHashPassword(const ZrString &password, int userId, ZrCryptographicHash::ZrHashAlgorithm algorithm)
{
    if (!ZrCanHashPassword(password))
        return ZrString();
    // The password is filled in last, so percent signs in it are not taken for place markers.
    const QString text = QStringLiteral("%1%2QuillbarnDesks.net").arg(userId).arg(password);
    ZrCryptographicHash hash(algorithm);
    hash.hashBinarySync(ZrBaseInternal::windows1252()->fromUnicode(text));
    return ZrString(QString::fromLatin1(hash.resultAsHex()));
}

void ShowSqlException(QWidget *parent, const ZrSqlException &error)
{
    ZrMessageBox box(parent);
    box.setIcon(QMessageBox::Critical);
    box.setText(QStringLiteral("<h3>%1</h3>").arg(QCoreApplication::translate("QObject", "Unexpected SQL-error")));
    box.setInformativeText(error.detailedMessage());
    // Blocks until the user closes the box.
    box.exec();
}

// Starts a write transaction on the data connection, which the destructor ends according to mode.
// Without a connection it throws before anything is started, and then the destructor does not run.
ZrDataTransaction::ZrDataTransaction(ZrDataTransactionStartMode mode)
    : m_database(GetDatabaseData())
    , m_mode(mode)
{
    if (!m_database)
        throw ZrSqlException(QStringLiteral("No data connection"));
    m_transaction = std::make_unique<ZrSqlTransaction>(*m_database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    m_transaction->startWaiting();
}

// CommitAtEnd commits however the scope is left, also when an exception is passing through. In a
// mode other than the two tested, nothing is done here and the end is left to the ZrSqlTransaction
// member.
ZrDataTransaction::~ZrDataTransaction()
{
    try {
        if (m_mode == CommitAtEnd)
            m_transaction->commitWaiting();
        else if (m_mode == RollbackAtEnd)
            m_transaction->rollBackWaiting();
    } catch (const std::exception &exception) {
        // An exception must not leave a destructor, as it would end the program. A failed commit
        // is therefore visible only in the log.
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrDataTransaction::~ZrDataTransaction",
               QStringLiteral("Could not end the transaction: %1"), QString::fromLocal8Bit(exception.what()));
    }
}

// Stores content once and returns its id. Content whose MD5 sum is already present only raises
// that row's refcounter, and fileName is changed to the stored name. If the same bytes come first
// as a.pdf and then as b.pdf, the second call returns the first id, sets fileName to a.pdf and
// leaves refcounter at 2.
int AddBytesToFilesFdb(const QByteArray &content, QString &fileName)
{
    try {
        ZrSqlDatabase database(filesSettings(), false);
        database.openWaiting();
        // The sum is taken over the uncompressed content, so finding a duplicate does not depend
        // on the compression.
        const QString md5 =
            QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
        const int user = SessionUserId();
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement select(database, transaction);
        select.executeWaiting(QStringLiteral("select id, filename from files where md5sum = ?;"),
                              ZrSqlVariantList {ZrSqlVariant(md5)});
        ZrSqlVariantList row;
        if (select.fetchRow(row)) {
            const int id = row.at(0).asInt32(0);
            const QString storedName = row.at(1).asString();
            ZrSqlStatement update(database, transaction);
            update.executeWaiting(
                QStringLiteral("update files set refcounter = refcounter + 1, userlastchanged = ? where id = ?;"),
                ZrSqlVariantList {ZrSqlVariant(user), ZrSqlVariant(id)});
            transaction.commitWaiting();
            // Assigned only after the commit, so a failure leaves the caller's name as it was.
            fileName = storedName;
            return id;
        }
        // The id is fetched before the insert because the function must return it.
        const int id = database.genId(QStringLiteral("files_gen"), 1);
        ZrSqlStatement insert(database, transaction);
        insert.executeWaiting(
            QStringLiteral("insert into files (id, filename, content, usercreated, userlastchanged, refcounter, "
                           "md5sum) values(?, ?, ?, ?, ?, ?, ?);"),
            ZrSqlVariantList {ZrSqlVariant(id), ZrSqlVariant(fileName), ZrSqlVariant(ZrZLib::compress(content)),
                              ZrSqlVariant(user), ZrSqlVariant(user), ZrSqlVariant(1), ZrSqlVariant(md5)});
        transaction.commitWaiting();
        return id;
    } catch (const std::exception &exception) {
        rethrowAsStandard(exception);
    }
}

int AddFileToFilesFdb(QFile &file)
{
    // The caller must have opened the file for reading; reading starts at its current position.
    const QByteArray content = file.readAll();
    // A local copy takes the name that AddBytesToFilesFdb may write back, so the caller does not
    // learn of a different stored name.
    QString name = QFileInfo(file.fileName()).fileName();
    return AddBytesToFilesFdb(content, name);
}

// Counterpart of AddBytesToFilesFdb: returns 1 with the uncompressed content and the stored name,
// or 0 with both outputs untouched when the id is unknown. Database errors arrive as
// std::runtime_error.
int GetFileFromFilesFdb(int id, QByteArray &content, QString &fileName)
{
    try {
        ZrSqlDatabase database(filesSettings(), false);
        database.openWaiting();
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement select(database, transaction);
        select.executeWaiting(QStringLiteral("select filename, content from files where id = ?;"),
                              ZrSqlVariantList {ZrSqlVariant(id)});
        ZrSqlVariantList row;
        if (!select.fetchRow(row))
            return 0;
        content = ZrZLib::uncompress(row.at(1).asData());
        fileName = row.at(0).asString();
        return 1;
    } catch (const std::exception &exception) {
        rethrowAsStandard(exception);
    }
}

// Leaves the bookkeeping to the procedure recent_data_add. Parameters go by position: user, group,
// id, extra. The group is passed as its number, so the values of ZrRecentDataGroup are part of the
// contract with the database and must not be renumbered.
void AddRecentData(ZrRecentDataGroup group, int id, int extra)
{
    static const QString sql = QStringLiteral("execute procedure recent_data_add(?,?,?,?)");
    const ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
    const ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    const ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, sql);
    statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(SessionUserId()), ZrSqlVariant(static_cast<int>(group)),
                                               ZrSqlVariant(id), ZrSqlVariant(extra)});
    transaction.commitWaiting();
}

// Like the four functions below it, fixes the group and passes 0 as extra.
void AddRecentProtocol(int id)
{
    AddRecentData(ZrRecentDataGroup::Protocol, id, 0);
}

void AddRecentEvent(int id)
{
    AddRecentData(ZrRecentDataGroup::Event, id, 0);
}

void AddRecentTodo(int id)
{
    AddRecentData(ZrRecentDataGroup::Todo, id, 0);
}

void AddRecentProject(int id)
{
    AddRecentData(ZrRecentDataGroup::Project, id, 0);
}

void AddRecentAddress(int id)
{
    AddRecentData(ZrRecentDataGroup::Address, id, 0);
}

// Unlike AddRecentData this passes no user id: the procedure is given only the group and the id.
void DeleteRecentData(ZrRecentDataGroup group, int id)
{
    static const QString sql = QStringLiteral("execute procedure recent_data_delete(?,?)");
    const ZrNeoSqlDatabaseConnection connection(ZrNeoSqlDataDatabase);
    const ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    const ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction, sql);
    statement.executeWaiting(ZrSqlVariantList {ZrSqlVariant(static_cast<int>(group)), ZrSqlVariant(id)});
    transaction.commitWaiting();
}

void DeleteRecentProtocol(int id)
{
    DeleteRecentData(ZrRecentDataGroup::Protocol, id);
}

void DeleteRecentEvent(int id)
{
    DeleteRecentData(ZrRecentDataGroup::Event, id);
}

void DeleteRecentTodo(int id)
{
    DeleteRecentData(ZrRecentDataGroup::Todo, id);
}

void DeleteRecentProject(int id)
{
    DeleteRecentData(ZrRecentDataGroup::Project, id);
}

void DeleteRecentAddress(int id)
{
    DeleteRecentData(ZrRecentDataGroup::Address, id);
}

// Finds this computer's row by its host id, or adds one, and returns the row's id. Opening the
// database happens outside the try block, so a failure there reaches the caller, while later
// errors are logged and give 0.
int GetWorkstationId(ZrSqlDatabase &database)
{
    if (!database.isOpen())
        database.openWaiting();
    try {
        const QString hostId = GetHostId(true);
        ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(database, transaction);
        // Both sides are put in upper case, so a host id stored in other letter case still
        // matches.
        statement.executeWaiting(QStringLiteral("SELECT id FROM sys_workstations WHERE upper(hostid) = upper(?)"),
                                 ZrSqlVariantList {ZrSqlVariant(hostId)});
        ZrSqlVariantList row;
        // An id of 0 means failure to the caller, so a row with that id is treated as not found.
        if (statement.fetchRow(row) && row.at(0).asInt32(0) != 0) {
            const int id = row.at(0).asInt32(0);
            transaction.commitWaiting();
            return id;
        }
        ZrSqlStatement generator(database, transaction);
        // rdb$database is Firebird's system table with a single row, so the query yields exactly
        // one new generator value.
        generator.executeWaiting(QStringLiteral("select gen_id(sys_workstations_gen, 1) from rdb$database"));
        int id = 0;
        if (generator.fetchRow(row))
            id = row.at(0).asInt32(0);
        if (id != 0) {
            ZrSqlStatement insert(database, transaction);
            insert.executeWaiting(QStringLiteral("INSERT into sys_workstations(id, name, hostid) VALUES(?, ?, ?)"),
                                  ZrSqlVariantList {ZrSqlVariant(id), ZrSqlVariant(QHostInfo::localHostName()),
                                                    ZrSqlVariant(hostId)});
        }
        transaction.commitWaiting();
        return id;
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "GetWorkstationId", QStringLiteral("Failed: %1"),
               QString::fromLocal8Bit(exception.what()));
        return 0;
    }
}

// A null list gives an empty set, and null items are skipped. Duplicates collapse: 4, 4, 7 becomes
// the set of 4 and 7.
QSet<int> ZrIntListInterfaceToSet(ZrIntListInterface *list)
{
    QSet<int> result;
    if (!list)
        return result;
    for (int i = 0; i < list->count(); ++i) {
        if (const int *value = list->at(i))
            result.insert(*value);
    }
    return result;
}

// With swap, "Berg", "Anna" and an empty third part give "Anna Berg". Unlike BuildAddressCaption
// it does not trim, so a part made of blanks is kept.
QString AddressBuildName(const QString &first, const QString &second, const QString &third, bool swap)
{
    const QStringList parts = swap ? QStringList {second, first, third} : QStringList {first, second, third};
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept.append(part);
    }
    return kept.join(QLatin1Char(' '));
}

// Downloads url to target and returns the path written, or an empty string when the user cancels
// or anything fails. A folder as target opens a save dialog; another target is used without
// asking. The call waits for the end of the transfer.
QString DownloadFile(const QUrl &url, const QString &target, QWidget *parent)
{
    QString path = target;
    if (QFileInfo(target).isDir())
        path = QFileDialog::getSaveFileName(parent, QCoreApplication::translate("ZrBase.DownloadFile", "Save File"),
                                            target,
                                            QCoreApplication::translate("ZrBase.DownloadFile", "All files (*.*)"));
    if (path.isEmpty())
        return QString();

    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // download leaves an existing file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();

    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    // Redirects are followed, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QPointer<QNetworkReply> reply = manager.get(request);
    QEventLoop loop;
    // Writing each block as it arrives keeps a large download from piling up in memory.
    QObject::connect(reply, &QNetworkReply::readyRead, [&file, &reply] { file.write(reply->readAll()); });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // If the reply has already finished, its signal will not come again and the loop would wait
    // forever. User input is held back meanwhile, so the user cannot start other actions during
    // the wait.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Schemes other than HTTP, such as file, carry no status code, and toInt then gives 0, which
    // is accepted.
    const bool ok = reply->error() == QNetworkReply::NoError && (status == 0 || (status >= 200 && status < 300));
    if (ok)
        file.write(reply->readAll());
    // Deletion waits for the event loop, so errorString can still be read below.
    reply->deleteLater();
    if (!ok) {
        // User name and password are removed from the address before it is logged.
        ZR_LOG(s_logger, ZrLogger::Warning, "DownloadFile", QStringLiteral("Download of %1 failed: %2"),
               url.toString(QUrl::RemoveUserInfo), reply->errorString());
        file.cancelWriting();
        return QString();
    }
    // A write error during the transfer also makes commit fail, so the results of the single
    // writes need no check.
    if (!file.commit())
        return QString();
    return path;
}
