/*
 * Tests the steps that prepare a database at the first start, from building one project path up to
 * the whole of PrepareDatabase. The PreparedDatabaseTest cases seed known rows, run a step and
 * read the rows back, while the FirstStartTest cases cover errors, message boxes and the CAD
 * library. PrepareDatabase folds the results of its parts into one number, with the library's as
 * the ones part. The library cases start this test program again as a child, and environment
 * variables tell the child which stub to use and what to expect.
 */
#include "PrepareStart.h"
#include "ZrEnvironment.h"
#include "ZrFirstStartTestSupport.h"
#include "ZrProgMeter.h"
#include "ZrScopedEnvironmentRestore.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstring>

using namespace ZrFirstStartTest;

namespace {

class NullMeter : public ZrProgMeter
{
public:
    void notify(const char *) override { }
    void setLimit(int) override { }
    void start(const char *, int) override { }
    void progMeter() override { }
};

// The preparation changes the current directory; every test gets its own back.
class FirstStartTest : public ::testing::Test
{
protected:
    void SetUp() override { ZrToolsTest::application(); }
    void TearDown() override { QDir::setCurrent(m_currentDirectory); }

    // Set while the fixture is being built, before SetUp and the test body, so it holds the
    // directory from before the preparation changes it.
    QString m_currentDirectory = QDir::currentPath();
};

QString expand(const char *pathTemplate, const char *number, const char *label, const char *name,
               const char *appData)
{
    char buffer[256];
    // The filling makes a missing terminator visible. Byte 255 must be zero for short paths as
    // well, so formatProjectPath has to write the last byte whatever the length of the result.
    std::memset(buffer, 'x', sizeof buffer);
    formatProjectPath(buffer, pathTemplate, number, label, name, appData);
    EXPECT_EQ(buffer[255], '\0');
    return QString::fromLatin1(buffer);
}

} // namespace

TEST(ZrFormatProjectPath, ExpandsPlaceholdersAndDropsEverythingElse)
{
    const std::string longTemplate(300, 't');
    const std::string longValue(300, 'v');
    // %1, %E and %e stand for the AppData folder, %2 for the number, %3 for the label and %4 for
    // the name; a null value counts as empty. Any other character after a percent sign is dropped
    // with it, so "a%%b" and "a%xb" both give "ab", and so is a percent sign at the end. The
    // result stops at 255 characters: "ab%4" with a name of 300 characters keeps 2 + 253, and in
    // "%4%4x" the first name already fills the path.
    struct Case
    {
        const char *pathTemplate;
        const char *number;
        const char *label;
        const char *name;
        const char *appData;
        QString expected;
    } cases[] = {
        {"%1\\%2", "1001", "", "", "C:\\Data", "C:\\Data\\1001"},
        {"%E\\%2", "1001", "", "", "C:\\Data", "C:\\Data\\1001"},
        {"%e\\%2", "1001", "", "", "C:\\Data", "C:\\Data\\1001"},
        {"%1/%2-%3/%4", "7", "Kitchen", "Miller", "/srv/AppData", "/srv/AppData/7-Kitchen/Miller"},
        {"a%%b", "1", "2", "3", "4", "ab"},
        {"a%xb", "1", "2", "3", "4", "ab"},
        {"ab%", "1", "2", "3", "4", "ab"},
        {"%5%0%E", "1", "2", "3", "D", "D"},
        {"[%2|%3|%4|%1]", nullptr, "", nullptr, "", "[|||]"},
        {"", "1", "2", "3", "4", ""},
        {longTemplate.c_str(), "", "", "", "", QString(255, 't')},
        {"ab%4", "", "", longValue.c_str(), "", QStringLiteral("ab") + QString(253, 'v')},
        {"%4%4x", "", "", longValue.c_str(), "", QString(255, 'v')},
    };
    for (const Case &c : cases)
        EXPECT_EQ(expand(c.pathTemplate, c.number, c.label, c.name, c.appData), c.expected)
            << "template: " << std::string(c.pathTemplate).substr(0, 20);
    // A null template gives an empty path.
    EXPECT_EQ(expand(nullptr, "1", "2", "3", "4"), QString());
}

TEST(ZrScopedEnvironmentRestore, AssignsTheCopyBackHoweverTheScopeEnds)
{
    ZrEnvironment environment;
    environment.setAttribute(eiProgramPath, ZrString(QStringLiteral("/before")));
    {
        ZrScopedEnvironmentRestore restore(&environment);
        environment.setAttribute(eiProgramPath, ZrString(QStringLiteral("/inside")));
        // AppData was empty before the scope and must be empty after it, which shows that the
        // whole environment is put back and not only the program path.
        environment.setAttribute(eiAppDataPath, ZrString(QStringLiteral("/data")));
    }
    EXPECT_EQ(QString(environment.programPath()), QStringLiteral("/before"));
    EXPECT_TRUE(QString(environment.appDataPath()).isEmpty());
    try {
        // The throw destroys the guard while the stack unwinds, so the old value is back before
        // the handler is entered.
        ZrScopedEnvironmentRestore restore(&environment);
        environment.setAttribute(eiProgramPath, ZrString(QStringLiteral("/thrown")));
        throw std::runtime_error("leave");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(QString(environment.programPath()), QStringLiteral("/before"));
}

// Rows of pj_project: live with templates, live without, deleted; business year of a user.
class PreparedDatabaseTest : public FirstStartTest
{
protected:
    void SetUp() override
    {
        FirstStartTest::SetUp();
        // Must come before seed(), which connects to the database and needs its tables.
        ZR_ASSERT_PRODUCT_DATABASE(m_db);
        seed();
    }

    void seed()
    {
        // The projects' name makes the row cut at 255 bytes land inside its last character.
        const QString wide = QString(80, QChar(0x00FC));
        // Makes the part before the name an even number of bytes long. Each U+00FC takes two
        // bytes, so a cut after 255 bytes always splits one. With an AppData path of 20 bytes the
        // separator is "//": 22 bytes plus 116 whole characters make 254, and byte 255 is the
        // first half of the next character. The name appears twice in the path, 320 bytes in all,
        // so the limit is surely passed.
        const QString separator = (appDataBytes() + 1) % 2 == 0 ? QStringLiteral("/") : QStringLiteral("//");
        // Deleting the projects first lets seed() run again on the same database. The business
        // year row is only updated, so the schema must already hold id 1. Rows 1, 2 and 6 are to
        // be rebuilt; row 2 also shows that a null isdeleted counts as live and a null label as
        // empty. Row 3 is deleted, row 4 has a null format and row 5 an empty one, so these three
        // keep "old".
        m_db.execute({
            QStringLiteral("delete from pj_project"),
            QStringLiteral("update CS_BUSINESSYEAR set value_year = 2015, value_month = 4, value_day = 1, "
                           "userlastchanged = 7 where id = 1"),
            QStringLiteral("insert into pj_project (id, number, label, projectname, projectpath, isdeleted, "
                           "projectpathformat) values (1, '1001', 'Kitchen', 'Miller', 'old', 'F', '%1/%2')"),
            QStringLiteral("insert into pj_project (id, number, label, projectname, projectpath, isdeleted, "
                           "projectpathformat) values (2, '1002', null, 'Smith', 'old', null, '%E/%3-%4%')"),
            QStringLiteral("insert into pj_project (id, number, projectpath, isdeleted, projectpathformat) "
                           "values (3, '1003', 'old', 'T', '%1/%2')"),
            QStringLiteral("insert into pj_project (id, number, projectpath, isdeleted, projectpathformat) "
                           "values (4, '1004', 'old', 'F', null)"),
            QStringLiteral("insert into pj_project (id, number, projectpath, isdeleted, projectpathformat) "
                           "values (5, '1005', 'old', 'F', '')"),
            QStringLiteral("insert into pj_project (id, number, projectname, projectpath, isdeleted, "
                           "projectpathformat) values (6, '1006', '")
                + wide + QStringLiteral("', 'old', 'F', '%1") + separator + QStringLiteral("%4%4')"),
        });
    }

    static QStringList oldPaths()
    {
        // One entry for each row that seed() inserts; a seventh project would need the count
        // raised here.
        QStringList paths;
        for (int i = 0; i < 6; ++i)
            paths << QStringLiteral("old");
        return paths;
    }

    int appDataBytes() const { return m_db.appDataPath().toUtf8().size(); }

    // Sorted by id, so the entry at index 0 belongs to project 1, and the lists can be compared as
    // a whole.
    QStringList projectPaths() const { return m_db.rows(QStringLiteral("select projectpath from pj_project order by id")); }
    QString businessYear() const
    {
        // value(0) gives an empty string when the row is missing, so the comparison fails with a
        // message instead of reading past the end of the list.
        return m_db.rows(QStringLiteral("select value_year, value_month, value_day, userlastchanged from "
                                        "CS_BUSINESSYEAR where id = 1"))
            .value(0);
    }

    // Row 6 as the preparation writes it: cut after 255 bytes, without the broken character.
    QString cutWidePath() const
    {
        // Has to follow the same separator rule as seed(), or the expected path shifts by a byte.
        // 254 is the limit of 255 less the half character that is dropped.
        const QString separator = (appDataBytes() + 1) % 2 == 0 ? QStringLiteral("/") : QStringLiteral("//");
        return QString::fromUtf8((m_db.appDataPath() + separator + QString(160, QChar(0x00FC))).toUtf8().left(254));
    }

    ProductDatabase m_db;
    NullMeter m_meter;
};

TEST_F(PreparedDatabaseTest, ResetsBusinessYearAndProjectPathsExceptOnAnUpgradedMainDatabase)
{
    const QString year = QString::number(QDate::currentDate().year());
    const QString app = m_db.appDataPath();
    // Row 2 has the format "%E/%3-%4%": its null label leaves nothing before the dash and the last
    // percent sign is dropped, which gives "/-Smith" after the AppData path.
    const QStringList rebuilt{app + QStringLiteral("/1001"), app + QStringLiteral("/-Smith"), QStringLiteral("old"),
                              QStringLiteral("old"), QStringLiteral("old"), cutWidePath()};
    const QStringList kept = oldPaths();
    // Only an upgrade of the main database keeps its business year and paths. A test database is
    // reset even on an upgrade, and a new installation in both cases.
    struct Case
    {
        ZrSetupType setupType;
        bool testDatabase;
        bool reset;
    } cases[] = {
        {stInstall, false, true},
        {stInstall, true, true},
        {stUpgrade, true, true},
        {stUpgrade, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("setup type %1, test database %2").arg(c.setupType).arg(c.testDatabase).toStdString());
        // Each case needs the old values back, since the case before it may have rewritten them.
        seed();
        ZrTest::ModalDriver driver;
        // No CAD library in the program folder: its part is -1, the others 0.
        EXPECT_EQ(PrepareDatabase(m_db.settings(), m_db.configFile(), m_db.programPath(), &m_meter, c.setupType,
                                  c.testDatabase),
                  -1);
        // A reset puts the business year at 1 January of the current year and marks the row with
        // the user -11. The seeded 2015|4|1|7 differs in every column, so a column left out would
        // show.
        EXPECT_EQ(businessYear(), c.reset ? year + QStringLiteral("|1|1|-11") : QStringLiteral("2015|4|1|7"));
        EXPECT_EQ(projectPaths(), c.reset ? rebuilt : kept);
        EXPECT_TRUE(driver.boxes().isEmpty()) << qPrintable(driver.boxes().value(0).text);
    }
}

TEST_F(PreparedDatabaseTest, NoQualifyingRowChangesNothing)
{
    // Row 3 keeps its format but is deleted, and the live rows lose theirs, so no row is left to
    // rebuild. That counts as success, with the result 0.
    m_db.execute({QStringLiteral("update pj_project set projectpathformat = null where isdeleted = 'F' or isdeleted is null")});
    EXPECT_EQ(RefreshProjectPaths(m_db.settings(), m_db.configFile(), m_db.programPath()), 0);
    EXPECT_EQ(projectPaths(), oldPaths());
}

TEST_F(PreparedDatabaseTest, UpgradeCadDocumentFilterEmptiesTheTableAndResetsItsGenerator)
{
    // The two inserts move the generator on, so finding it at 0 afterwards proves a reset.
    m_db.execute({QStringLiteral("insert into cad_doc_filter (id, name) values (gen_id(cad_doc_filter_gen, 1), 'a')"),
                  QStringLiteral("insert into cad_doc_filter (id, name) values (gen_id(cad_doc_filter_gen, 1), 'b')")});
    IBPP::Database db = m_db.connect();
    db->Disconnect(); // connected again by the step
    UpgradeCadDocumentFilter(db);
    EXPECT_EQ(m_db.rows(QStringLiteral("select count(*) from cad_doc_filter")), QStringList{QStringLiteral("0")});
    // A step of 0 reads the generator without moving it.
    EXPECT_EQ(m_db.rows(QStringLiteral("select gen_id(cad_doc_filter_gen, 0) from rdb$database")),
              QStringList{QStringLiteral("0")});
}

TEST_F(PreparedDatabaseTest, TranslateProjectPathsReplacesOnlyTheLeadingPrefix)
{
    // Row 3 holds "/old/" in the middle of its path, where it must stay. Rows 1 and 2 begin with
    // it and become "/new/ü/1" and "/new/ü/2".
    m_db.execute({QStringLiteral("update pj_project set projectpath = '/old/' || id where id <= 2"),
                  QStringLiteral("update pj_project set projectpath = '/keep/old/3' where id = 3")});
    // The new prefix is longer than the old one and holds a character of two UTF-8 bytes, so a
    // mix-up of characters and bytes when cutting the old prefix would show.
    TranslateProjectPaths(m_db.connect(), QStringLiteral("/old/"), QStringLiteral("/new/\u00fc/"));
    EXPECT_EQ(projectPaths().mid(0, 4), (QStringList{QStringLiteral("/new/\u00fc/1"), QStringLiteral("/new/\u00fc/2"),
                                                     QStringLiteral("/keep/old/3"), QStringLiteral("old")}));
}

TEST_F(FirstStartTest, UnreachableDatabaseAndMissingLibraryGive439)
{
    NullMeter meter;
    QTemporaryDir program;
    QList<ZrToolsTest::SeenBox> seen;
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok, QMessageBox::Ok}, seen));
    // The folder is empty, so the missing library gives the ones part -1. The two database steps
    // make up 440 between them, and 440 - 1 = 439.
    EXPECT_EQ(PrepareDatabase(unreachableSettings(), program.filePath(QStringLiteral("Workstation.ini")),
                              program.path(), &meter, stInstall, false),
              439);
    // Two boxes for three failing parts: each database step reports its own failure, in the order
    // in which they run, while the missing library stays silent.
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0].title, QStringLiteral("RefreshBusinessYear"));
    EXPECT_EQ(seen[1].title, QStringLiteral("RefreshProjectPaths"));
    EXPECT_FALSE(seen[0].text.isEmpty());
    EXPECT_EQ(seen[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

TEST_F(FirstStartTest, DatabaseErrorsGiveTheirCodesAndBoxes)
{
    // A database without the product's tables.
    ProductDatabase db{QString()};
    ZR_ASSERT_PRODUCT_DATABASE(db);
    {
        QList<ZrToolsTest::SeenBox> seen;
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
        // On a missing table this step only returns 2 and shows no box, so the single box counted
        // below belongs to RefreshProjectPaths. With an unreachable server it does show one.
        EXPECT_EQ(RefreshBusinessYear(db.settings()), 2);
        EXPECT_EQ(RefreshProjectPaths(db.settings(), db.configFile(), db.programPath()), 3);
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen[0].title, QStringLiteral("RefreshProjectPaths"));
        EXPECT_TRUE(seen[0].text.contains(QStringLiteral("PJ_PROJECT"), Qt::CaseInsensitive))
            << qPrintable(seen[0].text);
    }
    // Unlike the Refresh steps, these two report a failure by an exception and not by a code. Each
    // gets a new connection, opened inside the call.
    const struct
    {
        const char *title;
        std::function<void()> step;
    } steps[] = {
        {"Upgrade CAD document filter", [&] { UpgradeCadDocumentFilter(db.connect()); }},
        {"Translate project paths", [&] { TranslateProjectPaths(db.connect(), QStringLiteral("/a"), QStringLiteral("/b")); }},
    };
    for (const auto &step : steps) {
        QList<ZrToolsTest::SeenBox> seen;
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ok}, seen));
        try {
            step.step();
            ADD_FAILURE() << step.title << ": no exception";
        } catch (const std::runtime_error &error) {
            // The user sees the box before the exception leaves the step, and both must carry the
            // same text.
            ASSERT_EQ(seen.size(), 1) << step.title;
            EXPECT_EQ(seen[0].title, QLatin1String(step.title));
            EXPECT_EQ(seen[0].text, QString::fromUtf8(error.what()));
        }
    }
}

TEST_F(FirstStartTest, EmptyProgramPathKeepsTheConfiguredOneAsCurrentDirectory)
{
    ProductDatabase db{QString()};
    ZR_ASSERT_PRODUCT_DATABASE(db);
    ZrEnvironment *environment = applicationEnvironment();
    const QString before = QString(environment->programPath());
    // Reads the same ini file to learn which program path the preparation should fall back on when
    // it is given an empty one.
    ZrEnvironment configured(ZrString(db.configFile()));
    EXPECT_EQ(PrepareCadMasterdata(db.settings(), db.configFile(), QString(), nullptr), -1);
    // currentPath() gives a path without symbolic links, so the expected one has to be resolved as
    // well; the temporary folder may lie behind a link.
    EXPECT_EQ(QDir::currentPath(), QDir(QString(configured.programPath())).canonicalPath());
    // Only the environment is put back by the step. The current directory stays changed until
    // TearDown.
    EXPECT_EQ(QString(environment->programPath()), before);
}

// The library is loaded once per process: each library case runs in a child process of its own.
TEST_F(FirstStartTest, CadMasterdataLibraryOfTheProgramFolder)
{
    const struct
    {
        const char *stub;
        const char *expect;
    } cases[] = {{ZR_CAD_STUB_FULL, "full"}, {ZR_CAD_STUB_NO_INIT, "noinit"}};
    for (const auto &c : cases) {
        QProcess child;
        // Starts from the parent's environment, so that the child finds the same settings as this
        // process; only the two variables of the case are added.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ZR_FIRST_START_CAD_STUB"), QString::fromUtf8(c.stub));
        environment.insert(QStringLiteral("ZR_FIRST_START_EXPECT"), QString::fromLatin1(c.expect));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The link /proc/self/exe leads to the running test program, and the filter limits the
        // child to the one test below. This works on Linux only.
        child.start(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget(),
                    {QStringLiteral("--gtest_filter=FirstStartTest.CadMasterdataLibraryChild")});
        ASSERT_TRUE(child.waitForFinished(120000)) << c.expect;
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << c.expect << "\n" << output.toStdString();
        // The exit code alone is not enough: it is also 0 when the child's test is skipped or the
        // filter finds none. The line with one passed test proves that it ran.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << c.expect << "\n" << output.toStdString();
    }
}

TEST_F(FirstStartTest, CadMasterdataLibraryChild)
{
    const QString stub = qEnvironmentVariable("ZR_FIRST_START_CAD_STUB");
    // In a normal run the variable is not set and the test is skipped.
    if (stub.isEmpty())
        GTEST_SKIP() << "runs as the child of CadMasterdataLibraryOfTheProgramFolder";
    const bool full = qEnvironmentVariable("ZR_FIRST_START_EXPECT") == QLatin1String("full");
    ProductDatabase db;
    ZR_ASSERT_PRODUCT_DATABASE(db);
    ASSERT_TRUE(QFile::copy(stub, db.programPath() + QStringLiteral("/libZrCadMasterdata.so")));
    const QString log = db.programPath() + QStringLiteral("/calls.log");
    // Has to be set before PrepareDatabase, because the stub looks the variable up at each call
    // and records nothing without it.
    qputenv("ZR_CAD_STUB_LOG", QFile::encodeName(log));

    NullMeter meter;
    ZrDatabaseConnectionSettings settings = db.settings();
    // The library's result is the ones part; business year and project paths succeed.
    EXPECT_EQ(PrepareDatabase(settings, db.configFile(), db.programPath(), &meter, stInstall, false), full ? 1 : -1);
    QFile file(log);
    QStringList calls;
    // With the stub that lacks InitializePaths the log is never made, and calls rightly stays
    // empty.
    if (file.open(QIODevice::ReadOnly))
        calls = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // InitializePaths must come first, with the program folder as current directory. When the
    // library lacks it, RefreshSymbolTable is not called either, although the stub exports it, and
    // the result is the same -1 as for a missing library.
    const QStringList expected =
        full ? QStringList{QStringLiteral("InitializePaths cwd=") + QDir(db.programPath()).canonicalPath(),
                           QStringLiteral("RefreshSymbolTable database=%1 user=%2 password=given meter=given")
                               .arg(settings.ipPortAndDatabase(), settings.user())}
             : QStringList();
    EXPECT_EQ(calls, expected);
}
