/*
 * Checks the wizard page for the installation folders: a test puts base folders and ports into a
 * settings object, builds the page on it, and compares drive records, row marks, message boxes and
 * stored settings with exact values. The fixture packs one setup data file for the whole suite;
 * its measured archive sizes plus fixed margins give the space a volume must offer. Folders go
 * into the settings before the page is built. A ModalDriver must exist before a call that may open
 * a box, because the call blocks until the box is closed. One test restarts this program in a
 * mount namespace of its own.
 */
#include "ZrChooseLocationPage.h"
#include "ZrFirebirdConfigWidget.h"
#include "ZrFirebirdPortWidget.h"
#include "ZrFormatHelpers.h"
#include "ZrPageTestSupport.h"
#include "ZrPathSelectionWidget.h"
#include "ZrSetupDataLocation.h"
#include "ZrTcpPortCheckerWidget.h"
#include "ZrVolumes.h"
#include "ZrWizardTestSupport.h"
#include "../Setup/ZrSetupTestSupport.h"

#include <QDeadlineTimer>
#include <QFileDialog>
#include <QPushButton>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <memory>
#include <vector>

#include <unistd.h>

using namespace ZrPageTest;
using Setup::ZrSettings;
using ZrTest::ModalDriver;

namespace {

// Bytes that the page adds to an archive's size for each folder. The products are computed in int
// before they widen: 1000 * 1024 * 1024 is 1048576000 and fits, but a margin of 2048 MiB or more
// needs a qint64 operand.
constexpr qint64 kProgramMargin = 40 * 1024 * 1024;
constexpr qint64 kAppDataMargin = 100 * 1024 * 1024;
constexpr qint64 kDatabaseMargin = 1000 * 1024 * 1024;

// Holds the setup data shared by the suite and fresh settings for each test. The helpers with
// ASSERT macros return void, as gtest demands, and a failure in them ends only the helper, not the
// test that called it.
class ZrChooseLocationPageTest : public PageTest
{
protected:
    // Setup data with the three archives, and one whose name differs only in case; made once.
    static void SetUpTestSuite()
    {
        ZrToolsTest::application();
        s_setup = std::make_unique<QTemporaryDir>();
        QList<std::pair<QString, QString>> archives;
        // The payloads differ so that a mixed-up archive changes the sums. "Program" and "program"
        // become two files in one folder, which needs a case-sensitive file system.
        const QList<std::pair<QString, int>> contents{{"Program", 3000}, {"AppData", 9000}, {"Database", 20000}, {"program", 70000}};
        for (const auto &[name, bytes] : contents) {
            // The first arg fills %1 and the second %2, so the first entry gives [('Program/f',
            // 'file', b'x' * 3000)].
            const QString tar = ZrSetupTest::pyTar(s_setup->filePath(name + QStringLiteral(".tar")),
                                                   QStringLiteral("[('%1/f', 'file', b'x' * %2)]").arg(name).arg(bytes));
            // A tar file is larger than its payload because of headers and block padding, so the
            // size is measured on the file instead of being taken from the table.
            s_sizes[name] = QFileInfo(tar).size();
            archives.append({name, tar});
        }
        ZrSetupTest::pack(s_setup->filePath(QStringLiteral("Setup.dat")), archives);
    }
    // Destroying the QTemporaryDir removes its folder with the tar files and Setup.dat, so this
    // may run only after the last test.
    static void TearDownTestSuite() { s_setup.reset(); }

    void SetUp() override
    {
        // The base fixture is set up first; the folder set after it is the one with this suite's
        // archives.
        PageTest::SetUp();
        setSetupDataFolderForTests(s_setup->path());
    }
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    // The page gets a pointer to m_settings, which outlives it because the page is a local of the
    // test body. Tests set folders and ports before calling this.
    std::unique_ptr<ZrChooseLocationPage> makePage()
    {
        return std::make_unique<ZrChooseLocationPage>(true, &m_settings, wizardTexts(), nullptr,
                                                      QStringLiteral("Directories"), QStringLiteral("Where to install"));
    }

    // Finds a row by its object name. An unknown name gives null, and the callers use the result
    // without a check, so the names must match those of the page.
    static ZrPathSelectionWidget *row(ZrChooseLocationPage &page, const char *name)
    {
        return page.findChild<ZrPathSelectionWidget *>(QLatin1String(name));
    }

    // The rows as the user sees them: text and colour mark, in page order.
    static QStringList marks(ZrChooseLocationPage &page)
    {
        // Only the style sheets are collected, in the order program, app data, database, Firebird.
        // For example {"color:red", "", "", "color:black;"} is a marked program row, two plain
        // rows and a black Firebird row. Red is written without a semicolon and black with one,
        // and the comparison is exact.
        QStringList result;
        for (const char *name : {"programRow", "appDataRow", "databaseRow", "firebirdRow"})
            result << row(page, name)->styleSheet();
        return result;
    }

    // Shows the page and waits until the edits' delayed reloads of the folders it set have run: one
    // arriving while a box of saveSettings is open would repaint the rows it marked.
    static void showSettled(ZrChooseLocationPage &page)
    {
        // The spies are connected before showPage(), so a signal sent while the page is being
        // shown is counted too. Names and spies share the index i below.
        const char *const names[] = {"programRow", "appDataRow", "databaseRow", "firebirdRow"};
        std::vector<std::unique_ptr<QSignalSpy>> spies;
        for (const char *name : names)
            spies.push_back(std::make_unique<QSignalSpy>(row(page, name), &ZrPathSelectionWidget::pathChangeFinished));
        page.showPage();
        for (size_t i = 0; i < spies.size(); ++i) {
            // wait() looks only for a further signal, so a row that has already reported must be
            // skipped or it would run into the timeout. A row with an empty path is not waited
            // for, which OnlyFixedDrivesAreAllowed relies on.
            if (!row(page, names[i])->path().isEmpty() && spies[i]->isEmpty())
                ASSERT_TRUE(spies[i]->wait(10000)) << names[i];
        }
    }

    // Waits until both port fields have their result after the pause.
    static void waitForPorts(ZrChooseLocationPage &page)
    {
        auto *ports = page.findChild<ZrFirebirdPortWidget *>();
        ASSERT_TRUE(ports);
        QDeadlineTimer deadline(10000);
        // qWait() keeps the event loop running, which the delayed checks need to make progress.
        // The loop ends quietly at the deadline, and the two assertions after it report which port
        // was not ready.
        while (!deadline.hasExpired() && (ports->portState() != portAvailable || ports->eventPortState() != portAvailable))
            QTest::qWait(20);
        ASSERT_EQ(ports->portState(), portAvailable);
        ASSERT_EQ(ports->eventPortState(), portAvailable);
    }

    // Base folders of their own below the sandbox.
    void useFolders(const QString &program, const QString &appData, const QString &database)
    {
        // The texts are stored as given; callers also pass /proc/P, paths with illegal characters
        // and an empty path.
        m_settings.setProgramPath(program);
        m_settings.setAppDataPath(appData);
        m_settings.setDatabasePath(database);
    }

    static void touch(const QString &file)
    {
        // The parent folders are created first because open() does not create them. WriteOnly
        // makes an empty file, which is enough for its folder to count as non-empty.
        QDir().mkpath(QFileInfo(file).path());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // The result of mountOf is dereferenced at once, so the path must lie on a volume that it
    // finds.
    QString mountPointOf(const QString &path) const { return ZrVolumes::mountOf(path)->mountPoint; }

    static inline std::unique_ptr<QTemporaryDir> s_setup;
    // The keys are case-sensitive, so "Program" and "program" keep separate sizes. Reading an
    // unknown key with [] would insert 0 and quietly lower an expected sum.
    static inline QMap<QString, qint64> s_sizes;
    ZrSettings m_settings{stInstall};
};

} // namespace

// All three folders lie below the sandbox, so the page has to merge them into one record. The
// margins alone come to 40 + 100 + 1000 = 1140 MiB, and the volume of the sandbox needs that much
// free space plus the archives for enoughSpace to hold.
TEST_F(ZrChooseLocationPageTest, DirectoriesOnOneMountMakeOneRecordOfTheArchiveSizesAndMargins)
{
    useFolders(root("opt/P"), root("docs/A"), root("docs/D"));
    auto page = makePage();
    page->showPage();
    // Has to be an ASSERT, since first() on an empty list is not allowed.
    ASSERT_EQ(page->drives().size(), 1);
    const ZrChooseLocationPage::DriveSpace &drive = page->drives().first();
    EXPECT_EQ(drive.rootName, mountPointOf(root()));
    // The archive named "program" counts for nothing.
    EXPECT_EQ(drive.requiredBytes, s_sizes["Program"] + kProgramMargin + s_sizes["AppData"] + kAppDataMargin
                                       + s_sizes["Database"] + kDatabaseMargin);
    // The Firebird row is not part of the record, although its path lies below the program folder.
    EXPECT_EQ(drive.rows, (QList<ZrPathSelectionWidget *>{row(*page, "programRow"), row(*page, "appDataRow"),
                                                          row(*page, "databaseRow")}));
    EXPECT_TRUE(drive.enoughSpace);
    EXPECT_EQ(row(*page, "firebirdRow")->path(), root("opt/P") + QStringLiteral("/Program/Firebird_3_0"));
    EXPECT_TRUE(page->findChild<QLabel *>(QStringLiteral("spaceWarningLabel"))->isHidden());
    EXPECT_EQ(marks(*page), (QStringList{"", "", "", "color:black;"}));
}

// Each case spreads the folders over volumes and checks the records, the row marks and the
// warning, first on the shown page and again after a refused save.
TEST_F(ZrChooseLocationPageTest, VolumesWithoutSpaceTurnTheirRowsRed)
{
    // /proc and /sys are fixed volumes with no free space at all.
    struct Case
    {
        const char *name;
        QString program, appData, database;
        // Expected mount points in the order in which the rows first reach them; required has one
        // sum for each of them at the same index.
        QStringList roots;
        QList<qint64> required;
        QStringList marks;
        // The roots that the warning names, in the order of its sentences.
        QStringList shortRoots;
    };
    const qint64 program = s_sizes["Program"] + kProgramMargin;
    const qint64 appData = s_sizes["AppData"] + kAppDataMargin;
    const qint64 database = s_sizes["Database"] + kDatabaseMargin;
    const QString sandbox = mountPointOf(root());
    // In the first case /proc needs the program share alone, while the sandbox adds the shares of
    // app data and database. In the second case each volume carries one share, and only the rows
    // on /proc and /sys turn red.
    const Case cases[] = {
        {"first short, second fine", "/proc/P", root("A"), root("D"), {"/proc", sandbox}, {program, appData + database},
         {"color:red", "", "", "color:black;"}, {"/proc"}},
        {"three volumes, two short", "/proc/P", root("A"), "/sys/D", {"/proc", sandbox, "/sys"}, {program, appData, database},
         {"color:red", "", "color:red", "color:black;"}, {"/proc", "/sys"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        useFolders(c.program, c.appData, c.database);
        auto page = makePage();
        page->showPage();
        QStringList roots;
        QList<qint64> required;
        for (const ZrChooseLocationPage::DriveSpace &drive : page->drives()) {
            roots << drive.rootName;
            required << drive.requiredBytes;
        }
        EXPECT_EQ(roots, c.roots);
        EXPECT_EQ(required, c.required);
        EXPECT_EQ(marks(*page), c.marks);
        QString warning;
        for (const QString &shortRoot : c.shortRoots) {
            // roots was filled from drives() in the same order, so an index in one is valid in the
            // other. A short root must therefore also stand in the case's roots.
            const qint64 need = page->drives().at(roots.indexOf(shortRoot)).requiredBytes;
            // The sentences for several short volumes follow each other without a separator, and
            // the available space is 0 for both /proc and /sys.
            warning += QStringLiteral("<font color='red'>There is not enough space on '%1'!</font> (<b>Required:</b> %2 "
                                      "<b>Available:</b> %3)")
                           .arg(shortRoot, BytesToReadableFormat(need, 2), BytesToReadableFormat(0, 2));
        }
        auto *label = page->findChild<QLabel *>(QStringLiteral("spaceWarningLabel"));
        EXPECT_EQ(label->text(), warning);
        EXPECT_FALSE(label->isHidden());
        if (c.shortRoots.size() == 2)
            screenshot(*page, QStringLiteral("location-no-space"));

        // Created before saveSettings(), which opens the warning as a modal box and would
        // otherwise wait for a user.
        ModalDriver driver;
        EXPECT_FALSE(page->saveSettings());
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Information);
        EXPECT_EQ(driver.boxes().first().text, warning);
        // The refused save leaves the marks as they were when the page was shown.
        EXPECT_EQ(marks(*page), c.marks);
    }
}

// The positions count in the original text, so tags already inserted must not shift later ones: in
// "a|b<c" position 3 is still the "<" after the "|" at 1 has been wrapped. The marked character
// itself is put out unescaped.
TEST_F(ZrChooseLocationPageTest, HighlightCharacters)
{
    struct Case
    {
        QString text;
        QList<int> positions;
        QString expected;
    };
    const QString b = QStringLiteral("<b style='color:red'>");
    const Case cases[] = {
        {"/opt/?x", {5}, "/opt/" + b + "?</b>x"},
        {"a|b<c", {1, 3}, "a" + b + "|</b>b" + b + "<</b>c"},
        {"?", {0}, b + "?</b>"},
        {"ab~", {2}, "ab" + b + "~</b>"},
        {"plain", {}, "plain"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrChooseLocationPage::highlightCharacters(c.text, c.positions), c.expected) << c.text.toStdString();
}

TEST_F(ZrChooseLocationPageTest, IllegalCharactersAndNonEmptyFoldersHoldThePage)
{
    const QString b = QStringLiteral("<b style='color:red'>");
    // Puts a name below the common folder f, which the loop can then clear as a whole: f("P") is
    // root("f/P").
    auto f = [this](const QString &name) { return root(QStringLiteral("f/") + name); };
    struct Case
    {
        const char *name;
        QString program, appData, database;
        QStringList filled;  // files made before the check
        QString firebird;    // typed over the derived Firebird folder when not empty
        QString box;         // the critical box's text, empty when the page passes
        QStringList marks;   // rows on volumes with room lose the black of the check's start
    };
    // The first case has a file in the program folder too, yet neither the box nor the marks
    // mention it. With "P|" the Firebird row turns red as well, because its derived path contains
    // the "|", but the box lists only the program and database paths. The file in D/sub shows that
    // a subfolder is enough to make D non-empty.
    const Case cases[] = {
        {"illegal characters win over non-empty folders", f("P"), f("A?x"), f("D"), {f("P/file")}, {},
         "The path <b>app data</b> contains illegal characters:<br>" + f("A") + b + "?</b>x",
         {"", "color:red", "", "color:black;"}},
        {"two illegal paths", f("P|"), f("A"), f("D\u00e9"), {}, {},
         "The path <b>program</b> contains illegal characters:<br>" + f("P") + b + "|</b><br><br>"
             + "The path <b>database</b> contains illegal characters:<br>" + f("D") + b + "\u00e9</b>",
         {"color:red", "", "color:red", "color:red"}},
        {"two non-empty folders", f("P"), f("A"), f("D"), {f("P/f"), f("D/sub/f")}, {},
         "The path <b>program</b> is not empty:<br>" + f("P") + "<br><br>"
             + "The path <b>database</b> is not empty:<br>" + f("D"),
         {"color:red", "", "color:red", "color:black;"}},
        {"a non-empty Firebird folder alone passes", f("P"), f("A"), f("D"), {f("F/firebird.conf")}, f("F"), {},
         {"", "", "", "color:red"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Files of the previous case would make its folders non-empty in this one.
        QDir(root(QStringLiteral("f"))).removeRecursively();
        for (const QString &file : c.filled)
            touch(file);
        useFolders(c.program, c.appData, c.database);
        auto page = makePage();
        showSettled(*page);
        // The last case must pass, and a port without an available result could hold the page.
        waitForPorts(*page);
        // Typed after the page has settled, and saved without waiting for the edit's pause, so the
        // save has to work with the text as it stands in the row.
        if (!c.firebird.isEmpty())
            row(*page, "firebirdRow")->findChild<QLineEdit *>()->setText(c.firebird);
        ModalDriver driver;
        EXPECT_EQ(page->saveSettings(), c.box.isEmpty());
        QStringList boxes;
        for (const ZrTest::SeenBox &box : driver.boxes()) {
            EXPECT_EQ(box.icon, QMessageBox::Critical);
            boxes << box.text;
        }
        // Several bad paths share one box; a second box would be a failure.
        EXPECT_EQ(boxes, c.box.isEmpty() ? QStringList() : QStringList{c.box});
        EXPECT_EQ(marks(*page), c.marks);
    }
}

// The folders are given in untidy forms to show that cleaned paths are stored: "P/" becomes P, and
// "A//x/.." becomes A. The Firebird folder and the database files are built on the cleaned paths.
TEST_F(ZrChooseLocationPageTest, GoingOnStoresFoldersDatabasesAndPorts)
{
    useFolders(root("P/"), root("A//x/.."), root("D"));
    auto page = makePage();
    showSettled(*page);
    waitForPorts(*page);
    auto *config = page->findChild<ZrFirebirdConfigWidget *>();
    // No box is expected here, but without a driver an unexpected one would block the test instead
    // of failing it.
    ModalDriver driver;
    ASSERT_TRUE(page->saveSettings());
    EXPECT_TRUE(driver.boxes().isEmpty());
    EXPECT_EQ(m_settings.programPath(), root("P"));
    EXPECT_EQ(m_settings.appDataPath(), root("A"));
    EXPECT_EQ(m_settings.databasePath(), root("D"));
    EXPECT_EQ(m_settings.firebirdPath(), root("P/Program/Firebird_3_0"));
    EXPECT_EQ(m_settings.data1DatabaseFile(), root("D/Database/Data/Data1.fdb"));
    EXPECT_EQ(m_settings.filesDatabaseFile(), root("D/Database/Data/Files.fdb"));
    // Compared with the values shown by the widget, so the test does not depend on particular port
    // numbers.
    EXPECT_EQ(m_settings.firebirdPort(), config->port());
    EXPECT_EQ(m_settings.firebirdEventPort(), config->eventPort());
    // Nothing of the page writes to disk.
    EXPECT_FALSE(QFileInfo::exists(root("P")));
}

TEST_F(ZrChooseLocationPageTest, APortHeldByAnotherProgramHoldsThePage)
{
    QTcpServer held;
    // Port 0 lets the system pick a free port. The server stays open until the test ends, so the
    // page finds that port taken for as long as it looks.
    ASSERT_TRUE(held.listen(QHostAddress::Any, 0));
    m_settings.setFirebirdPort(held.serverPort());
    useFolders(root("P"), root("A"), root("D"));
    auto page = makePage();
    page->showPage();
    auto *ports = page->findChild<ZrFirebirdPortWidget *>();
    QDeadlineTimer deadline(10000);
    // waitForPorts() does not fit here, as it expects both ports to be available. A timeout is not
    // reported by the loop itself but shows in the checks of the box below.
    while (!deadline.hasExpired() && (ports->portState() != portReserved || ports->eventPortState() != portAvailable))
        QTest::qWait(20);
    screenshot(*page, QStringLiteral("location-port-reserved"));
    ModalDriver driver;
    EXPECT_FALSE(page->saveSettings());
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().text,
              QStringLiteral("The port '%1' is reserved! Please choose another port.").arg(held.serverPort()));
}

// The rows other than app data keep the black that the check starts with, unlike in the tests
// where the space check has repainted them.
TEST_F(ZrChooseLocationPageTest, OnlyFixedDrivesAreAllowed)
{
    // An empty folder lies on no volume.
    useFolders(root("P"), QString(), root("D"));
    auto page = makePage();
    showSettled(*page);
    ModalDriver driver;
    EXPECT_FALSE(page->saveSettings());
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Information);
    EXPECT_EQ(driver.boxes().first().text, QStringLiteral("It is only allowed to install on hard drives."));
    EXPECT_EQ(marks(*page), (QStringList{"color:black;", "color:red", "color:black;", "color:black;"}));
}

TEST_F(ZrChooseLocationPageTest, TheDefaultLinkReloadsTheRows)
{
    useFolders(root("mine/P"), root("mine/A"), root("mine/D"));
    auto page = makePage();
    page->showPage();
    screenshot(*page, QStringLiteral("location"));
    ASSERT_EQ(row(*page, "programRow")->path(), root("mine/P"));
    auto *link = page->findChild<QLabel *>(QStringLiteral("defaultLinkLabel"));
    // Emits the label's signal directly, which spares the test a mouse click at the right spot of
    // the text.
    ASSERT_TRUE(QMetaObject::invokeMethod(link, "linkActivated", Q_ARG(QString, link->text())));
    // The default folders are not spelled out: the settings have to change, and each row has to
    // show the new value at once, without waiting for the edit's pause.
    EXPECT_NE(m_settings.programPath(), root("mine/P"));
    EXPECT_EQ(row(*page, "programRow")->path(), m_settings.programPath());
    EXPECT_EQ(row(*page, "appDataRow")->path(), m_settings.appDataPath());
    EXPECT_EQ(row(*page, "databaseRow")->path(), m_settings.databasePath());
    EXPECT_EQ(row(*page, "firebirdRow")->path(), m_settings.programPath() + QStringLiteral("/Program/Firebird_3_0"));

    // A typed folder is counted once the edit has been still for the pause.
    QSignalSpy reloaded(row(*page, "programRow"), &ZrPathSelectionWidget::pathChangeFinished);
    // The spy exists before the text changes, so the reload cannot be missed. Afterwards the
    // Firebird folder is derived anew and the first record has moved to /proc.
    row(*page, "programRow")->findChild<QLineEdit *>()->setText(QStringLiteral("/proc/P"));
    ASSERT_TRUE(reloaded.wait(5000));
    EXPECT_EQ(row(*page, "firebirdRow")->path(), QStringLiteral("/proc/P/Program/Firebird_3_0"));
    EXPECT_EQ(page->drives().first().rootName, QStringLiteral("/proc"));
}

// Runs in a private mount namespace with a 1 MiB tmpfs at ZR_TEST_SMALL_TMPFS.
TEST_F(ZrChooseLocationPageTest, SmallTmpfsChild)
{
    const QString tmpfs = qEnvironmentVariable("ZR_TEST_SMALL_TMPFS");
    if (tmpfs.isEmpty())
        GTEST_SKIP() << "runs only as the child of SmallTmpfsLacksSpace";
    // Makes sure that the mount is really there; without it the folders would lie on the volume
    // below and the results would mean nothing.
    ASSERT_EQ(ZrVolumes::mountOf(tmpfs)->fileSystemType, QStringLiteral("tmpfs"));
    useFolders(tmpfs + QStringLiteral("/P"), tmpfs + QStringLiteral("/A"), root("D"));
    auto page = makePage();
    showSettled(*page);
    // P and A share the tmpfs and D lies in the sandbox. The two margins on the tmpfs come to 140
    // MiB against its size of 1 MiB, so it is short whatever the archives add.
    ASSERT_EQ(page->drives().size(), 2);
    EXPECT_EQ(page->drives().first().rootName, tmpfs);
    EXPECT_FALSE(page->drives().first().enoughSpace);
    EXPECT_TRUE(page->drives().last().enoughSpace);
    ModalDriver driver;
    EXPECT_FALSE(page->saveSettings());
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_TRUE(driver.boxes().first().text.startsWith(
        QStringLiteral("<font color='red'>There is not enough space on '%1'!</font>").arg(tmpfs)));
    EXPECT_EQ(marks(*page), (QStringList{"color:red", "color:red", "", "color:black;"}));
}

TEST_F(ZrChooseLocationPageTest, SmallTmpfsLacksSpace)
{
    // The user id is tested first, so the trial run of unshare happens only as root. execute()
    // gives a non-zero result also when the program cannot be started, which leads to the skip
    // too.
    if (::geteuid() != 0 || QProcess::execute(QStringLiteral("unshare"), {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
        GTEST_SKIP() << "needs root and a private mount namespace";
    const QString tmpfs = m_dir.filePath(QStringLiteral("small"));
    // The mount point must exist before the child's shell mounts on it.
    QDir().mkpath(tmpfs);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ZR_TEST_SMALL_TMPFS"), tmpfs);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // The word after the script is the shell's $0, so $1 is the folder, $2 the test program and $3
    // the filter; passed this way, paths with blanks stay whole. exec hands the exit code of the
    // test program through. /proc/self/exe is resolved here, because inside the shell it would
    // name the shell. The private mount vanishes with the child's namespace and needs no
    // unmounting.
    child.start(QStringLiteral("unshare"),
                {QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"), QStringLiteral("sh"),
                 QStringLiteral("-c"), QStringLiteral("mount -t tmpfs -o size=1m tmpfs \"$1\" && exec \"$2\" \"$3\""),
                 QStringLiteral("sh"), tmpfs, QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                 QStringLiteral("--gtest_filter=ZrChooseLocationPageTest.SmallTmpfsChild")});
    // A loaded machine may take minutes to start the child's Qt and sanitizers; the test's own
    // time limit bounds the wait.
    ASSERT_TRUE(child.waitForFinished(600000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // A skipped child also exits with 0, but then gtest counts 0 passed tests, so the line with
    // one passed test is needed as well.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

// Works on a single path row without a page, once with a cancelled dialog and once with a chosen
// folder.
TEST_F(ZrChooseLocationPageTest, BrowseTakesTheChosenFolderAndCancelChangesNothing)
{
    const QString chosen = root(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    ZrPathSelectionWidget row;
    row.setPath(root(QStringLiteral("typed")));
    // click() returns only after the folder dialog has closed, so the driver with the answer must
    // be made before browse() is called.
    auto browse = [&row] {
        for (QPushButton *button : row.findChildren<QPushButton *>())
            button->click();
    };
    // Wraps an action into a driver step. It returns false for a modal that is not a file dialog,
    // so the action never runs on a foreign window.
    auto answer = [](const std::function<void(QFileDialog *)> &act) {
        return [act](QWidget *modal) {
            auto *dialog = qobject_cast<QFileDialog *>(modal);
            if (!dialog)
                return false;
            act(dialog);
            return true;
        };
    };

    ModalDriver cancel({answer([](QFileDialog *dialog) { dialog->reject(); })});
    browse();
    EXPECT_TRUE(cancel.allStepsDone());
    EXPECT_EQ(row.path(), root(QStringLiteral("typed")));

    ModalDriver choose({[&chosen](QWidget *modal) { return ZrTest::typeAndAccept(modal, chosen); }});
    browse();
    EXPECT_TRUE(choose.allStepsDone());
    EXPECT_EQ(row.path(), chosen) << row.path().toStdString();
    EXPECT_FALSE(choose.timedOut());

    // A read-only row must not open the dialog at all, so its buttons are disabled.
    row.setReadOnly(true);
    for (QPushButton *button : row.findChildren<QPushButton *>())
        EXPECT_FALSE(button->isEnabled());
}
