#pragma once

// Helpers of the script updater's tests: an event loop, scripts and stand-in tools written
// into temporary folders, and a database of the fixture's Firebird server.

#include "ZrConcurrentSqlScriptUpdater.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrTestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace ZrScriptTest {

// Every test that waits for a process needs an event loop.
class ApplicationTest : public ::testing::Test
{
protected:
    int m_argc = 1;
    char m_name[16] = "scripttests";
    char *m_argv[2] = {m_name, nullptr};
    QCoreApplication m_application{m_argc, m_argv};
};

inline bool writeFile(const QString &path, const QByteArray &content,
                      QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(content) == content.size();
    file.close();
    return written && file.setPermissions(permissions);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A shell script of mode 0700 standing in for the tool.
inline bool writeTool(const QString &path, const QByteArray &body)
{
    return writeFile(path, "#!/bin/sh\n" + body,
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Starts the updater and runs the event loop until it ends its run or reports an error, or a
// minute passed; then a little longer, so that anything that should not follow has its chance.
inline void runUpdater(ZrConcurrentSqlScriptUpdater &updater, const QList<ZrSqlScriptFile> &scripts,
                       int settleMs = 300)
{
    QEventLoop loop;
    bool reported = false;
    const auto stop = [&loop, &reported] {
        reported = true;
        loop.quit();
    };
    QObject::connect(&updater, &ZrConcurrentSqlScriptUpdater::finishedUpdating, &loop, stop);
    QObject::connect(&updater, &ZrConcurrentSqlScriptUpdater::errored, &loop, stop);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    updater.start(scripts);
    if (!reported)
        loop.exec();
    QEventLoop settle;
    QTimer::singleShot(settleMs, &settle, &QEventLoop::quit);
    settle.exec();
}

// Every signal of an updater in the order of emission, as short texts.
class SignalLog : public QObject
{
public:
    explicit SignalLog(ZrConcurrentSqlScriptUpdater &updater)
    {
        using U = ZrConcurrentSqlScriptUpdater;
        connect(&updater, &U::startedUpdating, this, [this] { entries << QStringLiteral("startedUpdating"); });
        connect(&updater, &U::stoppedUpdating, this, [this] { entries << QStringLiteral("stoppedUpdating"); });
        connect(&updater, &U::finishedUpdating, this, [this] { entries << QStringLiteral("finishedUpdating"); });
        connect(&updater, &U::finishedUpdatingSuccessfully, this,
                [this] { entries << QStringLiteral("successfully"); });
        connect(&updater, &U::finishedUpdatingWithErrors, this, [this] { entries << QStringLiteral("withErrors"); });
        connect(&updater, &U::foundRequiredScripts, this,
                [this](int amount) { entries << QStringLiteral("found %1").arg(amount); });
        connect(&updater, &U::startedExecutingScript, this,
                [this](const ZrVersion &version) { entries << QStringLiteral("started ") + version.readable(); });
        connect(&updater, &U::finishedExecutingScript, this,
                [this](const ZrVersion &version) { entries << QStringLiteral("finished ") + version.readable(); });
        connect(&updater, &U::errored, this, [this](const QString &message) {
            entries << QStringLiteral("errored");
            messages << message;
        });
    }

    QStringList entries;
    QStringList messages;
};

// A fresh database with the test schema on the fixture's server.
class ServerDatabase
{
public:
    ServerDatabase()
    {
        ZrTest::useFirebirdTestConfiguration();
        if (!ZrTest::firebirdServer(m_server, &m_error))
            return;
        m_path = m_folder.filePath(QStringLiteral("scripts.fdb"));
        if (!ZrTest::createTestDatabase(m_path, &m_server, &m_error))
            m_path.clear();
    }

    bool isValid() const { return !m_path.isEmpty(); }
    const QString &error() const { return m_error; }
    const ZrTest::FirebirdServer &server() const { return m_server; }

    ZrDatabaseConnectionSettings settings(const QString &characterSet = QStringLiteral("UTF8")) const
    {
        return ZrDatabaseConnectionSettings(m_server.hostAndPort(), m_path, m_server.user, m_server.password,
                                            characterSet, QString(), QString(), QString());
    }

    // The rows of a query as isql-fb prints them without headings, one trimmed line each.
    QStringList query(const QString &select) const
    {
        const QString input = QStringLiteral("SET HEADING OFF;\nCONNECT %1 USER %2 PASSWORD %3;\n%4;\n")
                                  .arg(ZrTest::sqlLiteral(m_server.connectionString(m_path)),
                                       ZrTest::sqlLiteral(m_server.user), ZrTest::sqlLiteral(m_server.password),
                                       select);
        QProcess process;
        process.start(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8")});
        process.write(input.toUtf8());
        process.closeWriteChannel();
        process.waitForFinished(60000);
        QStringList rows;
        const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
        for (const QString &line : lines) {
            const QString row = line.simplified();
            if (!row.isEmpty())
                rows << row;
        }
        return rows;
    }

    QStringList versions() const
    {
        return query(QStringLiteral("SELECT vermajor || '.' || verminor || '.' || verbuild FROM db_version "
                                    "ORDER BY vermajor, verminor, verbuild"));
    }

private:
    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    QString m_path;
    QString m_error;
};

} // namespace ZrScriptTest
