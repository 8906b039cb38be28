#pragma once

// What the end-to-end roads of the installer share: one sandbox root per road below the build
// folder, the wizard run headless in a child process (this test binary run again with one test),
// the platform's stores read from outside by python3, queries through isql-fb, and the marks of
// another product that a road must leave alone.
//
// A road leaves its sandbox with every service stopped and keeps a copy of it ("left"); a case
// that builds on the road starts from that copy, put back at the same path (the installation's
// files, entries and services name absolute paths).

#include "SetupZrSettings.h"
#include "ZrBasePage.h"
#include "ZrCommandWindow.h"
#include "ZrCrypt.h"
#include "ZrFirebirdConfigWidget.h"
#include "ZrFirebirdInstallationFixture.h"
#include "ZrInstaller.h"
#include "ZrRegistry.h"
#include "ZrServiceUtilities.h"
#include "ZrSetupDataLocation.h"
#include "ZrShareTable.h"
#include "ZrTestSupport.h"
#include "ZrToolsTestSupport.h"
#include "ZrUpdaterBackupPage.h"
#include "ZrWizardTestSupport.h"
#include "ZrWizardWalk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCommandLinkButton>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <iostream>
#include <memory>
#include <tuple>

#include <signal.h>
#include <unistd.h>

// Readable QStrings in failure messages.
static inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace ZrRoad {

using ZrProcessTest::ToolResult;

inline QString packageFolder() { return QString::fromUtf8(ZR_SETUP_PACKAGE_DIR); }

// A text file's content; a marker naming the path when it cannot be read.
inline QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing %1>").arg(path);
}

// Whether the road can run here; the reason when not.
inline QString missingPeers()
{
    if (!QFile::exists(packageFolder() + QStringLiteral("/Setup.dat")))
        return QStringLiteral("no sample setup package: run the test through ctest (fixture SetupPackage)");
    if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty() || !QFile::exists(QStringLiteral("/usr/sbin/firebird")))
        return QStringLiteral("Debian's Firebird server is not installed");
    if (QStandardPaths::findExecutable(ZrTest::python3()).isEmpty())
        return QStringLiteral("python3 is not installed");
    return QString();
}

// A road's parent test: its application made; why it cannot run here (it is itself a child
// run, or a peer is missing), empty when it can.
inline QString parentCannotRun(bool needsGbak = false)
{
    if (!qEnvironmentVariableIsEmpty("ZR_ROAD_CHILD"))
        return QStringLiteral("a road's parent test");
    ZrToolsTest::application();
    const QString missing = missingPeers();
    if (!missing.isEmpty())
        return missing;
    if (needsGbak && QStandardPaths::findExecutable(QStringLiteral("gbak")).isEmpty())
        return QStringLiteral("Debian's gbak is not installed");
    return QString();
}

inline ToolResult run(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray(),
                      const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    return ZrProcessTest::runTool(program, arguments, environment, input);
}

// The server's default ports belong to the machine, not to a build: the roads that run a server
// on them take turns through this lock with the roads of other builds and clones on the machine.
class DefaultPortsLock : public ZrTest::MachineLock
{
public:
    DefaultPortsLock()
        : MachineLock(QStringLiteral("firebird-default-ports"), QStringLiteral("the server's default ports"))
    {
    }
};

// Stops every service of the platform root in the environment; removes them too when asked.
inline void stopServices(bool remove)
{
    const QStringList names = ZrServiceUtilities::getServiceNames();
    if (names.isEmpty())
        return;
    ZrServiceUtilities::stopServicesAndDependencies(names, 30000);
    if (remove)
        for (const QString &name : names)
            ZrServiceUtilities::uninstallService(name);
}

// The folders of one road: "root" is the platform root (ZR_PLATFORM_ROOT), "left" the copy of
// the root the road left behind. The SYSDBA password of the road's server is generated once and
// kept beside them (mode 0600), so that its cases and children know it.
class Sandbox
{
public:
    explicit Sandbox(const QString &road)
        : m_base(QString::fromUtf8(ZR_ROADS_DIR) + QStringLiteral("/") + road)
    {
    }

    QString base() const { return m_base; }
    QString root(const QString &relative = QString()) const
    {
        return relative.isEmpty() ? m_base + QStringLiteral("/root") : m_base + QStringLiteral("/root/") + relative;
    }
    QString left() const { return m_base + QStringLiteral("/left"); }
    QString clientLock() const { return m_base + QStringLiteral("/client-lock"); }

    // The road starts afresh: what a broken earlier run left goes, with its services.
    bool reset()
    {
        clearRoot();
        QDir(left()).removeRecursively();
        QFile::remove(passwordFile());
        if (!QDir().mkpath(root()) || !QDir().mkpath(clientLock()))
            return false;
        QFile file(passwordFile());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        file.write(QUuid::createUuid().toString(QUuid::Id128).left(20).toLatin1());
        return true;
    }

    QString password() const
    {
        QFile file(passwordFile());
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // Stops the services (the server too) and keeps a copy of the root for the cases.
    bool keepLeft()
    {
        {
            const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(root())};
            stopServices(false);
        }
        QDir(left()).removeRecursively();
        return run(QStringLiteral("cp"), {QStringLiteral("-a"), root(), left()}).exitCode == 0;
    }
    bool hasLeft() const { return QFileInfo(left()).isDir(); }

    // Puts the copy the road left back in place of the root; its services are stopped.
    bool restoreLeft()
    {
        if (!hasLeft())
            return false;
        clearRoot();
        return run(QStringLiteral("cp"), {QStringLiteral("-a"), left(), root()}).exitCode == 0;
    }

    // Stops the services of the root; nothing of a road runs after its test.
    void stopRoot()
    {
        if (!QFileInfo(root(QStringLiteral("machine"))).isDir())
            return;
        const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(root())};
        stopServices(false);
    }

    // Stops and removes the services of the root, then the root itself.
    void clearRoot()
    {
        if (QFileInfo(root(QStringLiteral("machine"))).isDir()) {
            const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(root())};
            stopServices(true);
        }
        QDir(root()).removeRecursively();
    }

private:
    QString passwordFile() const { return m_base + QStringLiteral("/password"); }
    QString m_base;
};

// The sandbox's state as python3 reads it from the platform's stores and the file tree
// (road_state.py).
struct State
{
    QJsonObject uninstall;   // key name -> {value name: value}
    QStringList keys;        // HKEY_LOCAL_MACHINE keys holding values
    QMap<QString, QString> shares;  // name -> path
    QMap<QString, QJsonObject> services; // name -> {binaryPathName, dependencies, running}
    QStringList files;       // below the root, outside the platform's stores
    QString error;

    bool running(const QString &service) const { return services.value(service).value(QStringLiteral("running")).toBool(); }
    QString entryValue(const QString &entry, const QString &name) const
    {
        return uninstall.value(entry).toObject().value(name).toVariant().toString();
    }
};

inline State readState(const QString &root)
{
    State state;
    const ToolResult result = run(ZrTest::python3(), {QString::fromUtf8(ZR_ROAD_STATE_SCRIPT), root});
    if (result.exitCode != 0) {
        state.error = result.err;
        return state;
    }
    QJsonParseError parseError;
    const QJsonObject all = QJsonDocument::fromJson(result.out.toUtf8(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        state.error = parseError.errorString();
        return state;
    }
    state.uninstall = all.value(QStringLiteral("uninstall")).toObject();
    for (const QJsonValue &key : all.value(QStringLiteral("keys")).toArray())
        state.keys << key.toString();
    for (const QJsonValue &share : all.value(QStringLiteral("shares")).toArray())
        state.shares.insert(share[QStringLiteral("name")].toString(), share[QStringLiteral("path")].toString());
    for (const QJsonValue &service : all.value(QStringLiteral("services")).toArray())
        state.services.insert(service[QStringLiteral("name")].toString(), service.toObject());
    for (const QJsonValue &file : all.value(QStringLiteral("files")).toArray())
        state.files << file.toString();
    return state;
}

// Another product's marks in the sandbox: an uninstall entry, a file type, a share, a running
// service and files. No road of ours may touch them.
struct Sentinels
{
    static QString uninstallKey() { return QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other Product"); }
    static QStringList files() { return {QStringLiteral("opt/Other Product/daemon"), QStringLiteral("opt/Other Product/keep.txt"),
                                         QStringLiteral("Documents/Other Product/notes.txt")}; }
    static QString share() { return QStringLiteral("OtherShare"); }
    static QString service() { return QStringLiteral("OtherProductService"); }
    static QString fileType() { return QStringLiteral("SOFTWARE\\Classes\\.other"); }
    static QByteArray content(const QString &file)
    {
        return file.endsWith(QLatin1String("daemon")) ? QByteArrayLiteral("#!/bin/sh\nexec sleep 100000\n")
                                                      : QByteArrayLiteral("another product's file\n");
    }

    // Puts them into the root of the environment's ZR_PLATFORM_ROOT.
    static void place(const Sandbox &sandbox)
    {
        for (const QString &file : files()) {
            QDir().mkpath(QFileInfo(sandbox.root(file)).path());
            QFile out(sandbox.root(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
            out.write(content(file));
        }
        QFile::setPermissions(sandbox.root(files().first()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(ZrRegistry::writeString(uninstallKey(), QStringLiteral("DisplayName"), QStringLiteral("Other Product"),
                                            ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
        ASSERT_TRUE(ZrRegistry::writeString(uninstallKey(), QStringLiteral("UninstallString"),
                                            QStringLiteral("\"%1\" /remove").arg(sandbox.root(files().first())),
                                            ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
        ASSERT_TRUE(ZrRegistry::writeString(fileType(), QString(), QStringLiteral("Other.Document"),
                                            ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
        ZrShareInfo info;
        info.name = share();
        info.path = sandbox.root(QStringLiteral("opt/Other Product"));
        ASSERT_EQ(ZrShareTable::add(info), 0u);
        ASSERT_TRUE(ZrServiceUtilities::installService(service(), service(), ZrServiceUtilities::AutoStart, {}, {}, {},
                                                       QLatin1Char('"') + sandbox.root(files().first()) + QLatin1Char('"'),
                                                       QString()));
        ASSERT_TRUE(ZrServiceUtilities::startService(service()));
    }

    // They are all there as placed; the service runs unless it was stopped with the sandbox.
    static void expectUntouched(const Sandbox &sandbox, const State &state, bool serviceRunning = true)
    {
        for (const QString &file : files()) {
            QFile in(sandbox.root(file));
            EXPECT_TRUE(in.open(QIODevice::ReadOnly)) << file.toStdString();
            EXPECT_EQ(in.readAll(), content(file)) << file.toStdString();
        }
        EXPECT_EQ(state.entryValue(QStringLiteral("Other Product"), QStringLiteral("DisplayName")), QStringLiteral("Other Product"));
        EXPECT_TRUE(state.keys.contains(fileType())) << state.keys.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(state.shares.value(share()), sandbox.root(QStringLiteral("opt/Other Product")));
        EXPECT_TRUE(state.services.contains(service()));
        if (serviceRunning)
            EXPECT_TRUE(state.running(service()));
    }
};

// The product's services (at least its three) are registered and running.
inline void expectProductServicesRunning(const State &state)
{
    int productServices = 0;
    for (auto it = state.services.cbegin(); it != state.services.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("Corvella")))
            continue;
        ++productServices;
        EXPECT_TRUE(state.running(it.key())) << it.key().toStdString();
    }
    EXPECT_GE(productServices, 3);
}

// The [Firebird] Password line of the product ini in the program folder: the stored password
// in its encrypted form; empty without one.
inline QString storedPasswordText(const QString &programFolder)
{
    QFile ini(programFolder + QStringLiteral("/CorvellaRoradi.ini"));
    if (!ini.open(QIODevice::ReadOnly))
        return QString();
    bool firebird = false;
    for (const QByteArray &raw : ini.readAll().split('\n')) {
        const QString line = QString::fromLatin1(raw).trimmed();
        if (line.startsWith(QLatin1Char('[')))
            firebird = line.compare(QLatin1String("[Firebird]"), Qt::CaseInsensitive) == 0;
        else if (firebird && line.startsWith(QLatin1String("Password="), Qt::CaseInsensitive))
            return line.mid(9).trimmed();
    }
    return QString();
}

// The SYSDBA password of the server in the folder: the one its installation stored in the program
// folder above it, else the road's (the default the wizard ran with).
inline QString serverPassword(const Sandbox &sandbox, const QString &firebirdFolder)
{
    const QString stored = storedPasswordText(QFileInfo(firebirdFolder).path());
    return stored.isEmpty() ? sandbox.password() : ZrCrypt::Decrypt(stored, QStringLiteral("SYSDBA"));
}

// One statement list through isql-fb over loopback as SYSDBA with the password given, retried
// while the server comes up; the password goes through the environment only.
inline ToolResult queryWithPassword(const Sandbox &sandbox, const QString &firebirdFolder, const QString &connection,
                                    const QString &password, const QByteArray &sql, int waitMs = 20000)
{
    QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
    client.insert(QStringLiteral("FIREBIRD"), firebirdFolder);
    client.insert(QStringLiteral("FIREBIRD_LOCK"), sandbox.clientLock());
    client.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    client.insert(QStringLiteral("ISC_PASSWORD"), password);
    QElapsedTimer waited;
    waited.start();
    ToolResult answer;
    do {
        answer = run(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), {QStringLiteral("-q"), QStringLiteral("-b"), connection},
                     sql, client);
        if (answer.exitCode == 0)
            break;
        QTest::qWait(200);
    } while (waited.elapsed() < waitMs);
    return answer;
}

// The same with the server's password.
inline ToolResult query(const Sandbox &sandbox, const QString &firebirdFolder, const QString &connection,
                        const QByteArray &sql, int waitMs = 20000)
{
    return queryWithPassword(sandbox, firebirdFolder, connection, serverPassword(sandbox, firebirdFolder), sql, waitMs);
}

// Answers the windows of a wizard run as a careful user would, through the modal window driver,
// and records them. A message box whose text contains one of the confirmations gets Yes;
// otherwise Ignore, Cancel or Abort where offered (a service that does not start must not make
// the run loop), else its default button. A command window gets its first button of the given
// texts and is closed without one. Any other window (the repair's dialog, which closes by itself)
// is left alone until the driver's deadline fails the run.
class RunAnswers
{
public:
    explicit RunAnswers(QStringList confirmations = {}, QStringList commandButtons = {})
        : m_seen(std::make_shared<Seen>(Seen{std::move(confirmations), std::move(commandButtons), {}, {}}))
        , m_driver(steps(m_seen), 120000)
    {
    }
    // The message boxes: "critical: <text>" or "other: <text>".
    const QStringList &boxes() const { return m_seen->boxes; }
    // The critical boxes but the confirmations.
    QStringList errors() const
    {
        QStringList errors;
        for (const QString &box : m_seen->boxes) {
            bool confirmation = false;
            for (const QString &text : m_seen->confirmations)
                confirmation = confirmation || box.contains(text);
            if (box.startsWith(QLatin1String("critical")) && !confirmation)
                errors << box;
        }
        return errors;
    }
    // The command windows: "<title>|<caption>".
    const QStringList &windows() const { return m_seen->windows; }

private:
    struct Seen
    {
        QStringList confirmations;
        QStringList buttons;
        QStringList boxes;
        QStringList windows;
    };

    // One step per window, more than a run shows.
    static QList<ZrTest::ModalDriver::Step> steps(const std::shared_ptr<Seen> &seen)
    {
        const ZrTest::ModalDriver::Step step(
            [seen, recorded = false](QWidget *modal) mutable {
                if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                    if (!recorded)
                        seen->boxes << QStringLiteral("%1: %2").arg(
                            QLatin1String(box->icon() == QMessageBox::Critical ? "critical" : "other"), box->text());
                    recorded = true;
                    QAbstractButton *button = nullptr;
                    for (const QString &confirmation : seen->confirmations)
                        if (box->text().contains(confirmation))
                            button = box->button(QMessageBox::Yes);
                    for (const QMessageBox::StandardButton choice : {QMessageBox::Ignore, QMessageBox::Cancel, QMessageBox::Abort})
                        if (!button)
                            button = box->button(choice);
                    if (!button)
                        button = ZrTest::defaultOrFirstButton(box);
                    if (button)
                        button->click();
                    else
                        box->reject();
                    return true;
                }
                if (auto *window = qobject_cast<ZrCommandWindow *>(modal)) {
                    if (!recorded)
                        seen->windows << window->windowTitle() + QLatin1Char('|') + window->caption();
                    recorded = true;
                    for (const QString &text : seen->buttons)
                        if (ZrWizardTest::clickButton(window, text))
                            return true;
                    window->close();
                    return true;
                }
                return false;
            },
            QStringLiteral("a message box or a command window"));
        QList<ZrTest::ModalDriver::Step> steps;
        for (int i = 0; i < 1000; ++i)
            steps << step;
        return steps;
    }

    std::shared_ptr<Seen> m_seen;
    ZrTest::ModalDriver m_driver;
};

// The child side of a road: the application made with the arguments the parent passed (a
// "/GUID=" switch), the sample package as the setup data and the installer's ini beside the
// program. Only in a child run (ZR_ROAD_CHILD set); a test calls it first and skips otherwise.
class ChildRun
{
public:
    static bool active() { return !qEnvironmentVariableIsEmpty("ZR_ROAD_CHILD"); }

    ChildRun()
    {
        static QByteArray name = QByteArrayLiteral("CorvellaInstaller");
        static QByteArray argument = qgetenv("ZR_ROAD_ARGUMENT");
        static int argc = argument.isEmpty() ? 1 : 2;
        static char *argv[] = {name.data(), argument.data(), nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        ZrToolsTest::application();
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        setSetupDataFolderForTests(packageFolder());
        QFile::remove(installerIni());
        QFile::copy(packageFolder() + QStringLiteral("/Setup.ini"), installerIni());
    }
    ~ChildRun()
    {
        setSetupDataFolderForTests(QString());
        QFile::remove(installerIni());
    }

    static QString installerIni()
    {
        return QCoreApplication::applicationDirPath() + QLatin1Char('/')
               + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".ini");
    }
};

struct ChildResult
{
    int exitCode = -1;
    QString output;
};

// The environment of a child run in the road's root, with the parent's additions.
inline QProcessEnvironment childEnvironment(const Sandbox &sandbox, const QMap<QString, QString> &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ZR_ROAD_CHILD"), QStringLiteral("1"));
    env.insert(QStringLiteral("ZR_PLATFORM_ROOT"), sandbox.root());
    env.insert(QStringLiteral("ZR_DEFAULT_DATABASE_PASSWORD"), sandbox.password());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (auto it = environment.cbegin(); it != environment.cend(); ++it)
        env.insert(it.key(), it.value());
    return env;
}

// CTest ends a road's process at its time limit (600 s): child runs end before, so that the parent
// still reports what a child that did not end had done. Counted from the start of the process.
inline const QDeadlineTimer s_childRunsEnd(540000);

// Ends the process and every process below it (a child run's own children, the test program
// below the shell of a mount namespace).
inline void killTree(qint64 pid)
{
    for (const QFileInfo &task : QDir(QStringLiteral("/proc/%1/task").arg(pid)).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(task.filePath() + QStringLiteral("/children"));
        if (children.open(QIODevice::ReadOnly))
            for (const QByteArray &child : children.readAll().split(' '))
                if (child.trimmed().toLongLong() > 0)
                    killTree(child.trimmed().toLongLong());
    }
    ::kill(pid_t(pid), SIGKILL);
}

// Runs the program in the road's root as a child run; its output goes to "<base>/<log>.log"
// and is returned. A child still running after timeoutMs, or when the road's time for its child
// runs is up, is killed with what runs below it; its output then ends with a line that says so.
inline ChildResult runChildProgram(const Sandbox &sandbox, const QString &program, const QStringList &arguments,
                                   const QString &log, const QMap<QString, QString> &environment, int timeoutMs)
{
    QProcess child;
    child.setProcessEnvironment(childEnvironment(sandbox, environment));
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setWorkingDirectory(sandbox.base());
    child.start(program, arguments);
    ChildResult result;
    const int waitMs = int(qBound<qint64>(1000, qMin<qint64>(timeoutMs, s_childRunsEnd.remainingTime()), timeoutMs));
    bool killed = false;
    if (!child.waitForFinished(waitMs)) {
        killed = child.state() != QProcess::NotRunning;
        if (killed)
            killTree(child.processId());
        child.waitForFinished(30000);
    }
    result.exitCode = child.exitStatus() == QProcess::NormalExit ? child.exitCode() : -1;
    result.output = QString::fromLocal8Bit(child.readAll());
    if (killed)
        result.output += QStringLiteral("\n[the child run %1 did not end within %2 s and was killed]\n")
                             .arg(arguments.join(QLatin1Char(' ')))
                             .arg(waitMs / 1000);
    QFile file(sandbox.base() + QLatin1Char('/') + log + QStringLiteral(".log"));
    if (file.open(QIODevice::WriteOnly))
        file.write(result.output.toLocal8Bit());
    return result;
}

// Runs this test binary again with the one test in the road's root.
inline ChildResult runChild(const Sandbox &sandbox, const QString &test, const QString &log,
                            const QMap<QString, QString> &environment = {}, int timeoutMs = 600000)
{
    return runChildProgram(sandbox, QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test}, log,
                           environment, timeoutMs);
}

// The last lines of a child's output, for a failure message.
inline std::string tail(const QString &output, int lines = 40)
{
    return output.split(QLatin1Char('\n')).mid(std::max(0, output.count(QLatin1Char('\n')) - lines)).join(QLatin1Char('\n')).toStdString();
}

// A user's walk through the installation to the finish page, on the given ports (0 keeps the
// location page's own); saves the pages as screenshots; visit sees each page before it is left;
// the page ids visited.
inline QList<int> walkInstallation(ZrInstaller &installer, const QString &screenshots, int firebirdPort, int eventPort,
                                   const std::function<void(int, QWidget *)> &visit = {})
{
    ZrWizardTest::WizardWalk walk(installer, screenshots);
    // The installation page and the plug-in install page run inside the click that shows them:
    // they are saved while they work, the first once a second, the short second once.
    QTimer working;
    QElapsedTimer sinceRecord;
    sinceRecord.start();
    QObject::connect(&working, &QTimer::timeout, [&] {
        const int id = ZrWizardTest::currentPageId(installer);
        if ((id == 9 && sinceRecord.elapsed() >= 1000) || (id == 11 && walk.visited().value(walk.visited().size() - 1) != 11)) {
            walk.record();
            sinceRecord.restart();
        }
    });
    working.start(50);
    const QString current = QDir::currentPath();
    const QList<int> visited = walk.run([&](int id, QWidget *page) {
        if (visit)
            visit(id, page);
        if (id == 4) {
            QMetaObject::invokeMethod(page, "setInstallTypeComplete");
            return installer.pageList().at(installer.currentIndex())->page == page;
        }
        if (id == 7 && firebirdPort > 0) {
            if (auto *firebird = page->findChild<ZrFirebirdConfigWidget *>()) {
                firebird->setPort(firebirdPort, false);
                firebird->setEventPort(eventPort, false);
            }
        }
        return true;
    });
    // The databases' preparation works in the program folder.
    QDir::setCurrent(current);
    return visited;
}

// Walks the uninstall of the entry named on the command line: the full removal chosen on the
// type page and confirmed.
inline QList<int> walkUninstall(ZrInstaller &installer, const QString &screenshots)
{
    ZrWizardTest::WizardWalk walk(installer, screenshots);
    // The run page works inside the click that shows it: it is saved while it works.
    QTimer working;
    QObject::connect(&working, &QTimer::timeout, [&] {
        if (ZrWizardTest::currentPageId(installer) == 23)
            walk.record();
    });
    working.start(200);
    return walk.run([&](int id, QWidget *page) {
        if (id != 22)
            return true;
        for (QCommandLinkButton *button : page->findChildren<QCommandLinkButton *>())
            if (button->text() == QLatin1String("Remove program and user data")) {
                button->click();
                break;
            }
        return false;
    });
}

// Waits, serving events, while the condition holds, at most ms milliseconds; whether it ended.
inline bool waitWhile(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (condition() && waited.elapsed() < ms)
        QTest::qWait(50);
    return !condition();
}

// The rows a query finds in a database restored from the backup file with gbak -c through the
// server on the port; gbak's output when the restore fails.
inline QString restoredRows(const Sandbox &sandbox, const QString &firebirdFolder, int port, const QString &fbk,
                            const QByteArray &sql)
{
    const QString restored = sandbox.base() + QStringLiteral("/restored.fdb");
    QFile::remove(restored);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    environment.insert(QStringLiteral("ISC_PASSWORD"), serverPassword(sandbox, firebirdFolder));
    environment.insert(QStringLiteral("FIREBIRD"), firebirdFolder);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), sandbox.clientLock());
    const QString target = QStringLiteral("127.0.0.1/%1:%2").arg(port).arg(restored);
    const ToolResult restore = run(QStandardPaths::findExecutable(QStringLiteral("gbak")), {QStringLiteral("-c"), fbk, target},
                                   QByteArray(), environment);
    if (restore.exitCode != 0)
        return QStringLiteral("gbak: ") + restore.out + restore.err;
    const ToolResult rows = query(sandbox, firebirdFolder, target, sql);
    QFile::remove(restored);
    return rows.out + rows.err;
}


// Starts every service of the sandbox's root, as after a restart.
inline void startServices(const Sandbox &sandbox)
{
    const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(sandbox.root())};
    for (const QString &service : ZrServiceUtilities::getServiceNames())
        EXPECT_TRUE(ZrServiceUtilities::startService(service)) << service.toStdString();
}

// The RemoteServicePort of the server folder's firebird.conf; 0 without one.
inline int firebirdPortOf(const QString &firebirdFolder)
{
    QFile conf(firebirdFolder + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : conf.readAll().split('\n'))
        if (line.trimmed().startsWith("RemoteServicePort"))
            return line.mid(line.indexOf('=') + 1).trimmed().toInt();
    return 0;
}

// A further copy of the root under "<base>/<name>", services stopped: the state a later road
// left, for the case that builds on it. Put back at the root's path by restoreCopy.
inline bool keepCopy(const Sandbox &sandbox, const QString &name)
{
    {
        const ZrTest::ScopedEnvironment platform{"ZR_PLATFORM_ROOT", QFile::encodeName(sandbox.root())};
        stopServices(false);
    }
    const QString copy = sandbox.base() + QLatin1Char('/') + name;
    QDir(copy).removeRecursively();
    return run(QStringLiteral("cp"), {QStringLiteral("-a"), sandbox.root(), copy}).exitCode == 0;
}

// The copy of the install road's root the update road leaves after a whole update.
inline QString updatedCopy() { return QStringLiteral("updated"); }

inline bool restoreCopy(Sandbox &sandbox, const QString &name)
{
    const QString copy = sandbox.base() + QLatin1Char('/') + name;
    if (!QFileInfo(copy).isDir())
        return false;
    sandbox.clearRoot();
    return run(QStringLiteral("cp"), {QStringLiteral("-a"), copy, sandbox.root()}).exitCode == 0;
}

// gbak -c of the backup into the file, embedded with the server folder's configuration.
inline ToolResult restoreEmbedded(const Sandbox &sandbox, const QString &firebirdFolder, const QString &fbk, const QString &target)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    environment.insert(QStringLiteral("ISC_PASSWORD"), serverPassword(sandbox, firebirdFolder));
    environment.insert(QStringLiteral("FIREBIRD"), firebirdFolder);
    environment.insert(QStringLiteral("FIREBIRD_LOCK"), sandbox.clientLock());
    return run(QStandardPaths::findExecutable(QStringLiteral("gbak")), {QStringLiteral("-c"), fbk, target}, QByteArray(), environment);
}

// After an uninstall: another product's marks and nothing else in the stores and the files.
inline void expectOnlySentinelsLeft(const Sandbox &sandbox, const State &state)
{
    Sentinels::expectUntouched(sandbox, state);
    EXPECT_EQ(state.uninstall.keys(), QStringList({QStringLiteral("Other Product")}));
    EXPECT_EQ(state.keys, QStringList({Sentinels::fileType(), Sentinels::uninstallKey()}));
    EXPECT_EQ(state.shares.keys(), QStringList({Sentinels::share()}));
    EXPECT_EQ(state.services.keys(), QStringList({Sentinels::service()}));
    QStringList sentinels = Sentinels::files();
    sentinels.sort();
    EXPECT_EQ(state.files, sentinels) << state.files.join(QLatin1Char('\n')).toStdString();
}


// walkMaintenance with the restore page: after a failed database update Next leads to the
// restore page, which restores on Next when restore is set (the user is then asked to
// override the databases); otherwise the walk stays on it. The callback runs once the database
// update page has ended its work, before Next.
inline QList<int> walkMaintenanceWithRestore(ZrInstaller &installer, const QString &screenshots, bool restore,
                                             const std::function<void()> &databaseUpdateEnded = {})
{
    ZrWizardTest::WizardWalk walk(installer, screenshots);
    bool updateEnded = false;
    // A wait that does not end fails the run and ends the walk.
    const auto waitOrStop = [&walk](const std::function<bool()> &condition, int ms, const char *what) {
        if (waitWhile(condition, ms))
            return;
        ADD_FAILURE() << what << " within " << ms / 1000 << " s";
        walk.stop();
    };
    return walk.run([&](int id, QWidget *page) {
        if (id == 4) {
            QMetaObject::invokeMethod(page, "setInstallTypeUpgrade");
            waitOrStop([&] { return ZrWizardTest::currentPageId(installer) == 4; }, 10000,
                       "the type page did not go on after the upgrade was chosen");
            return false;
        }
        if (id == 40) {
            ZrWizardTest::nextButton(installer)->click();
            waitOrStop([&] { return ZrWizardTest::currentPageId(installer) == 40; }, 120000,
                       "the chooser did not go on after Next");
            return false;
        }
        if (id == 41 || id == 43) {
            auto *backup = qobject_cast<ZrUpdaterBackupPage *>(page);
            if (!backup || backup->isDone())
                return true;
            if (id == 43 && !restore)
                return false;
            ZrWizardTest::nextButton(installer)->click();
            QTest::qWait(100);
            waitOrStop([&] { return backup->isRunning(); }, 300000, "the backup page's run did not end");
            return false;
        }
        if (id == 44) {
            waitOrStop(
                [&] {
                    QPushButton *next = ZrWizardTest::nextButton(installer);
                    return ZrWizardTest::currentPageId(installer) == 44 && (!next || !next->isEnabled());
                },
                300000, "the database update page neither went on nor enabled Next");
            if (ZrWizardTest::currentPageId(installer) != 44)
                return false;
            if (!updateEnded && databaseUpdateEnded)
                databaseUpdateEnded();
            updateEnded = true;
            return true;
        }
        return true;
    });
}

// Walks an update or upgrade to its last page: the chooser's check runs on a thread and goes on
// by itself; the backup page backs up on Next and is left with Next once done. The type page
// of an upgrade chooses the upgrade. The walk stops on the restore page.
inline QList<int> walkMaintenance(ZrInstaller &installer, const QString &screenshots)
{
    return walkMaintenanceWithRestore(installer, screenshots, false);
}


// The command that runs a program in a private mount namespace: as root "unshare -m", otherwise
// in a user namespace of its own as well ("unshare -rm").
inline QStringList mountNamespaceCommand()
{
    QStringList command{QStringLiteral("unshare")};
    if (::geteuid() != 0)
        command << QStringLiteral("-r");
    return command << QStringLiteral("-m") << QStringLiteral("--propagation") << QStringLiteral("private");
}

// Why no tmpfs can be mounted in a private mount namespace here; empty when it can.
inline QString mountNamespaceUnavailable(const Sandbox &sandbox)
{
    if (QStandardPaths::findExecutable(QStringLiteral("unshare")).isEmpty())
        return QStringLiteral("unshare is not installed");
    const QString probe = sandbox.base() + QStringLiteral("/probe");
    QDir().mkpath(probe);
    const QStringList command = mountNamespaceCommand();
    const ToolResult result = run(command.first(), command.mid(1) + QStringList{QStringLiteral("mount"), QStringLiteral("-t"),
                                                                             QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                                             QStringLiteral("size=4k"), QStringLiteral("zrprobe"), probe});
    QDir(probe).removeRecursively();
    if (result.exitCode != 0)
        return QStringLiteral("no tmpfs in a private mount namespace (%1: %2)").arg(command.join(QLatin1Char(' ')), result.err.trimmed());
    return QString();
}

// A full volume over a folder of the sandbox for one child run: a tmpfs filled with the folder's
// content and then shrunk to leave only "room" bytes free. The "bound" files of the folder stay on
// the disk (bind-mounted into the tmpfs). The tmpfs lives as long as the namespace: what the run
// left in it is reported as "<sha256>  ./<relative path>" lines once the child has ended.
struct FullVolume
{
    QString folder;
    qint64 room = 0;
    QStringList bound;
    QMap<QString, QString> left; // relative path -> sha256, after the run
};

// Like runChild, in a private mount namespace that the child enters before it starts anything,
// with the full volume mounted.
inline ChildResult runChildOnFullVolume(const Sandbox &sandbox, FullVolume &volume, const QString &test, const QString &log,
                                        const QMap<QString, QString> &environment = {}, int timeoutMs = 600000)
{
    static const char script[] = R"(set -e
folder=$1; under=$2; room=$3; report=$4; bound=$5; shift 5
mount --bind "$folder" "$under"
mount -t tmpfs -o size=1g zrfull "$folder"
cp -a "$under/." "$folder/"
while [ "$bound" -gt 0 ]; do
    rm -f "$folder/$1"; : > "$folder/$1"; mount --bind "$under/$1" "$folder/$1"
    shift; bound=$((bound - 1))
done
used=$(df --output=used -B1 "$folder" | tail -n 1)
mount -o remount,size=$((used + room)) "$folder"
set +e
"$@"
code=$?
(cd "$folder" && find . -type f -exec sha256sum {} + | sort -k 2) > "$report"
exit $code
)";
    const QString under = sandbox.base() + QStringLiteral("/under");
    const QString report = sandbox.base() + QLatin1Char('/') + log + QStringLiteral("-volume.txt");
    QDir().mkpath(under);
    QFile::remove(report);
    const QStringList command = mountNamespaceCommand();
    const ChildResult result = runChildProgram(
        sandbox, command.first(),
        command.mid(1)
            + QStringList{QStringLiteral("sh"), QStringLiteral("-c"), QLatin1String(script), QStringLiteral("sh"), volume.folder, under,
                          QString::number(volume.room), report, QString::number(volume.bound.size())}
            + volume.bound + QStringList{QCoreApplication::applicationFilePath(), QStringLiteral("--gtest_filter=") + test},
        log, environment, timeoutMs);
    volume.left.clear();
    QFile lines(report);
    if (lines.open(QIODevice::ReadOnly))
        for (const QByteArray &line : lines.readAll().split('\n'))
            if (line.size() > 68)
                volume.left.insert(QString::fromUtf8(line.mid(68)), QString::fromLatin1(line.left(64)));
    return result;
}

// "<relative path> -> sha256" of the files below the folder.
inline QMap<QString, QString> hashesBelow(const QString &folder)
{
    QMap<QString, QString> hashes;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        hashes.insert(QDir(folder).relativeFilePath(file.fileName()), QString::fromLatin1(hash.result().toHex()));
    }
    return hashes;
}

} // namespace ZrRoad
