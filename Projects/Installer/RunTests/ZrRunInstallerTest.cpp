// The run command's script against the sample setup package.
#include "../Tests/Wizard/ZrInstallerLogText.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <unistd.h>

namespace {

// Each test gets its own temporary directory, a prepared environment and one process. Only tmp()
// is created up front. sandbox() is just a path, so a test can tell from its existence whether the
// script made it. Members are destroyed in reverse order, so m_process goes before m_dir deletes
// the tree.
class ZrRunInstallerTest : public ::testing::Test
{
protected:
    ZrRunInstallerTest()
    {
        // QCoreApplication keeps references to argc and argv, so both must live as long as it
        // does. The static pointer is set once per test program, and later fixtures reuse that
        // application.
        static int argc = 1;
        static char name[] = "CorvellaInstallerRunTests";
        static char *argv[] = {name, nullptr};
        static QCoreApplication *application = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        Q_UNUSED(application)
        QDir().mkpath(tmp());
        m_environment.insert(QStringLiteral("BUILD_DIR"), QString::fromUtf8(ZR_BUILD_DIR));
        m_environment.insert(QStringLiteral("ZR_RUN_SKIP_BUILD"), QStringLiteral("1"));
        m_environment.insert(QStringLiteral("ZR_RUN_SANDBOX"), sandbox());
        m_environment.insert(QStringLiteral("TMPDIR"), tmp());
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), tmp());
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        // QProcess takes a copy of the environment, so an insert after this line would not reach
        // the script.
        m_process.setProcessEnvironment(m_environment);
        // With both streams merged, readAll() finds a message whether the script printed it to
        // stdout or stderr.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
    }
    ~ZrRunInstallerTest() override
    {
        // A started wizard does not end by itself when the test does, so it is killed and awaited
        // before its directory is removed.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    QString tmp() const { return m_dir.filePath(QStringLiteral("tmp")); }
    QString sandbox() const { return m_dir.filePath(QStringLiteral("sandbox")); }

    QString logText() const
    {
        return installerLogText(tmp());
    }

    bool waitForLog(const QString &line) const
    {
        // Rereads the whole log every 100 ms for up to 60 seconds. The line may already be there,
        // so the order of calls need not match the order in the log.
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (logText().contains(line))
                return true;
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    QProcess m_process;
};

TEST_F(ZrRunInstallerTest, StartsTheWizardOnTheSamplePackageInAFreshSandbox)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "the installer needs effective uid 0";
    // Left over from a previous run: removed.
    QDir().mkpath(sandbox() + QStringLiteral("/root/old"));

    m_process.start(QString::fromUtf8(ZR_RUN_SCRIPT), QStringList());
    ASSERT_TRUE(m_process.waitForStarted(10000));
    EXPECT_TRUE(waitForLog(QStringLiteral("starting Corvella installer"))) << m_process.readAll().toStdString();
    EXPECT_TRUE(waitForLog(QStringLiteral("setupType is Install"))) << logText().toStdString();
    EXPECT_EQ(m_process.state(), QProcess::Running) << m_process.readAll().toStdString();

    for (const char *name : {"Setup", "Setup.dat", "Setup.md5", "Setup.ini"})
        EXPECT_TRUE(QFileInfo::exists(sandbox() + QStringLiteral("/setup/") + QLatin1String(name))) << name;
    EXPECT_FALSE(QFileInfo::exists(sandbox() + QStringLiteral("/root/old")));
    // The program runs from the sandbox, on the sandbox's platform root.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(m_process.processId()));
    EXPECT_EQ(program, QFileInfo(sandbox() + QStringLiteral("/setup/Setup")).canonicalFilePath());
    QFile environ(QStringLiteral("/proc/%1/environ").arg(m_process.processId()));
    ASSERT_TRUE(environ.open(QIODevice::ReadOnly));
    // Entries in environ are separated by NUL bytes. Splitting there compares a whole entry, so a
    // longer path with the same beginning does not match.
    EXPECT_TRUE(environ.readAll().split('\0').contains(
        QFile::encodeName(QStringLiteral("ZR_PLATFORM_ROOT=") + sandbox() + QStringLiteral("/root"))));
}

TEST_F(ZrRunInstallerTest, AnotherUserGetsTheSudoLine)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    // The other user may not reach the source tree (a clone in a private folder): it runs a copy
    // of the script from a folder it can read.
    QTemporaryDir scripts;
    ASSERT_TRUE(scripts.isValid());
    // QTemporaryDir creates its folder for the owner only. These flags amount to 0755, which lets
    // uid 65534 enter and read it.
    QFile::setPermissions(scripts.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                              | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString script = scripts.filePath(QStringLiteral("run-installer.sh"));
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZR_RUN_SCRIPT), script));
    m_process.setWorkingDirectory(scripts.path());
    // setpriv changes the user and group, drops root's supplementary groups and then becomes the
    // script, so the exit code checked below is the script's own.
    m_process.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                                QStringLiteral("--clear-groups"), script});
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 1);
    EXPECT_TRUE(m_process.readAll().contains("sudo make run"));
    EXPECT_FALSE(QFileInfo::exists(sandbox()));
}

} // namespace
