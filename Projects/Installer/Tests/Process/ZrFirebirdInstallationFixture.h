/*
 * Gives tests a throwaway Firebird installation and a way to run command line tools.
 * registerAndStart() writes the port into firebird.conf, completes the folder, then registers and
 * starts the service; query() then asks the server through isql-fb. The instance names collected
 * on the way tell the destructor what to remove. runTool() carries all calls to outside programs
 * and blocks until they end.
 */
#pragma once

#include "ZrFirebirdFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTcpServer>
#include <QThread>

namespace ZrProcessTest {

// An exitCode of -1 means the program did not start, crashed or was killed after the time limit.
struct ToolResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolResult runTool(const QString &program, const QStringList &arguments,
                          const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment(),
                          const QByteArray &input = QByteArray())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForStarted(30000))
        return result;
    process.write(input);
    // Closing the channel gives the tool end of input; one that reads its statements from there
    // would otherwise keep waiting.
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        process.kill();
    // Collects the process after a kill, so that exitStatus() reports the crash exit and the
    // result becomes -1.
    process.waitForFinished();
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}

inline quint16 freeLoopbackPort()
{
    // Port 0 lets the system choose a free one. The listener closes on return, which leaves the
    // port for the server to bind; 0 is returned if listening failed.
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// An installation's Firebird folder as the setup data brings it: firebird.conf on a free
// loopback port of its own and the service tool linked in. Whatever was registered under the
// instance names given to registered() is stopped and removed when the fixture goes, also
// after a failed test. Runs in the platform sandbox of the caller (ZR_PLATFORM_ROOT).
class FirebirdInstallation
{
public:
    explicit FirebirdInstallation(const QString &folder, bool withConf = true)
        : m_folder(folder)
        , m_port(freeLoopbackPort())
    {
        QDir().mkpath(folder);
        // The link sits in the folder under the name tool() returns, so the service tool is always
        // called by its path inside this installation.
        QFile::link(QString::fromUtf8(ZR_INSTSVC), tool());
        if (withConf) {
            QFile conf(folder + QStringLiteral("/firebird.conf"));
            if (conf.open(QIODevice::WriteOnly))
                conf.write(QStringLiteral("#RemoteServicePort = 3050\nRemoteBindAddress = 127.0.0.1\n"
                                          "SecurityDatabase = %1/security3.fdb\nServerMode = Super\n"
                                          "DatabaseAccess = Full\nUdfAccess = None\n#WireCrypt = Required\n")
                               .arg(folder)
                               .toLocal8Bit());
        }
    }
    ~FirebirdInstallation()
    {
        for (const QString &name : m_instances)
            runTool(tool(), {QStringLiteral("r"), QStringLiteral("-n"), name});
    }
    // A copy would hold the same instance names and remove them a second time.
    FirebirdInstallation(const FirebirdInstallation &) = delete;
    FirebirdInstallation &operator=(const FirebirdInstallation &) = delete;

    static bool available()
    {
        // Needs the server files, the isql-fb client and the server binary; tests skip themselves
        // if one is absent.
        return !ZrFirebirdFolder::serverFilesFolder().isEmpty()
               && !QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty()
               && QFile::exists(QStringLiteral("/usr/sbin/firebird"));
    }

    const QString &folder() const { return m_folder; }
    quint16 port() const { return m_port; }
    QString tool() const { return m_folder + QStringLiteral("/instsvc"); }
    // The instance is removed in teardown.
    void registered(const QString &instance) { m_instances.append(instance); }

    // Registers and starts the server the way the installer does, without the installer.
    bool registerAndStart(const QString &instance, const QString &password)
    {
        // Noted before any step can fail, so a half finished registration is cleaned up as well.
        registered(instance);
        QFile conf(m_folder + QStringLiteral("/firebird.conf"));
        if (!conf.open(QIODevice::ReadWrite))
            return false;
        // Swaps the commented default for an active line, for example "RemoteServicePort = 40123".
        // Text without that exact comment stays unchanged.
        const QByteArray text = conf.readAll().replace("#RemoteServicePort = 3050",
                                                        "RemoteServicePort = " + QByteArray::number(m_port));
        // Reading left the position at the end; shrinking the file to 0 also moves it back to the
        // start for the write.
        conf.resize(0);
        conf.write(text);
        conf.close();
        if (!ZrFirebirdFolder::completeFirebirdFolder(m_folder, password).isEmpty())
            return false;
        // The start is attempted only if the registration returned 0.
        return runTool(tool(), {QStringLiteral("i"), QStringLiteral("-g"), QStringLiteral("-n"), instance}).exitCode == 0
               && runTool(tool(), {QStringLiteral("start"), QStringLiteral("-n"), instance}).exitCode == 0;
    }

    // One query as SYSDBA over the network on the given port, retried while the server comes up.
    ToolResult query(quint16 port, const QString &password, int waitMs = 20000) const
    {
        // The client gets its Firebird root, lock folder and login from the environment, apart
        // from any system-wide setup.
        QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
        client.insert(QStringLiteral("FIREBIRD"), m_folder);
        client.insert(QStringLiteral("FIREBIRD_LOCK"), m_folder + QStringLiteral("/client-lock"));
        client.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        client.insert(QStringLiteral("ISC_PASSWORD"), password);
        QDir().mkpath(m_folder + QStringLiteral("/client-lock"));
        QElapsedTimer elapsed;
        elapsed.start();
        ToolResult result;
        // The first attempt runs whatever waitMs is. The limit only decides whether another one
        // begins and does not cut a running one short.
        do {
            // With -b isql stops at the first error and returns a non-zero code, which drives the
            // retry. The server joins 'zr-' and 'answer' itself, so an echoed statement cannot
            // pass for the result.
            result = runTool(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                             {QStringLiteral("-q"), QStringLiteral("-b"),
                              QStringLiteral("inet://127.0.0.1:%1/%2/security3.fdb").arg(port).arg(m_folder)},
                             client, "SELECT 'zr-' || 'answer' FROM rdb$database;\n");
            if (result.exitCode == 0)
                break;
            QThread::msleep(200);
        } while (elapsed.elapsed() < waitMs);
        return result;
    }

private:
    QString m_folder;
    quint16 m_port;
    QStringList m_instances;
};

} // namespace ZrProcessTest
