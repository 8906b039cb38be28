/*
 * Checks the MIME lookup, the default browser lookup and ShowInExplorer. The registry tests write
 * their keys into a state folder of their own, chosen through an environment variable. The
 * ShowInExplorer tests start this program again as a child with a prepared environment, where
 * either a fake xdg-open script or a fake file manager on a private bus records what it was asked.
 * The last test is that child: it takes its path from the environment and makes the call.
 */
#include "ZrOSFileTypes.h"

#include "ZrRegistryStore.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

namespace {

class ZrOSFileTypesTest : public ::testing::Test
{
protected:
    void setString(ZrRegistryStore::Key root, const QString &path, const QString &name, const QString &text)
    {
        ZrRegistryStore::Key key = 0;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(ZrRegistryStore::createKey(root, path, ZrRegistryStore::KeyWrite, &key), 0u);
        // The value is stored as UTF-16 with its terminating zero: "abc" gives (3 + 1) * 2 = 8
        // bytes.
        QByteArray data(reinterpret_cast<const char *>(text.utf16()), (text.size() + 1) * 2);
        EXPECT_EQ(ZrRegistryStore::setValue(key, name, ZrRegistryStore::String, data), 0u);
        ZrRegistryStore::closeKey(key);
    }

    QTemporaryDir m_dir;
    // Has to stay below m_dir: members are initialised in the order of declaration, and this
    // initialiser uses the folder.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("state")))};
};

// Stands in for the desktop's file manager on a private session bus.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public:
    // Collects over all calls, so an unwanted second request would show up as an extra entry.
    QStringList shown;

public Q_SLOTS:
    // Exported to the bus as it stands, so its name and parameter types form the D-Bus method that
    // callers look for: a list of strings and a string.
    void ShowItems(const QStringList &uris, const QString &) { shown += uris; }
};

const char kChildVariable[] = "ZR_TEST_SHOW_IN_EXPLORER";

// Runs ShowInExplorer in a fresh copy of this test program, so that it meets the session bus
// of the given environment; events of this process are served meanwhile.
bool showInChild(const QString &path, const QProcessEnvironment &environment)
{
    QProcess child;
    QProcessEnvironment env = environment;
    env.insert(QString::fromLatin1(kChildVariable), path);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The filter limits the child to its own half, so it does not run the parent tests and start
    // further children.
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=ZrOSShowInExplorerChild.*")});
    if (!child.waitForStarted())
        return false;
    const QDeadlineTimer deadline(60000);
    // Waits in slices of 20 ms so that the events below get their turn. The fake file manager
    // lives in this thread, and one long wait would keep it from answering the child's call.
    while (!child.waitForFinished(20)) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "the child run of ShowInExplorer did not end within 60 s";
            child.kill();
            child.waitForFinished();
            return false;
        }
        QCoreApplication::processEvents();
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
}

QCoreApplication &application()
{
    // QCoreApplication keeps referring to argc and argv for as long as it lives, so they must not
    // be locals of a single call.
    static int argc = 1;
    static char name[] = "ZrOSTests";
    static char *argv[] = {name, nullptr};
    // Made once and kept for the rest of the process.
    static QCoreApplication *app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    Q_UNUSED(app);
    return *QCoreApplication::instance();
}

// A folder whose name would break a shell command line.
QString awkwardFolder(const QTemporaryDir &dir)
{
    const QString folder = dir.filePath(QStringLiteral("a 'b' $(touch x); c"));
    QDir().mkpath(folder);
    return folder;
}

// An "xdg-open" that records its arguments, one a line.
QString fakeXdgOpen(const QTemporaryDir &dir, const QString &record)
{
    const QString bin = dir.filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    // The destructor flushes and closes the script on return, before a child can run it.
    QFile script(bin + QStringLiteral("/xdg-open"));
    script.open(QIODevice::WriteOnly);
    // Writes to a ".tmp" name and then renames, so that waitForFile, which looks for the final
    // name, cannot read a half-written record.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + QFile::encodeName(record) + ".tmp\"\nmv \"" +
                 QFile::encodeName(record) + ".tmp\" \"" + QFile::encodeName(record) + "\"\n");
    script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    return bin;
}

QByteArray waitForFile(const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    // Polls because the opener may still be at work when the child has ended. After 10 s without a
    // file the result is empty and the caller's comparison fails.
    while (!QFile::exists(path) && timer.elapsed() < 10000)
        QThread::msleep(20);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST_F(ZrOSFileTypesTest, MimeTypeFromRegistryThenTablesThenPatterns)
{
    // No registry entry is made here, so the built-in tables decide. The rows cover upper-case
    // suffixes, a dot in a folder name that is no suffix ("dir.d/file"), the last of two suffixes
    // ("archive.tar.gz" gives gzip), and suffixes that merely contain a known one: "a.myxml" gives
    // text/xml where "a.xml" gives application/xml.
    struct Case
    {
        const char *file;
        const char *type;
        const char *media;
        const char *sub;
    } cases[] = {
        {"Report.PDF", "application/pdf", "application", "pdf"},
        {"/home/u/noext", "application/unknown", "application", "unknown"},
        {"x.qqq", "application/unknown", "application", "unknown"},
        {"a.myxml", "text/xml", "text", "xml"},
        {"a.xml", "application/xml", "application", "xml"},
        {"song.MP3", "audio/mpeg", "audio", "mpeg"},
        {"clip.my3gpp", "audio/3gpp", "audio", "3gpp"},
        {"x.foowav", "audio/wave", "audio", "wave"},
        {"dir.d/file", "application/unknown", "application", "unknown"},
        {"archive.tar.gz", "application/gzip", "application", "gzip"},
        {"page.HTM", "text/html", "text", "html"},
    };
    for (const Case &c : cases) {
        // Filled in beforehand to prove that both halves are overwritten, also when the type is
        // unknown.
        QString media = QStringLiteral("stale");
        QString sub = QStringLiteral("stale");
        EXPECT_EQ(ZrOS::GetMimeType(QString::fromLatin1(c.file), &media, &sub), QLatin1String(c.type)) << c.file;
        EXPECT_EQ(media, QLatin1String(c.media)) << c.file;
        EXPECT_EQ(sub, QLatin1String(c.sub)) << c.file;
    }
    EXPECT_EQ(ZrOS::GetMimeType(QStringLiteral("x.png")), QStringLiteral("image/png"));
}

TEST_F(ZrOSFileTypesTest, RegistryContentTypeWinsAndIsReturnedAsItStands)
{
    // The key is lower case while the file below is "Report.PDF", so the lookup must not depend on
    // the case of the suffix.
    setString(ZrRegistryStore::ClassesRoot, QStringLiteral("pdf"), QStringLiteral("Content Type"),
              QStringLiteral("application/x-corvella-pdf"));
    setString(ZrRegistryStore::ClassesRoot, QStringLiteral("odd"), QStringLiteral("Content Type"), QStringLiteral("noslash"));
    // The key of the form ".suffix" is not the one read.
    setString(ZrRegistryStore::ClassesRoot, QStringLiteral(".png"), QStringLiteral("Content Type"), QStringLiteral("x/y"));
    QString media;
    QString sub;
    EXPECT_EQ(ZrOS::GetMimeType(QStringLiteral("Report.PDF"), &media, &sub), QStringLiteral("application/x-corvella-pdf"));
    EXPECT_EQ(sub, QStringLiteral("x-corvella-pdf"));
    // A type without a slash comes back whole, while the two halves fall back to application and
    // unknown.
    EXPECT_EQ(ZrOS::GetMimeType(QStringLiteral("f.odd"), &media, &sub), QStringLiteral("noslash"));
    EXPECT_EQ(media, QStringLiteral("application"));
    EXPECT_EQ(sub, QStringLiteral("unknown"));
    EXPECT_EQ(ZrOS::GetMimeType(QStringLiteral("f.png")), QStringLiteral("image/png"));
}

TEST_F(ZrOSFileTypesTest, DefaultBrowserFromTheUserChoiceAndItsOpenCommand)
{
    // The lookup takes two steps: this key names a ProgId, and the class of that name holds the
    // open command. The test adds them one after the other and expects failure until both are
    // there.
    const QString choice = QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.html\\UserChoice");
    QString path = QStringLiteral("untouched");
    EXPECT_FALSE(ZrOS::ZrGetDefaultInternetBrowserPath(path));
    setString(ZrRegistryStore::CurrentUser, choice, QStringLiteral("ProgId"), QStringLiteral("CorvellaHTML"));
    EXPECT_FALSE(ZrOS::ZrGetDefaultInternetBrowserPath(path)) << "no open command yet";
    EXPECT_EQ(path, QStringLiteral("untouched"));

    setString(ZrRegistryStore::ClassesRoot, QStringLiteral("CorvellaHTML\\shell\\open\\command"), QString(),
              QStringLiteral("\"/opt/web browser/bin/browser\" --url \"%1\""));
    ASSERT_TRUE(ZrOS::ZrGetDefaultInternetBrowserPath(path));
    // The quoted part is taken as one path despite its space; the quotes and the arguments after
    // it are dropped.
    EXPECT_EQ(path, QStringLiteral("/opt/web browser/bin/browser"));
}

TEST(ZrOSShowInExplorer, WithoutSessionBusOpensTheFolderWithXdgOpen)
{
    QTemporaryDir dir;
    const QString folder = awkwardFolder(dir);
    const QString record = dir.filePath(QStringLiteral("record"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Put in front of the old PATH so that the script is found before an installed xdg-open.
    env.insert(QStringLiteral("PATH"), fakeXdgOpen(dir, record) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    // Points to a socket that nobody has made, so connecting to the session bus fails.
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("nobus")));
    ASSERT_TRUE(showInChild(folder + QStringLiteral("/file.txt"), env));
    // The script prints one argument a line, so a single line with the whole folder name shows
    // that it arrived unsplit and without the file name.
    EXPECT_EQ(waitForFile(record), QFile::encodeName(folder) + '\n');
    // A shell that interpreted the folder name would have run "touch x" in the current folder.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("x"))));
}

TEST(ZrOSShowInExplorer, WithFileManagerOnTheBusAsksItToShowTheFile)
{
    application();
    QProcess daemon;
    // The daemon prints its address on standard output, where it is read below. Without forking it
    // stays the process that QProcess can terminate at the end.
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                 QStringLiteral("--print-address=1")});
    if (!daemon.waitForStarted())
        GTEST_SKIP() << "dbus-daemon is not installed";
    ASSERT_TRUE(daemon.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(daemon.readLine()).trimmed();

    {
        QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("zr-fake-file-manager"));
        ASSERT_TRUE(bus.isConnected()) << address.toStdString();
        FakeFileManager fileManager;
        // The object is registered before the service name, so whoever sees the name also finds
        // the object.
        ASSERT_TRUE(bus.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager,
                                       QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(QStringLiteral("org.freedesktop.FileManager1")));

        QTemporaryDir dir;
        const QString file = awkwardFolder(dir) + QStringLiteral("/file ü.txt");
        const QString record = dir.filePath(QStringLiteral("record"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), fakeXdgOpen(dir, record) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        ASSERT_TRUE(showInChild(file, env));
        // The bus carries URIs, not paths: "file ü.txt" has to arrive as "file%20%C3%BC.txt".
        EXPECT_EQ(fileManager.shown, QStringList{QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded)});
        // With an answer from the file manager, xdg-open must not run as well.
        EXPECT_FALSE(QFile::exists(record));
        bus.unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
    }
    // Comes after the block so that the local connection object is gone before its name is
    // dropped.
    QDBusConnection::disconnectFromBus(QStringLiteral("zr-fake-file-manager"));
    daemon.terminate();
    daemon.waitForFinished();
}

// The child half of the tests above; does nothing when run by itself.
TEST(ZrOSShowInExplorerChild, ShowsThePathOfTheParent)
{
    // The variable is set only by showInChild, so an ordinary run of the whole program skips this
    // test.
    const QString path = QFile::decodeName(qgetenv(kChildVariable));
    if (path.isEmpty())
        GTEST_SKIP() << "runs only as the child of a ShowInExplorer test";
    application();
    ZrOS::ShowInExplorer(path);
}

#include "ZrOSFileTypesTest.moc"
