/*
 * Counts the attachments to a Firebird database, holds a caller back until the database is nearly
 * free, and takes apart the database paths found in configuration files. The waiting loop makes a
 * new count, and so a new connection, in each round, and none is open while a box waits for an
 * answer. The configuration reader fetches each value as text and lets the host splitter cut the
 * server off in place. Nothing is kept between calls.
 */
#include "ZrDatabaseUsers.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrGuiThread.h"
#include "ZrIBPPUtils.h"
#include "ZrIniFile.h"
#include "ZrMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstring>
#include <string>
#include <vector>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ZrDatabaseUsers", text);
}

// The lambda writes to a local by reference, which works because the call returns only after the
// lambda has run in the GUI thread.
int critical(QWidget *parent, const QString &text, Zr::MessageBoxButtons buttons)
{
    int answer = Zr::NoButton;
    runInGuiThreadAndWait([&] { answer = ZrCritical(parent, tr("Error"), text, buttons); });
    return answer;
}

// Takes whichever separator comes last, so mixed paths work: "C:\a/b" gives 4. Without a separator
// the result is -1.
int lastSeparator(const QString &path)
{
    return std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
}

QString readValue(ZrIIniFile *ini, const char *key)
{
    char buffer[512];
    std::memset(buffer, 0, sizeof buffer);
    ini->getValue("Directories", key, buffer, sizeof buffer);
    // Keeps fromLatin1 inside the buffer even if the value fills it; at most 511 characters come
    // back.
    buffer[sizeof buffer - 1] = '\0';
    return QString::fromLatin1(buffer);
}

} // namespace

int CountDatabaseUsers(const ZrDatabaseConnectionSettings &settings)
{
    ZrDatabaseConnectionSettings s(settings);
    const QString database = s.database();
    const QString user = s.user();
    const QString password = s.password();
    const QString characterSet = s.characterSet();
    IBPP::Database connection =
        ZrIBPPUtils::DatabaseFactory(s.hostAndPort(), database, user, password, QString(), characterSet, QString());
    try {
        connection->Connect();
        int count = 0;
        if (connection->Connected()) {
            std::vector<std::string> users;
            connection->Users(users);
            count = int(users.size());
            connection->Disconnect();
        }
        return count;
    } catch (const IBPP::Exception &) {
        // Connect() itself may have thrown, so there may be nothing to close. The bare throw below
        // passes on the original exception with its own type.
        if (connection->Connected())
            connection->Disconnect();
        throw;
    }
}

bool WaitUntilDatabaseUnused(QWidget *parent, const ZrDatabaseConnectionSettings &settings)
{
    for (;;) {
        int count = 0;
        try {
            count = CountDatabaseUsers(settings);
        } catch (const IBPP::Exception &exception) {
            ZrDatabaseConnectionSettings s(settings);
            const QString text = tr("Failed to connected to database '%1'!\n\nException-Message: %2")
                                     .arg(s.ipPortAndDatabase(), QString::fromLatin1(exception.what()));
            if (critical(parent, text, Zr::Retry | Zr::Abort) == Zr::Abort)
                return false;
            continue;
        }
        // The count includes the connection that did the counting, so one other attachment is
        // tolerated; a count of 3 brings up the box.
        if (count <= 2)
            return true;
        if (critical(parent, tr("There are user(s) connected to the database. Please close all applications and click Retry."),
                     Zr::Retry | Zr::Abort) == Zr::Abort)
            return false;
    }
}

QString SplitDatabaseHost(QString &location)
{
    const int colon = location.indexOf(QLatin1Char(':'));
    // Covers no colon (-1), a leading colon (0) and a drive letter (1). "srv:C:\x.fdb" has its
    // colon at 3 and splits into "srv" and "C:\x.fdb"; the later colon is left alone.
    if (colon < 2)
        return QStringLiteral("127.0.0.1");
    const QString server = location.left(colon);
    location = location.mid(colon + 1);
    return server;
}

QString DatabaseDirectoryFromFile(const QString &file)
{
    if (!file.endsWith(QLatin1String(".fdb"), Qt::CaseInsensitive))
        return QString();
    const int separator = lastSeparator(file);
    if (separator < 2)
        return QString();
    QString directory = file.left(separator);
    for (const QLatin1String folder : {QLatin1String("Data"), QLatin1String("DataTest")}) {
        // The folder name plus the separator before it, which must match too: "C:\App\Data"
        // becomes "C:\App", but "C:\MyData" stays. The size test below keeps the index from going
        // negative.
        const int length = folder.size() + 1;
        if (directory.size() >= length && directory.endsWith(folder, Qt::CaseInsensitive) &&
            (directory[directory.size() - length] == QLatin1Char('\\') ||
             directory[directory.size() - length] == QLatin1Char('/'))) {
            directory.chop(length);
            // Only one level is removed: "C:\DataTest\Data" gives "C:\DataTest".
            break;
        }
    }
    return directory;
}

bool ReadWorkstationDirectories(QWidget *parent, const QString &file, QString &documentsServer,
                                QString &documentsPath, QString &filesServer, QString &filesPath)
{
    ZrSmartPtr<ZrIIniFile> ini = ZrIniFileCreate();
    if (!ini || !ini->open(QFile::encodeName(file).constData())) {
        critical(parent, tr("Could not load the configuration file %1.").arg(file), Zr::Ok);
        return false;
    }
    documentsPath = readValue(ini.get(), "Documents");
    // Shortens documentsPath in place, so the value must be read first. A value of just "srv:"
    // leaves an empty path and makes the result false.
    documentsServer = SplitDatabaseHost(documentsPath);
    filesPath = readValue(ini.get(), "Files");
    filesServer = SplitDatabaseHost(filesPath);
    ini->close();
    return !documentsPath.isEmpty();
}
