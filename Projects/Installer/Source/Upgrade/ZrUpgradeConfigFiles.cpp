/*
 * Carries the workstation ini files of an upgraded installation over to the new setup: demo data
 * becomes test data, and database ports, backend address, find server port and import path are
 * rewritten in place. The new values come from m_settings or the caller, and where a failure is
 * reported it is a warning that asks for a manual change or gives the cause. convertDemoToTest
 * belongs before the methods that write to WorkstationTest.ini, because it does nothing once that
 * file exists.
 */
#include "ZrUpgradeInstallPage.h"

#include "SetupZrSettings.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrDatabaseUsers.h"
#include "ZrIniDocument.h"
#include "ZrSettingsFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <exception>

namespace {

// Joins with "\" below a UNC path and "/" otherwise; no separator after one already there.
QString joined(const QString &base, const QString &name)
{
    // "C:/App" and "Import" give "C:/App/Import", while "\\pc\App" gives "\\pc\App\Import".
    if (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\')))
        return base + name;
    return base + (base.startsWith(QLatin1String("\\\\")) ? QLatin1Char('\\') : QLatin1Char('/'))
        + name;
}

// The port after the host part's first "/", or the whole host part read as a number; 0 when
// it is not one.
int hostPort(const QString &host)
{
    // "pc/3051" and "3051" both give 3051; "pc", an empty host and a service name as in
    // "pc/gds_db" give 0.
    const int slash = host.indexOf(QLatin1Char('/'));
    bool ok = false;
    const int port = (slash < 0 ? host : host.mid(slash + 1)).toInt(&ok, 10);
    return ok ? port : 0;
}

// The host part naming the port: the text after the first "/" replaced, or "/<port>" appended.
QString withPort(const QString &host, int port)
{
    // With port 3055, "pc/3050" becomes "pc/3055" and a plain "pc" becomes "pc/3055" as well.
    const int slash = host.indexOf(QLatin1Char('/'));
    return (slash < 0 ? host + QLatin1Char('/') : host.left(slash + 1)) + QString::number(port);
}

// The directory before "<sep>Demo<sep><file>" of a connection string "...host/port:<dir>...",
// with the separator found before "Demo"; false when the value has another form.
bool demoDirectory(const QString &value, const QString &file, QString &directory, QChar &separator)
{
    // The greedy head takes the last "/" that lets the whole value match.
    const QRegularExpression pattern(QStringLiteral("^.*/\\d+:(.*)([/\\\\])Demo[/\\\\]%1$")
                                         .arg(QRegularExpression::escape(file)));
    // For "pc/3050:C:/App/Data/Demo/Data1.fdb" and the file "Data1.fdb", the directory is
    // "C:/App/Data" and the separator "/". The file name is escaped so that its dot matches only a
    // dot.
    const QRegularExpressionMatch match = pattern.match(value);
    if (!match.hasMatch())
        return false;
    directory = match.captured(1);
    separator = match.captured(2).at(0);
    return true;
}

// A directory of the configuration text as a path of this file system.
QString fileSystemPath(QString path)
{
    // Qt takes "/" on every platform, whereas the ini text may hold either separator.
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Edits raw bytes rather than parsed ini text, so encoding, comments, line ends and other keys
// stay as they are. Both separators are covered for both files: "Demo\Files.fdb" becomes
// "DataTest\Files.fdb". Each replacement adds four bytes, so the result is never shorter than the
// input, which the in-place write in convertDemoToTest relies on.
QByteArray demoToTestBytes(QByteArray bytes)
{
    for (const char *file : {"Data1.fdb", "Files.fdb"}) {
        for (const char *separator : {"\\", "/"}) {
            const QByteArray tail = QByteArray(separator) + file;
            bytes.replace("Demo" + tail, "DataTest" + tail);
        }
    }
    return bytes;
}

} // namespace

// Turns the demo configuration into the test one in three steps: rename the ini file, rename the
// database directory it points to, then change the paths in its text. The paths must be read
// before the text is edited, as they still have to name "Demo" to be recognized.
void ZrUpgradeInstallPage::convertDemoToTest()
{
    const QString demo = joined(m_settings->programPath(), QStringLiteral("WorkstationDemo.ini"));
    const QString test = joined(m_settings->programPath(), QStringLiteral("WorkstationTest.ini"));
    // An existing test configuration is never overwritten, and a second run finds nothing to do.
    if (!QFileInfo::exists(demo) || QFileInfo::exists(test))
        return;
    if (!QFile::rename(demo, test)) {
        asyncError(tr("The demo configuration '%1' could not be renamed to '%2'. Please rename it "
                      "manually.")
                       .arg(demo, test),
                   elWarning);
        return;
    }

    QString documents;
    QString files;
    bool bothFound = false;
    try {
        const ZrIniDocument ini(test);
        const QString *d = ini.value(u"Directories", u"Documents");
        const QString *f = ini.value(u"Directories", u"Files");
        // The values are copied because the pointers belong to ini, which is gone after the try
        // block. Either one missing leaves bothFound false, and the directory is not renamed.
        if (d && f) {
            documents = *d;
            files = *f;
            bothFound = true;
        }
    } catch (const std::exception &e) {
        asyncError(tr("The configuration file '%1' could not be read: %2")
                       .arg(test, QString::fromLocal8Bit(e.what())),
                   elWarning);
    }
    QString documentsDirectory;
    QString filesDirectory;
    QChar documentsSeparator;
    QChar filesSeparator;
    // The directory is renamed only if both databases lie in the same one, compared as plain text.
    // Databases in two places could not be moved by a single rename.
    if (bothFound
        && demoDirectory(documents, QStringLiteral("Data1.fdb"), documentsDirectory,
                         documentsSeparator)
        && demoDirectory(files, QStringLiteral("Files.fdb"), filesDirectory, filesSeparator)
        && documentsDirectory == filesDirectory) {
        const QString from
            = fileSystemPath(documentsDirectory + documentsSeparator + QStringLiteral("Demo"));
        const QString to
            = fileSystemPath(documentsDirectory + documentsSeparator + QStringLiteral("DataTest"));
        // A failed rename asks the user to do it by hand, so the text below is still changed to
        // the new directory name.
        if (!QDir().rename(from, to))
            asyncError(tr("The demo database directory '%1' could not be renamed to '%2'. Please "
                          "rename it manually.")
                           .arg(from, to),
                       elWarning);
    }

    QFile file(test);
    if (!file.open(QIODevice::ReadWrite)) {
        asyncError(
            tr("The configuration file '%1' could not be opened: %2").arg(test, file.errorString()),
            elWarning);
        return;
    }
    const QByteArray before = file.readAll();
    const QByteArray after = demoToTestBytes(before);
    // readAll leaves the position at the end, hence the seek. Nothing needs truncating, since the
    // new text is at least as long as the old. The flush brings buffered write errors out here,
    // where they can still be reported.
    if (after != before && (!file.seek(0) || file.write(after) != after.size() || !file.flush()))
        asyncError(tr("The configuration file '%1' could not be written: %2")
                       .arg(test, file.errorString()),
                   elWarning);
}

// Puts the new server's port into both database paths of one ini file. False is returned only when
// a write failed; a file that cannot be opened gives a warning and true, so the caller sees no
// failure there.
bool ZrUpgradeInstallPage::updatePortsInConfigFile(const QString &file)
{
    const int port = m_settings->firebirdPort();
    ZrCorvellaConfigFile config;
    if (!config.open(file)) {
        asyncError(tr("'%1' can't be opened by this assistent! Please change the database ports "
                      "manually to '%2'. "
                      "And continue this the upgrade by clicking 'continue'.")
                       .arg(file, QString::number(port)),
                   elWarning);
        return true;
    }
    QString documentsPath = config.mainDbPath();
    QString filesPath = config.filesDbPath();
    // The values are put together again below as host, ":" and path, which counts on
    // SplitDatabaseHost leaving just the path in its argument.
    const QString documentsHost = SplitDatabaseHost(documentsPath);
    const QString filesHost = SplitDatabaseHost(filesPath);
    const int documentsPort = hostPort(documentsHost);
    const int filesPort = hostPort(filesHost);
    // With 3050 and 3051 in the file and 3055 as the new port, the user is warned and both entries
    // become 3055.
    if (documentsPort != filesPort)
        asyncError(tr("Your databases in '%1' uses different ports and firebird servers. This "
                      "Assistent sets both to "
                      "the same port '%2' for the new firebird server! Please continue this the "
                      "upgrade by clicking "
                      "'continue'.")
                       .arg(file, QString::number(port)),
                   elWarning);
    // A host without a port counts as 0 here, so "pc" is still rewritten to "pc/3050" even if 3050
    // is the new port.
    if (documentsPort == port && filesPort == port)
        return true;

    const QString directories = QStringLiteral("Directories");
    // Both results are stored before they are tested, so a failed first write does not keep the
    // second from being tried.
    const bool documentsWritten = WriteIniProfileString(
        directories, QStringLiteral("Documents"),
        withPort(documentsHost, port) + QLatin1Char(':') + documentsPath, file);
    const bool filesWritten
        = WriteIniProfileString(directories, QStringLiteral("Files"),
                                withPort(filesHost, port) + QLatin1Char(':') + filesPath, file);
    if (documentsWritten && filesWritten)
        return true;
    asyncError(tr("An error occurred while updating your config file '%1'! Please change the "
                  "database ports manually "
                  "to '%2'. And continue the upgrade by clicking 'continue'.")
                   .arg(file, QString::number(port)),
               elWarning);
    return false;
}

// Moves the ini file to the Backend section. It shows no message itself; the caller learns of a
// failed port or host write from the result.
bool ZrUpgradeInstallPage::updateBackendInConfigFile(const QString &file, int port,
                                                     const QString &host)
{
    // The null key follows the convention of WritePrivateProfileString, where it drops the whole
    // section. The outcome does not enter the return value.
    WriteIniProfileString(QStringLiteral("MobileAgent"), QString(), QString(), file);
    const QString backend = QStringLiteral("Backend");
    const bool portWritten
        = WriteIniProfileString(backend, QStringLiteral("ServerPort"), QString::number(port), file);
    // A null value would remove the key.
    const bool hostWritten = WriteIniProfileString(backend, QStringLiteral("ServerIP"),
                                                   host.isNull() ? QStringLiteral("") : host, file);
    return portWritten && hostWritten;
}

// Brings the find server port in the settings and in the main ini file together, then gives the
// test configuration a port of its own. Only WorkstationTest.ini is written.
void ZrUpgradeInstallPage::updateFindServerPortsInConfigFiles()
{
    const QString workstation = m_settings->workstationIniPath();
    ZrCorvellaConfigFile config;
    if (!config.open(workstation))
        asyncError(tr("'%1' can't be opened by this assistent! Please change the database ports "
                      "manually to '%2'. "
                      "And continue this the upgrade by clicking 'continue'.")
                       .arg(workstation, QString::number(m_settings->firebirdPort())),
                   elWarning);
    bool ok = false;
    int port = config.findServerPort().toInt(&ok, 10);
    if (!ok)
        port = 0;
    // A usable port in the ini file wins and is stored in the settings; a missing or non-numeric
    // one counts as 0 and the settings' port is used.
    if (port == 0)
        port = m_settings->findServerPort();
    else
        m_settings->setFindServerPort(port);
    // With port 5000, findFreePort is handed 5001 as the candidate, and whatever testPort holds
    // afterwards goes into the settings and the test file.
    int testPort = port + 1;
    m_settings->findFreePort(testPort, port);
    m_settings->setFindServerTestPort(testPort);

    const QString test = joined(m_settings->programPath(), QStringLiteral("WorkstationTest.ini"));
    if (!WriteIniProfileString(QStringLiteral("FindEngine"), QStringLiteral("ServerPort"),
                               QString::number(testPort), test))
        asyncError(
            tr("An error occurred while updating your config file '%1'! Please change the "
               "ServerPort of "
               "FindEngine manually to '%2'. And continue the upgrade by clicking 'continue'.")
                .arg(test, QString::number(testPort)),
            elWarning);
}

void ZrUpgradeInstallPage::writeImportPathInConfigFiles()
{
    // With shares, the path is the UNC one, which other computers can resolve too; without them it
    // is the local program folder. Both ini files get the same import path.
    const QString base = m_settings->createShares() ? m_settings->programShareUncPath()
                                                    : m_settings->programPath();
    const QString importPath = joined(base, QStringLiteral("Import"));
    for (const QString &file :
         {m_settings->workstationIniPath(),
          joined(m_settings->programPath(), QStringLiteral("WorkstationTest.ini"))})
        WriteIniProfileString(QStringLiteral("Directories"), QStringLiteral("ImportPath"),
                              importPath, file);
}
