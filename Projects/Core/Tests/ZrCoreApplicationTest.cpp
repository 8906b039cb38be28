/*
 * Checks the application object from start-up to its services: loading the workstation
 * configuration, DPI and branch switches, certificates, URL handlers, local IPC and database login
 * data. One fixture builds applications inside this process and redirects the platform folders to
 * a temporary one; the other starts a probe program as a separate process and reads its report. An
 * application has to be destroyed before the next one is built, and the last test needs a process
 * without one. Some settings outlive an application, so tests reset them or compare against a
 * value taken beforehand.
 */
#include "ZrCoreApplication.h"

#include "ZrCrypt.h"
#include "ZrEnvironmentInfo.h"
#include "ZrHighDpi.h"
#include "ZrIEnvironment.h"
#include "ZrLocalIpcServer.h"
#include "ZrModalDriver.h"
#include "ZrSettingsFiles.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QMap>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

// A failed assertion leaves only this helper; the calling test goes on with the failure recorded.
void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Answers every modal box that comes up on the main thread while it lives and keeps their
// titles. The boxes run inside the application object's constructor, before any test code could
// start a timer: a helper thread waits for the object and has the main thread start the driver
// from the first event it handles.
class ModalBoxCloser
{
public:
    ModalBoxCloser()
        : m_thread([this] {
            while (!m_stop) {
                if (QCoreApplication *application = QCoreApplication::instance()) {
                    // Queued, so the driver is created on the application's thread and not on the
                    // helper thread. The stop flag is checked again because the call may be
                    // handled after stop() was called.
                    QMetaObject::invokeMethod(application, [this] {
                        if (!m_stop && !m_driver)
                            m_driver = std::make_unique<ZrTest::ModalDriver>();
                    }, Qt::QueuedConnection);
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        })
    {
    }
    ~ModalBoxCloser() { stop(); }
    // Before the application object goes: the driver's timer lives in its thread.
    void stop()
    {
        // The order matters: set the flag so that the loop ends, join so that no further call can
        // be queued, then destroy the driver. Calling it twice does no harm, as the destructor
        // does after an explicit call.
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        m_driver.reset();
    }
    // Titles of the boxes answered so far; read on the main thread.
    QStringList titles() const
    {
        QStringList titles;
        // The driver does not exist until the main thread has handled the queued call; until then
        // there are no titles.
        if (m_driver) {
            for (const ZrTest::ModalDriver::Notice &notice : m_driver->notices)
                titles.append(notice.caption);
        }
        return titles;
    }

private:
    std::atomic<bool> m_stop {false};
    std::unique_ptr<ZrTest::ModalDriver> m_driver;
    // Declared last so that the flag and the driver pointer are initialised before the thread
    // starts to use them.
    std::thread m_thread;
};

// A program run in this process: arguments after the program name, every platform folder in a
// temporary folder of its own.
class ZrCoreApplicationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        // DPI correction is kept outside the application object, so a setting left by an earlier
        // test is switched off here.
        ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
    }

    // Builds argv from pointers into m_arguments. Both are members because the application refers
    // to them while it lives, so destroy the previous application before calling this again:
    // clearing the lists frees its strings.
    std::unique_ptr<ZrCoreApplication> start(ZrAppType type, const QStringList &arguments)
    {
        m_arguments.clear();
        m_arguments.push_back("ZrCoreTests");
        for (const QString &argument : arguments)
            m_arguments.push_back(argument.toLocal8Bit());
        m_argv.clear();
        for (QByteArray &argument : m_arguments)
            m_argv.push_back(argument.data());
        // argv ends with a null pointer that m_argc does not count.
        m_argv.push_back(nullptr);
        m_argc = static_cast<int>(m_arguments.size());
        return std::make_unique<ZrCoreApplication>(m_argc, m_argv.data(), type);
    }

    // The file name is fixed, so a second call in the same test replaces the first configuration.
    QString configuration(const QByteArray &content)
    {
        const QString path = m_folder.filePath(QStringLiteral("Workstation.ini"));
        writeFile(path, content);
        return path;
    }

    // Must stay above the environment members: their initialisers ask it for paths, and it is
    // removed after they have been undone.
    QTemporaryDir m_folder;
    ZrTest::ScopedEnvironment m_root {"ZR_PLATFORM_ROOT", QFile::encodeName(m_folder.filePath("platform"))};
    ZrTest::ScopedEnvironment m_runtime {"XDG_RUNTIME_DIR", QFile::encodeName(m_folder.filePath("runtime"))};
    ZrTest::ScopedEnvironment m_data {"XDG_DATA_HOME", QFile::encodeName(m_folder.filePath("data"))};
    ZrTest::ScopedEnvironment m_config {"XDG_CONFIG_HOME", QFile::encodeName(m_folder.filePath("config"))};
    std::vector<QByteArray> m_arguments;
    std::vector<char *> m_argv;
    int m_argc = 0;
};

// Makes the URL entry point callable, so a test can deliver a URL without the system sending one.
class UrlApplication : public ZrCoreApplication
{
public:
    using ZrCoreApplication::p_handleUrl;
    using ZrCoreApplication::ZrCoreApplication;
};

// Handlers are plain function pointers and cannot capture a list, so they share this one; the test
// clears it first.
QStringList s_received;
// The user data points to a single character that names the handler, so handler "a" records "a:"
// followed by the URL.
void receiveUrl(void *userData, const char *url)
{
    s_received.append(QStringLiteral("%1:%2").arg(*static_cast<const char *>(userData)).arg(QString::fromLocal8Bit(url)));
}

// Returns how many times the root certificate occurs in the process-wide default SSL
// configuration, or -1 if its file cannot be loaded.
int isrgRootCount()
{
    const QList<QSslCertificate> isrg =
        QSslCertificate::fromPath(QStringLiteral("/usr/share/ca-certificates/mozilla/ISRG_Root_X1.crt"));
    if (isrg.isEmpty())
        return -1;
    return QSslConfiguration::defaultConfiguration().caCertificates().count(isrg.first());
}

} // namespace

// The text is written even when the result is false: 16 gives "Unknown", while 12, 18 and -1 give
// "Invalid".
TEST(ZrCoreApplicationType, TextsOfTheKinds)
{
    struct Case
    {
        int type;
        const char *text;
        bool known;
    } cases[] = {{0, "None", true},        {1, "Roradi", true},  {13, "Service", true},
                 {16, "Unknown", false},   {17, "V-Orerizoz Uvuvazo", true},
                 {12, "Invalid", false},   {18, "Invalid", false}, {-1, "Invalid", false}};
    for (const Case &c : cases) {
        QString text;
        EXPECT_EQ(AppTypeToString(text, static_cast<ZrAppType>(c.type)), c.known) << c.type;
        EXPECT_EQ(text, QString::fromLatin1(c.text)) << c.type;
    }
}

TEST_F(ZrCoreApplicationTest, MissingConfigurationStopsOnlyTheProgramsThatNeedIt)
{
    const QString present = configuration("[Directories]\r\nAppData=" + QFile::encodeName(m_folder.filePath("appdata"))
                                          + "\r\n");
    const QString missing = m_folder.filePath(QStringLiteral("missing.ini"));
    // "stops" expects the program to ask for quitting after one error box, and "reads" expects the
    // data path to come from the file. The two are separate: the session manager goes on without a
    // file, and the installer does not take the path from one that is present.
    struct Case
    {
        ZrAppType type;
        QString file;
        bool stops;
        bool reads;
    } cases[] = {
        {ZrAppType::Roradi, missing, true, false},
        {ZrAppType::CadConverter, QString(), true, false}, // "/P=" names no file
        {ZrAppType::SessionManager, missing, false, false},
        {ZrAppType::HelpBrowser, missing, false, false},
        {ZrAppType::None, missing, false, false},
        {ZrAppType::Roradi, present, false, true},
        {ZrAppType::Installer, present, false, false},
        {ZrAppType::ERechnungToolkit, present, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The version is static and survives the previous application; clearing it shows whether
        // this start got far enough to set it.
        QCoreApplication::setApplicationVersion(QString());
        // Must exist before start(), because the error box blocks inside the constructor until
        // something answers it.
        ModalBoxCloser closer;
        auto application = start(c.type, {QStringLiteral("/P=") + c.file});
        EXPECT_EQ(application->quitCalled(), c.stops);
        EXPECT_FALSE(application->bootstrapNeeded());
        EXPECT_EQ(QCoreApplication::applicationVersion().isEmpty(), c.stops);
        ZrString appData;
        application->environment()->attribute(eiAppDataPath, appData);
        EXPECT_EQ(!appData.isEmpty(), c.reads);
        // Lets the queued start of the driver run for cases without a box, so that an empty title
        // list means no box was met.
        QCoreApplication::processEvents();
        EXPECT_EQ(closer.titles(), c.stops ? QStringList {QStringLiteral("Failed loading workstation configuration!")}
                                           : QStringList());
        // The driver has to go before the application whose thread it lives in.
        closer.stop();
        application.reset();
    }
}

TEST_F(ZrCoreApplicationTest, DpiSwitchOverridesTheSpecialFeatureExceptForServices)
{
    QDir().mkpath(m_folder.filePath("appdata"));
    writeFile(m_folder.filePath("appdata/Global.ini"), "[SpecialFeatures]\r\nDPI=auto\r\n");
    const QString file = configuration("[Directories]\r\nAppData=" + QFile::encodeName(m_folder.filePath("appdata"))
                                       + "\r\n");
    // The factor is the requested DPI divided by the base, which is 96 unless given: 120 / 96 =
    // 1.25 and 144 / 120 = 1.2. A word or a missing first number gives 1.0, and "auto" works in
    // capitals too. A service ignores the switch; applying it would give 1.25 instead of 1.0.
    struct Case
    {
        ZrAppType type;
        const char *dpi;
        double factor;
    } cases[] = {
        {ZrAppType::None, "/DPI=120", 1.25},    {ZrAppType::SessionManager, "/dpi=144:120", 1.2},
        {ZrAppType::None, "/DPI=word", 1.0},    {ZrAppType::None, "/DPI=:120", 1.0},
        {ZrAppType::None, "/DPI=AUTO", 0.0},    {ZrAppType::Service, "/DPI=120", 1.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.dpi);
        // Correction is on before the start, so an expected 1.0 has to be set by the start itself.
        // For a service it is switched off again, because there the start must leave the setting
        // as it finds it.
        ZrHighDpi::setDpiCorrectionEnabled(true, 96, 192);
        if (c.type == ZrAppType::Service)
            ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
        auto application = start(c.type, {QStringLiteral("/P=") + file, QString::fromLatin1(c.dpi)});
        // 0 stands for the screen's own DPI on base 96.
        const double expected = c.factor > 0 ? c.factor : QGuiApplication::primaryScreen()->logicalDotsPerInchX() / 96;
        EXPECT_DOUBLE_EQ(ZrHighDpi::getDpiAdjustFactor(static_cast<QWidget *>(nullptr)), expected);
        application.reset();
    }
}

TEST_F(ZrCoreApplicationTest, RootCertificateAndBranchOnlyForProgramsOfAKind)
{
    const QString file = configuration("[Directories]\r\n");
    // The certificate may already be in the default configuration, so the checks compare with this
    // count and not with 0 or 1.
    const int before = isrgRootCount();
    if (before < 0)
        GTEST_SKIP() << "the system's certificate store is not installed";
    {
        // Runs before the session manager's case, since a certificate added to the process-wide
        // configuration would still be counted here. Without the /f switch the branch is "1".
        auto application = start(ZrAppType::None, {QStringLiteral("/P=") + file});
        EXPECT_EQ(isrgRootCount(), before);
        ZrString branch;
        application->environment()->attribute(eiBranchID, branch);
        EXPECT_EQ(branch, QStringLiteral("1"));
    }
    {
        // A program of a kind adds the certificate exactly once, and the lower-case switch sets
        // the branch.
        auto application = start(ZrAppType::SessionManager, {QStringLiteral("/P=") + file, QStringLiteral("/f=12")});
        EXPECT_EQ(isrgRootCount(), before + 1);
        ZrString branch;
        application->environment()->attribute(eiBranchID, branch);
        EXPECT_EQ(branch, QStringLiteral("12"));
    }
}

// URLs that come before any handler are held back and handed to the first one registered, in their
// order. The second handler gets only what arrives after its registration, so "three" is recorded
// twice and the earlier two once.
TEST_F(ZrCoreApplicationTest, UrlsReachEveryHandlerAndWaitForTheFirst)
{
    s_received.clear();
    // The arguments are set up by hand because start() builds the base class, which does not offer
    // the URL entry point to the test.
    m_arguments = {"ZrCoreTests"};
    m_argv = {m_arguments[0].data(), nullptr};
    m_argc = 1;
    UrlApplication application(m_argc, m_argv.data(), ZrAppType::None);
    application.p_handleUrl(QStringLiteral("corvella://one"));
    application.p_handleUrl(QStringLiteral("corvella://zwei-ü"));
    // The addresses of these characters serve as user data. The cast is needed for the void
    // pointer; receiveUrl only reads through it.
    static const char a = 'a', b = 'b';
    application.addUrlHandler(const_cast<char *>(&a), receiveUrl);
    application.addUrlHandler(const_cast<char *>(&b), receiveUrl);
    application.p_handleUrl(QStringLiteral("corvella://three"));
    EXPECT_EQ(s_received, (QStringList {QStringLiteral("a:corvella://one"), QStringLiteral("a:corvella://zwei-ü"),
                                        QStringLiteral("a:corvella://three"), QStringLiteral("b:corvella://three")}));
}

TEST_F(ZrCoreApplicationTest, IpcCallNeedsTheServerWhichIsMadeOnce)
{
    auto application = start(ZrAppType::None, {});
    char result[1024];
    // Filled with a marker to show that a call without a server returns 0 and leaves the first
    // byte of the buffer alone.
    std::memset(result, 'x', sizeof result);
    EXPECT_EQ(application->ipcCall(ZrAppType::Roradi, "object", "function", result, nullptr, "p2", nullptr, nullptr,
                                   nullptr),
              0);
    EXPECT_EQ(result[0], 'x');
    EXPECT_EQ(application->ipc(), nullptr);
    ZrLocalIpcServer *server = application->createIpcServer(1);
    ASSERT_NE(server, nullptr);
    // A different argument makes no difference once a server exists: the same object comes back.
    EXPECT_EQ(application->createIpcServer(2), server);
    EXPECT_EQ(application->ipc(), server);
    EXPECT_EQ(ZrCoreApplication::instance(), application.get());
    EXPECT_EQ(ZrCoreApplication::mimeDatabase(), ZrCoreApplication::mimeDatabase());
}

// The probe program, copied into a program folder of its own with the workstation's files.
class ZrCoreApplicationStartUp : public ::testing::Test
{
protected:
    // Lays out a program folder with both configuration files beside the copied probe. The
    // password is stored encrypted with the user name as the second argument, so the probe must
    // decrypt it to report the original text.
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        m_program = m_folder.filePath(QStringLiteral("Program/CorvellaProbe"));
        ASSERT_TRUE(QDir().mkpath(m_folder.filePath(QStringLiteral("Program"))));
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(ZR_CORE_APPLICATION_PROBE), m_program));
        const QString encrypted = ZrCrypt::Encrypt(QStringLiteral("s3cr\u00e9t"), QStringLiteral("alice"));
        writeFile(m_folder.filePath(QStringLiteral("Program/CorvellaRoradi.ini")),
                  "[Firebird]\r\nUserName=alice\r\nPassword=" + encrypted.toLatin1() + "\r\n");
        writeFile(m_folder.filePath(QStringLiteral("Program/Workstation.ini")),
                  "[Directories]\r\nDocuments=dbhost/3051:/data/main.fdb\r\nAppData="
                      + QFile::encodeName(m_folder.filePath(QStringLiteral("AppData"))) + "\r\n");
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("ZR_PLATFORM_ROOT"), m_folder.filePath(QStringLiteral("platform")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_folder.filePath(QStringLiteral("runtime")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_folder.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Leaks of a probe are not what these tests look at.
        m_environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }

    // Works on a copy of the shared environment, so the mode of one probe does not stay for the
    // next. The caller owns the process object and must keep it while the probe runs.
    void startProbe(QProcess &process, const char *mode, const QStringList &arguments)
    {
        QProcessEnvironment environment = m_environment;
        environment.insert(QStringLiteral("ZR_PROBE_MODE"), QString::fromLatin1(mode));
        environment.insert(QStringLiteral("ZR_PROBE_OUTPUT"), m_folder.filePath(QStringLiteral("received")));
        process.setProcessEnvironment(environment);
        // Keeps error messages out of the standard output, which the callers search and parse.
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // Started from another folder: the program finds its files beside itself.
        process.setWorkingDirectory(QDir::tempPath());
        process.start(m_program, arguments);
    }

    // Runs the probe to its end and turns its "key=value" lines into a map. The cut is at the
    // first equals sign, so a value may contain more of them; lines without a key are skipped. A
    // key that was not printed later reads as an empty string.
    QMap<QString, QString> report(const QStringList &arguments)
    {
        QProcess process;
        startProbe(process, "report", arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().constData();
        QMap<QString, QString> values;
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            const int at = line.indexOf('=');
            if (at > 0)
                values.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
        }
        return values;
    }

    QTemporaryDir m_folder;
    QString m_program;
    QProcessEnvironment m_environment;
};

// The upper-case /F sets the branch as /f does, and the switch given as "x" is found as "X". The
// paths must come out right although the probe is started from another folder.
TEST_F(ZrCoreApplicationStartUp, ProgramReadsItsWorkstationAndDecryptsTheDatabasePassword)
{
    const QMap<QString, QString> values = report({QStringLiteral("/F=7"), QStringLiteral("/x=wert ä")});
    EXPECT_EQ(values.value("quit"), "0");
    EXPECT_EQ(values.value("branch"), "7");
    EXPECT_EQ(values.value("programPath"), m_folder.filePath(QStringLiteral("Program")));
    EXPECT_EQ(values.value("appData"), m_folder.filePath(QStringLiteral("AppData")));
    EXPECT_EQ(values.value("version"), "7.4");
    EXPECT_EQ(values.value("bootstrap"), "0");
    EXPECT_EQ(values.value("database"), "dbhost/3051:/data/main.fdb");
    EXPECT_EQ(values.value("user"), "alice");
    EXPECT_EQ(values.value("password"), QStringLiteral("s3cr\u00e9t"));
    EXPECT_EQ(values.value("characterSet"), "UTF8");
    EXPECT_EQ(values.value("X"), QStringLiteral("wert ä"));
}

TEST_F(ZrCoreApplicationStartUp, SecondStartHandsItsCommandLineToTheRunningFirst)
{
    QProcess first;
    startProbe(first, "first", {});
    QByteArray said;
    // The second instance may start only when the first has reported that it is ready; its output
    // can arrive in several pieces.
    while (!said.contains("ready\n")) {
        ASSERT_TRUE(first.waitForReadyRead(60000)) << "the first instance did not start";
        said += first.readAllStandardOutput();
    }
    QProcess second;
    // The empty argument and the characters outside ASCII must survive both the start of the
    // process and the handover.
    startProbe(second, "second", {QStringLiteral("/P=Workstation.ini"), QString(), QStringLiteral("Grüße «€»")});
    ASSERT_TRUE(second.waitForFinished(60000));
    EXPECT_TRUE(second.readAllStandardOutput().contains("sent=1"));
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);

    QFile output(m_folder.filePath(QStringLiteral("received")));
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    QDataStream stream(&output);
    QStringList received;
    stream >> received;
    ASSERT_FALSE(received.isEmpty());
    // Only the last three entries are compared, because the list that is handed over may begin
    // with entries of its own, ahead of the given arguments.
    EXPECT_EQ(received.mid(received.size() - 3),
              (QStringList {QStringLiteral("/P=Workstation.ini"), QString(), QStringLiteral("Grüße «€»")}));
}

TEST(ZrDatabaseLoginInformation, WithoutApplicationObjectTheDefaultsOfTheSettingsApply)
{
    // A precondition: with an application left over from an earlier test, the login data would not
    // have to come from the defaults.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ZrTest::ScopedEnvironment password("ZR_DEFAULT_DATABASE_PASSWORD", "from-the-setting");
    ZrString database, user, secret, characterSet;
    EXPECT_EQ(GetDataDatabaseLoginInformation(database, user, secret, characterSet), 1);
    EXPECT_EQ(secret, QStringLiteral("from-the-setting"));
    EXPECT_EQ(characterSet, QStringLiteral("UTF8"));
    EXPECT_FALSE(user.isEmpty());
    EXPECT_EQ(GetFilesDatabaseLoginInformation(database, user, secret, characterSet), 1);
    EXPECT_EQ(secret, QStringLiteral("from-the-setting"));
    // This variant differs in the character set, WIN1252 instead of UTF8, and returns 1 as the
    // other two do.
    EXPECT_EQ(GetDataDatabaseLoginInformationMFC(database, user, secret, characterSet), 1);
    EXPECT_EQ(characterSet, QStringLiteral("WIN1252"));
}
