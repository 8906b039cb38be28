// The road of one server installation: the sample setup package (CTest fixture SetupPackage)
// installed headless by the wizard into a sandbox in the build folder, with the database server
// registered through its service tool and running on loopback. Checked from outside afterwards.
#include "ZrFileExtractor.h"
#include "ZrTestSupport.h"
#include "ZrPlugInImportWin.h"
#include "ZrRoadHarness.h"

#include <QDate>
#include <QDirIterator>
#include <QRegularExpression>
#include <QStorageInfo>

namespace {

// All three paths are compile definitions, so the test looks only where the build put things; they
// are decoded as UTF-8 so that a build folder with non-ASCII letters still works.
const QString s_package = QString::fromUtf8(ZR_SETUP_PACKAGE_DIR);
const QString s_sandbox = QString::fromUtf8(ZR_ROAD_SANDBOX);
const QString s_screenshots = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/server-installation");
// What the location page adds to the archive sizes: program, program data and databases.
constexpr qint64 s_margins = (40 + 100 + 1000) * qint64(1024 * 1024);

using namespace ZrRoad;

// Doing the work in a destructor makes it run on every way out of the test body, including the
// early return that a failed ASSERT takes.
class ServiceTeardown
{
public:
    ~ServiceTeardown() { stopServices(true); }
};

// The bytes the location page wants free: the archive sizes plus its margins.
qint64 requiredBytes()
{
    // The temporary installer only supplies the wizard texts and is gone at the end of this
    // statement. Without an extractor the function returns -1, which the caller's comparison
    // against s_margins catches.
    std::unique_ptr<ZrFileExtractor> extractor(createFileExtractor(ZrInstaller(stInstall).wizardTexts(), nullptr));
    if (!extractor)
        return -1;
    qint64 bytes = s_margins;
    for (const ZrArchiveInfo &archive : extractor->archiveList()) {
        // Other archives in the package do not count towards the needed space, and one without a
        // known size adds 0. The margins alone are 1140 MiB, so archives of 10, 20 and 30 MiB
        // would give 1200 MiB.
        if (archive.name == QLatin1String("Program") || archive.name == QLatin1String("AppData")
            || archive.name == QLatin1String("Database"))
            bytes += archive.size.value_or(0);
    }
    extractor->close();
    return bytes;
}

class ZrServerInstallationRoadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        // A failure or skip here ends SetUp before anything is deleted. GoogleTest then leaves out
        // the test body but still calls TearDown.
        ASSERT_TRUE(QFile::exists(s_package + QStringLiteral("/Setup.dat")))
            << "run the test through ctest (fixture SetupPackage)";
        if (QStandardPaths::findExecutable(QStringLiteral("isql-fb")).isEmpty()
            || !QFile::exists(QStringLiteral("/usr/sbin/firebird")))
            GTEST_SKIP() << "Debian's Firebird server is not installed";
        // A sandbox a broken earlier run left behind goes, with its services.
        stopServices(true);
        // The services have to be stopped first, because a server still running would be working
        // on the files that are removed here.
        QDir(s_sandbox).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(root()));
        setSetupDataFolderForTests(s_package);
        // The installer's own ini lies beside the program.
        QFile::remove(ChildRun::installerIni());
        // QFile::copy refuses to overwrite an existing file, which is why an ini left beside the
        // program is removed just before.
        ASSERT_TRUE(QFile::copy(s_package + QStringLiteral("/Setup.ini"), ChildRun::installerIni()));
    }
    void TearDown() override
    {
        // Undoes the process-wide folder override and takes the copied ini away again. The sandbox
        // is not removed here; the next SetUp does that.
        setSetupDataFolderForTests(QString());
        QFile::remove(ChildRun::installerIni());
    }

    // The platform root is a subfolder of the sandbox, so the test's own files, such as the
    // client's lock folder, can lie beside the installed tree rather than in it.
    static QString root() { return s_sandbox + QStringLiteral("/root"); }

    // Walks the full installation to the finish page, saving every page; returns the page ids.
    // The package's plug-ins are all marked, as the user finds them.
    QList<int> walk(ZrInstaller &installer)
    {
        // The callback gets each page with its id and acts on page 10 alone. A page without the
        // plug-in widget counts as 0 plug-ins, so it fails the expectation instead of
        // dereferencing null, and the walk goes on either way.
        return walkInstallation(installer, s_screenshots, 0, 0, [](int id, QWidget *page) {
            if (id != 10)
                return;
            auto *plugIns = page->findChild<ZrPlugInImportWin *>();
            EXPECT_EQ(plugIns ? plugIns->plugInList().size() : 0, 3);
        });
    }

    // Members are constructed with the fixture, so the variable is set before SetUp runs.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(root())};
    // Id128 gives 32 hex digits without braces or dashes, of which the first 20 are kept. It must
    // stay declared above m_defaultPassword, since members are initialised in declaration order.
    const QString m_password = QUuid::createUuid().toString(QUuid::Id128).left(20);
    ZrTest::ScopedEnvironment m_defaultPassword{"ZR_DEFAULT_DATABASE_PASSWORD", m_password.toUtf8()};
};

TEST_F(ZrServerInstallationRoadTest, InstallsTheSamplePackageWithTheServerRunning)
{
    const qint64 required = requiredBytes();
    // One comparison covers two failures: -1 when there was no extractor, and exactly s_margins
    // when no counted archive had a size.
    ASSERT_GT(required, s_margins) << "the sample package cannot be read";
    // QStorageInfo needs an existing path, which SetUp has made; for an invalid one it reports -1
    // and the next assertion stops the test before installing.
    const qint64 available = QStorageInfo(s_sandbox).bytesAvailable();
    ASSERT_GT(available, required) << "the installation needs " << required / (1024 * 1024) << " MiB free on the volume of "
                                   << s_sandbox.toStdString() << ", which has " << available / (1024 * 1024) << " MiB";

    // The installation keeps the location page's ports, the server's defaults.
    const DefaultPortsLock ports;
    ASSERT_TRUE(ports.failure().isEmpty()) << ports.failure().toStdString();
    // Declared after the port lock and before the installer. Destruction runs in reverse, so the
    // installer goes first, then the services stop, and only then are the ports released.
    const ServiceTeardown teardown;
    QElapsedTimer elapsed;
    elapsed.start();
    // Created before the installer so that it is there for every box the run may raise; its list
    // of boxes is read once the walk is over.
    RunAnswers driver;
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    const QList<int> pages = walk(installer);
    std::cout << "server installation: " << elapsed.elapsed() / 1000.0 << " s" << std::endl;
    // The exact sequence is compared, so an extra, missing or reordered page fails, as would a
    // visit to 3, 5 or 6.
    EXPECT_EQ(pages, QList<int>({1, 2, 4, 7, 8, 9, 10, 11, 12}));
    // The finish page's notes are information; nothing may go wrong on the way.
    for (const QString &box : driver.boxes()) {
        std::cout << box.toStdString() << std::endl;
        // Each box text is expected to begin with its kind; boxes of other kinds are printed but
        // do not fail the test.
        EXPECT_FALSE(box.startsWith(QLatin1String("critical"))) << box.toStdString();
    }

    // This refers into the installer and is used again further down for the share names and the
    // host. That works after close() because the installer itself lives until the end of the test.
    Setup::ZrSettings &settings = installer.settings();
    const QString program = settings.programPath();
    const QString appData = settings.appDataPath();
    const QString database = settings.databasePath();
    const QString firebird = settings.firebirdPath();
    const int port = settings.firebirdPort();
    // Shows that the root from the environment took effect and the program did not land outside
    // the sandbox.
    EXPECT_TRUE(program.startsWith(root())) << program.toStdString();
    EXPECT_TRUE(program.endsWith(QLatin1String("/Program"))) << program.toStdString();
    EXPECT_FALSE(settings.hasErrors());
    installer.close();

    // The server that the service tool registered answers on loopback.
    QProcessEnvironment client = QProcessEnvironment::systemEnvironment();
    client.insert(QStringLiteral("FIREBIRD"), firebird);
    client.insert(QStringLiteral("FIREBIRD_LOCK"), s_sandbox + QStringLiteral("/client-lock"));
    client.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
    // The installation made its own password and stored it for the suite.
    const QString stored = storedPasswordText(program);
    EXPECT_FALSE(stored.isEmpty());
    // User and password reach isql through the environment, so neither appears among its
    // arguments.
    client.insert(QStringLiteral("ISC_PASSWORD"), ZrCrypt::Decrypt(stored, QStringLiteral("SYSDBA")));
    QDir().mkpath(s_sandbox + QStringLiteral("/client-lock"));
    const QString connection = QStringLiteral("127.0.0.1/%1:%2/Data/Data1.fdb").arg(port).arg(database);
    ToolResult answer;
    // The timer is invalid until started, so the first attempt always takes place. Later ones
    // follow at 200 ms intervals until one succeeds or 20 s have passed; after a timeout, answer
    // holds the last attempt for the checks below.
    for (QElapsedTimer waited; !waited.isValid() || waited.elapsed() < 20000; QTest::qWait(200)) {
        if (!waited.isValid())
            waited.start();
        // With -b isql stops at the first error and returns a non-zero code, which the loop relies
        // on. The 'zr-' prefix makes the count recognisable among isql's headings and padding.
        answer = run(QStandardPaths::findExecutable(QStringLiteral("isql-fb")), {QStringLiteral("-q"), QStringLiteral("-b"), connection},
                     "SELECT 'zr-' || COUNT(*) FROM db_version;\n", client);
        if (answer.exitCode == 0)
            break;
    }
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QStringLiteral("zr-1"))) << answer.out.toStdString();
    // The plug-ins went into the main database only; the first start's preparation reached both.
    for (const auto &[folder, materials, addresses] :
         {std::make_tuple(QStringLiteral("Data"), 5, 2), std::make_tuple(QStringLiteral("DataTest"), 0, 0)}) {
        // Both databases answer the same three queries in one session each. Data must hold 5
        // materials and 2 addresses, DataTest none, while the business year must start on 1
        // January of the current year in both.
        const ToolResult rows = run(QStandardPaths::findExecutable(QStringLiteral("isql-fb")),
                                 {QStringLiteral("-q"), QStringLiteral("-b"),
                                  QStringLiteral("127.0.0.1/%1:%2/%3/Data1.fdb").arg(port).arg(database, folder)},
                                 "SELECT 'year-' || value_year || '-' || value_month || '-' || value_day FROM CS_BUSINESSYEAR;\n"
                                 "SELECT 'materials-' || COUNT(*) FROM md_material;\n"
                                 "SELECT 'addresses-' || COUNT(*) FROM add_main;\n",
                                 client);
        EXPECT_EQ(rows.exitCode, 0) << rows.err.toStdString();
        EXPECT_TRUE(rows.out.contains(QStringLiteral("year-%1-1-1").arg(QDate::currentDate().year())))
            << folder.toStdString() << ": " << rows.out.toStdString();
        EXPECT_TRUE(rows.out.contains(QStringLiteral("materials-%1").arg(materials)))
            << folder.toStdString() << ": " << rows.out.toStdString();
        EXPECT_TRUE(rows.out.contains(QStringLiteral("addresses-%1").arg(addresses)))
            << folder.toStdString() << ": " << rows.out.toStdString();
    }

    // The uninstall entry, both shares and the Workstation files, read by Python.
    const ToolResult python = run(ZrTest::python3(), {QStringLiteral("-c"), QStringLiteral(R"(
import configparser, json, os, sys
root, program = sys.argv[1], sys.argv[2]
machine = os.path.join(root, 'machine')
def find(node, path):
    if not path:
        return node
    for key in node.get('keys', []):
        if key['name'].lower() == path[0].lower():
            return find(key, path[1:])
    return None
hive = json.load(open(os.path.join(machine, 'registry.HKEY_LOCAL_MACHINE.json'), encoding='utf-8'))
uninstall = find(hive, ['Software', 'Microsoft', 'Windows', 'CurrentVersion', 'Uninstall'])
entries = [k for k in (uninstall or {}).get('keys', []) if any(v['name'] == 'UninstallString' for v in k['values'])]
print('uninstall:', len(entries) == 1)
shares = json.load(open(os.path.join(machine, 'shares.json'), encoding='utf-8'))['shares']
print('shares:', sorted(share['name'] for share in shares))
for name in ('Workstation.ini', 'WorkstationTest.ini'):
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    ini.read(os.path.join(program, name), encoding='cp1252')
    print(name, ini['Directories']['Documents'], ini['FindEngine']['Database'], ini['Backend']['ServerPort'])
)"),
                                                        root(), program});
    EXPECT_EQ(python.exitCode, 0) << python.err.toStdString();
    std::cout << python.out.toStdString();
    EXPECT_TRUE(python.out.contains(QStringLiteral("uninstall: True"))) << python.out.toStdString();
    EXPECT_TRUE(python.out.contains(settings.programShareName())) << python.out.toStdString();
    EXPECT_TRUE(python.out.contains(settings.appDataShareName())) << python.out.toStdString();
    // The first value after the file name is the full connection string, the second the folder
    // name, as in "Workstation.ini host/3050:/db/Data/Data1.fdb Data".
    EXPECT_TRUE(python.out.contains(QStringLiteral("Workstation.ini %1/%2:%3/Data/Data1.fdb Data")
                                        .arg(settings.databaseHost())
                                        .arg(port)
                                        .arg(database)))
        << python.out.toStdString();
    EXPECT_TRUE(python.out.contains(QStringLiteral("WorkstationTest.ini")) && python.out.contains(QStringLiteral("/DataTest/Data1.fdb DataTest")))
        << python.out.toStdString();

    // The server's configuration.
    QFile conf(firebird + QStringLiteral("/firebird.conf"));
    ASSERT_TRUE(conf.open(QIODevice::ReadOnly));
    const QByteArray confText = conf.readAll();
    // The line breaks matter: the leading one rules out a commented-out "#RemoteServicePort", the
    // trailing one keeps 3050 from matching 30501. The second form covers the entry being the very
    // first line, with no break before it.
    EXPECT_TRUE(confText.contains("\nRemoteServicePort = " + QByteArray::number(port) + "\n")
                || confText.startsWith("RemoteServicePort = " + QByteArray::number(port) + "\n"));
    EXPECT_TRUE(confText.contains("\nRelaxedAliasChecking = 1"));
    EXPECT_TRUE(confText.contains("\nWireCrypt = Enabled\n"));

    // Permissions: database and server folders closed to everyone else, program data open to
    // the users, the program readable by all.
    const auto acl = [](const QString &path) { return run(QStringLiteral("getfacl"), {QStringLiteral("-pc"), path}).out; };
    for (const QString &folder : {database, firebird}) {
        const QString entries = acl(folder);
        EXPECT_TRUE(entries.contains(QLatin1String("group:sudo:rwx"))) << entries.toStdString();
        // The leading line break ties the match to the folder's own entry, as an inherited one
        // reads "default:other::".
        EXPECT_TRUE(entries.contains(QLatin1String("\nother::---"))) << entries.toStdString();
    }
    const QString appDataEntries = acl(appData);
    EXPECT_TRUE(appDataEntries.contains(QLatin1String("group:users:rwx"))) << appDataEntries.toStdString();
    // The dot stands for the read flag, so "other::rw-" would match and fail, while "other::r-x"
    // passes.
    EXPECT_FALSE(appDataEntries.contains(QRegularExpression(QStringLiteral("\nother::.w")))) << appDataEntries.toStdString();
    EXPECT_TRUE(acl(program).contains(QLatin1String("\nother::r-x")));

    // The links are valid desktop entries.
    int links = 0;
    for (QDirIterator it(root(), {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        // next() advances the iterator and returns the path; filePath() in the message below still
        // names that same file.
        const ToolResult validate = run(QStringLiteral("desktop-file-validate"), {it.next()});
        EXPECT_EQ(validate.exitCode, 0) << it.filePath().toStdString() << ": " << validate.out.toStdString();
        ++links;
    }
    // Without a minimum, a search that found no links at all would pass unnoticed.
    EXPECT_GE(links, 4);
}

} // namespace
