/*
 * Makes a Firebird folder usable by the server: links and copies Debian's server files into it,
 * then creates the security database that firebird.conf points to if that file is missing.
 * Failures travel as text, an empty string meaning success, and each step returns its message at
 * once, so later steps can count on earlier ones. The database comes last because isql-fb then
 * runs on the completed folder, with its lock folder already there. Things that exist are skipped,
 * so a run can be repeated on a partly completed folder.
 */
#include "ZrFirebirdFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Doubles each single quote so that the text cannot end the literal early: it's becomes 'it''s'.
// Paths and the password both pass through here.
QString sqlLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

// The SecurityDatabase that firebird.conf sets, relative names below the folder; the server's
// default place when no line sets it.
QString securityDatabase(const QString &folder)
{
    // A firebird.conf that cannot be opened leaves the path empty and so leads to the default
    // place.
    QFile conf(folder + QStringLiteral("/firebird.conf"));
    QString path;
    if (conf.open(QIODevice::ReadOnly)) {
        for (const QByteArray &raw : conf.readAll().split('\n')) {
            const QString line = QString::fromLatin1(raw).trimmed();
            if (line.startsWith(QLatin1Char('#')))
                continue;
            const int equals = line.indexOf(QLatin1Char('='));
            // The loop goes on after a match, so the last line that sets the name wins.
            if (equals > 0 && line.left(equals).trimmed().compare(QLatin1String("SecurityDatabase"), Qt::CaseInsensitive) == 0)
                path = line.mid(equals + 1).trimmed();
        }
    }
    // $(this) is the folder of firebird.conf itself.
    path.replace(QStringLiteral("$(this)"), folder);
    path.replace(QStringLiteral("$(dir_secDb)"), folder);
    path.replace(QStringLiteral("$(root)"), folder);
    if (path.isEmpty())
        return folder + QStringLiteral("/security3.fdb");
    // With the folder /opt/x, "$(this)/a.fdb" is already absolute here and stays /opt/x/a.fdb,
    // while "a.fdb" gets the folder in front and gives the same.
    return QDir::isRelativePath(path) ? folder + QLatin1Char('/') + path : path;
}

// Runs isql-fb embedded on the folder's configuration; the script comes on standard input.
QString runIsql(const QString &folder, const QStringList &arguments, const QString &script)
{
    const QString isql = QStandardPaths::findExecutable(QStringLiteral("isql-fb"));
    if (isql.isEmpty())
        return QStringLiteral("isql-fb was not found");
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // FIREBIRD makes the client library read its configuration from this folder instead of the
    // system's, so securityDatabase() and isql-fb go by the same firebird.conf.
    environment.insert(QStringLiteral("FIREBIRD"), folder);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), folder + QStringLiteral("/lock"));
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    // An inherited password must not reach isql-fb; the embedded connection works with the user
    // name alone.
    environment.remove(QStringLiteral("ISC_PASSWORD"));
    process.setProcessEnvironment(environment);
    // Error output joins standard output, so the readAll() below has the whole message for the
    // caller.
    process.setProcessChannelMode(QProcess::MergedChannels);
    // With -b isql-fb stops at the first failing statement and exits with an error code, which the
    // check at the end relies on.
    process.start(isql, QStringList{QStringLiteral("-q"), QStringLiteral("-b")} + arguments);
    if (!process.waitForStarted(30000))
        return QStringLiteral("isql-fb did not start");
    process.write(script.toUtf8());
    // The end of input is what lets isql-fb finish; without it the process would wait for more
    // until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        // Waits until the killed process is really gone, since a QProcess must not be destroyed
        // while it runs.
        process.waitForFinished();
        return QStringLiteral("isql-fb did not finish");
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("isql-fb failed: %1").arg(QString::fromLocal8Bit(process.readAll()).trimmed());
    return QString();
}

// Three isql-fb runs build on each other: create the file, load the server's security.sql into it,
// set SYSDBA's password. Each starts only if the one before returned no error.
QString makeSecurityDatabase(const QString &folder, const QString &path, const QString &password)
{
    QString sql;
    QDirIterator it(QStringLiteral("/usr/share/firebird"), {QStringLiteral("security.sql")}, QDir::Files,
                    QDirIterator::Subdirectories);
    if (it.hasNext())
        sql = it.next();
    if (sql.isEmpty())
        return QStringLiteral("security.sql of the server was not found");
    QString error = runIsql(folder, {}, QStringLiteral("CREATE DATABASE %1 USER 'SYSDBA';\n").arg(sqlLiteral(path)));
    if (error.isEmpty())
        error = runIsql(folder, {QStringLiteral("-i"), sql, path}, QString());
    // The password goes in the script on standard input rather than as an argument, so it does not
    // show in the process list.
    if (error.isEmpty())
        error = runIsql(folder, {path},
                        QStringLiteral("CREATE OR ALTER USER SYSDBA PASSWORD %1 USING PLUGIN Srp;\nCOMMIT;\n")
                            .arg(sqlLiteral(password)));
    if (!error.isEmpty())
        QFile::remove(path); // half made: the next run starts again
    return error;
}

bool linkOnce(const QString &target, const QString &link)
{
    // exists() follows links and is false for one whose target is missing, so isSymLink() is asked
    // too; QFile::link would fail on a name already taken.
    const QFileInfo existing(link);
    return existing.exists() || existing.isSymLink() || QFile::link(target, link);
}

} // namespace

namespace ZrFirebirdFolder {

QString serverFilesFolder()
{
    QStringList candidates;
    for (const QFileInfo &lib : QDir(QStringLiteral("/usr/lib")).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        candidates.append(lib.filePath() + QStringLiteral("/firebird/3.0"));
    candidates.append(QStringLiteral("/usr/lib/firebird/3.0"));
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate + QStringLiteral("/firebird.msg")))
            return candidate;
    }
    return QString();
}

QString completeFirebirdFolder(const QString &folder, const QString &sysdbaPassword)
{
    if (!QFileInfo::exists(folder + QStringLiteral("/firebird.conf")))
        return QString();
    const QString home = serverFilesFolder();
    if (home.isEmpty())
        return QStringLiteral("the Firebird server is not installed");
    for (const char *name : {"plugins", "UDF", "firebird.msg", "plugins.conf"}) {
        if (!linkOnce(home + QLatin1Char('/') + QLatin1String(name), folder + QLatin1Char('/') + QLatin1String(name)))
            return QStringLiteral("cannot link %1").arg(QLatin1String(name));
    }
    // The character-set module is not found through a link: it is copied.
    const QString intl = folder + QStringLiteral("/intl");
    if (!QDir().mkpath(intl) || !QDir().mkpath(folder + QStringLiteral("/lock")))
        return QStringLiteral("cannot create the folders intl and lock");
    if (!QFileInfo::exists(intl + QStringLiteral("/libfbintl.so"))
        && !QFile::copy(home + QStringLiteral("/intl/libfbintl.so"), intl + QStringLiteral("/libfbintl.so")))
        return QStringLiteral("cannot copy the character sets");
    if (!linkOnce(home + QStringLiteral("/intl/fbintl.conf"), intl + QStringLiteral("/fbintl.conf")))
        return QStringLiteral("cannot link fbintl.conf");
    // Opening for writing creates the empty file; an existing one is never opened and keeps its
    // content.
    QFile databases(folder + QStringLiteral("/databases.conf"));
    if (!databases.exists() && !databases.open(QIODevice::WriteOnly))
        return QStringLiteral("cannot create databases.conf");
    databases.close();

    const QString security = securityDatabase(folder);
    // An existing security database keeps its users, and the password given is then not used.
    if (QFileInfo::exists(security))
        return QString();
    return makeSecurityDatabase(folder, security, sysdbaPassword);
}

bool needsSecurityDatabase(const QString &folder)
{
    return QFileInfo::exists(folder + QStringLiteral("/firebird.conf")) && !QFileInfo::exists(securityDatabase(folder));
}

} // namespace ZrFirebirdFolder
