// Which scripts a database lacks: the comparison itself over versions held in memory, then a
// folder of real scripts against db_version on the fixture's server, and a run that closes the gap.

#include "ZrDatabaseVersionsTestSupport.h"
#include "ZrFakeSqlScriptFiles.h"
#include "ZrFileSystemSqlScriptFiles.h"
#include "ZrOutdatedSqlDatabase.h"
#include "ZrSqlExecutionException.h"
#include "ZrStandardSqlDatabaseVersions.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace {

using ZrScriptTest::fileNames;
using ZrScriptTest::joined;
using ZrScriptTest::readable;

// Recorded versions in memory; between answers as the table's statement would.
class MemoryVersions : public ZrSqlDatabaseVersions
{
public:
    explicit MemoryVersions(QList<ZrVersion> versions)
        : m_versions(std::move(versions))
    {
        // Sorted once here, the list lets newest() take its last element and between() answer in
        // ascending order, however a case lists its versions: 7.4.9, 7.4.7, 7.4.8 becomes 7.4.7,
        // 7.4.8, 7.4.9.
        std::stable_sort(m_versions.begin(), m_versions.end(),
                         [](const ZrVersion &a, const ZrVersion &b) { return a.compare(b) < 0; });
    }

    QList<ZrVersion> all() const override { return m_versions; }
    std::optional<ZrVersion> newest() const override
    {
        // Relies on the sorted list. An empty one gives nullopt, because last() must not be called
        // on an empty QList.
        return m_versions.isEmpty() ? std::nullopt : std::optional<ZrVersion>(m_versions.last());
    }
    QList<ZrVersion> between(const ZrVersion &lower, const ZrVersion &upper) const override
    {
        // Only this method counts its calls; the table test takes the count as the sign that the
        // recorded versions were read.
        ++betweenCalls;
        QList<ZrVersion> found;
        for (const ZrVersion &version : m_versions) {
            // Both bounds belong to the range: with an upper bound of 7.4.9, version 7.4.9 is
            // found and 7.4.10 is not.
            if (version.compare(lower) >= 0 && version.compare(upper) <= 0)
                found << version;
        }
        return found;
    }
    bool exists(const ZrVersion &version) const override
    {
        return std::any_of(m_versions.cbegin(), m_versions.cend(),
                           [&](const ZrVersion &v) { return v.compare(version) == 0; });
    }

    // Mutable, since between() is const and still has to count.
    mutable int betweenCalls = 0;

private:
    QList<ZrVersion> m_versions;
};

// Keeps the order of the names, which stands for the order of the source's listing. The files are
// never created; what the cases expect rests on the names alone.
QList<ZrSqlScriptFile> scriptsNamed(const QStringList &names)
{
    QList<ZrSqlScriptFile> scripts;
    for (const QString &name : names)
        scripts << ZrSqlScriptFile(QStringLiteral("/updates/") + name);
    return scripts;
}

// Name order and version order can differ: upd_e07040109 sorts before upd_e07040208, yet it stands
// for 7.4.9 and the other for 7.4.8. The third pair of digits does not count in the comparison, so
// upd_e07041109 and upd_e07040009_x are equal versions.
TEST(OutdatedSqlDatabase, FindsUnrecordedScriptsUpToTheTargetInVersionOrder)
{
    struct Case
    {
        const char *what;
        QStringList names; // in the source's order
        QList<ZrVersion> recorded;
        // The highest version wanted, itself included.
        ZrVersion target;
        // The expected names in version order, which may differ from the order of names.
        QStringList missing;
        // False where no script lies at or below the target: with nothing to compare, the recorded
        // versions must not be asked for.
        bool databaseRead;
    } cases[] = {
        {"no script up to the target", {"upd_e07040010.sql"}, {}, ZrVersion(7, 4, 9), {}, false},
        {"scripts after the recorded one",
         {"upd_e07040007.sql", "upd_e07040008.sql", "upd_e07040009.sql"},
         {ZrVersion(7, 4, 7)},
         ZrVersion(7, 4, 9),
         {"upd_e07040008.sql", "upd_e07040009.sql"},
         true},
        {"every candidate recorded",
         {"upd_e07040007.sql", "upd_e07040008.sql", "upd_e07040009.sql"},
         {ZrVersion(7, 4, 9), ZrVersion(7, 4, 7), ZrVersion(7, 4, 8)},
         ZrVersion(7, 4, 9),
         {},
         true},
        {"script above the target left out",
         {"upd_e07040009.sql", "upd_e07040010.sql"},
         {},
         ZrVersion(7, 4, 9),
         {"upd_e07040009.sql"},
         true},
        // Equal versions keep the source's order among themselves.
        {"equal versions, not recorded",
         {"upd_e07041109.sql", "upd_e07040009_x.sql", "upd_e07040005.sql"},
         {},
         ZrVersion(7, 4, 9),
         {"upd_e07040005.sql", "upd_e07041109.sql", "upd_e07040009_x.sql"},
         true},
        {"equal versions, recorded",
         {"upd_e07041109.sql", "upd_e07040009_x.sql", "upd_e07040005.sql"},
         {ZrVersion(7, 4, 9)},
         ZrVersion(7, 4, 9),
         {"upd_e07040005.sql"},
         true},
        // A listing whose names sort against the versions: the recorded 7.4.0.8 must not run again.
        {"name order against version order, lower one recorded",
         {"upd_e07040109.sql", "upd_e07040208.sql"},
         {ZrVersion(7, 4, 8)},
         ZrVersion(7, 4, 9),
         {"upd_e07040109.sql"},
         true},
        {"name order against version order, nothing recorded",
         {"upd_e07040109.sql", "upd_e07040208.sql"},
         {},
         ZrVersion(7, 4, 9),
         {"upd_e07040208.sql", "upd_e07040109.sql"},
         true},
        {"name order against version order, all recorded",
         {"upd_e07040005.sql", "upd_e07040109.sql", "upd_e07040208.sql"},
         {ZrVersion(7, 4, 5), ZrVersion(7, 4, 9), ZrVersion(7, 4, 8)},
         ZrVersion(7, 4, 9),
         {},
         true},
        {"recorded versions outside the range",
         {"upd_e07040005.sql", "upd_e07040006.sql"},
         {ZrVersion(7, 4, 4), ZrVersion(7, 4, 10), ZrVersion(7, 3, 6)},
         ZrVersion(7, 4, 9),
         {"upd_e07040005.sql", "upd_e07040006.sql"},
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // New for each case, so the call count starts at zero. The test keeps its own shared
        // pointer to read the count after the comparison has used the object.
        const auto versions = std::make_shared<MemoryVersions>(c.recorded);
        const auto outdated = ZrOutdatedSqlDatabase::New(ZrFakeSqlScriptFiles::New(scriptsNamed(c.names)), versions);
        // Comparing the joined texts checks the order as well as the names. This call must come
        // before the next check, which looks at the count it leaves behind.
        EXPECT_EQ(fileNames(outdated->missingScriptFiles(c.target)), joined(c.missing));
        EXPECT_EQ(versions->betweenCalls > 0, c.databaseRead);
    }
}

class OutdatedServerDatabase : public ZrScriptTest::VersionsDatabaseTest
{
protected:
    void SetUp() override
    {
        // A fatal failure in the base class leaves only that function, so the check below still
        // runs; gtest then skips the test body.
        ZrScriptTest::VersionsDatabaseTest::SetUp();
        ASSERT_TRUE(m_scripts.isValid());
    }

    // Adds to the folder, or overwrites a file of the same name; scripts written earlier in the
    // test stay. It returns void because the ASSERT macros require that.
    void writeScripts(const QList<std::pair<QString, QByteArray>> &scripts)
    {
        for (const auto &script : scripts)
            ASSERT_TRUE(ZrScriptTest::writeFile(m_scripts.filePath(script.first), script.second));
    }

    // Builds both sources anew on each call. connection() reopens what setVersionRows() closed, so
    // the comparison sees the rows that were written last.
    QList<ZrSqlScriptFile> missing(const ZrVersion &target)
    {
        return ZrOutdatedSqlDatabase(ZrFileSystemSqlScriptFiles::New(m_scripts.path()),
                                     ZrStandardSqlDatabaseVersions::New(connection()))
            .missingScriptFiles(target);
    }

    // One folder per test, removed together with its scripts when the fixture is destroyed.
    QTemporaryDir m_scripts;
};

TEST_F(OutdatedServerDatabase, FolderOfScriptsAgainstRecordedRows)
{
    // In name order: three names outside the rule, then 7.3.5, 7.4.7 twice, 7.4.10 (above the
    // target), 7.4.9 and 7.4.8.
    for (const char *name : {"UPD_E07040006.SQL", "notes.sql", "upd_e0704006.sql", "upd_e07030005.sql",
                             "upd_e07040007.sql", "upd_e07040007_b.sql", "upd_e07040010.sql", "upd_e07040109.sql",
                             "upd_e07040208.sql"})
        writeScripts({{QString::fromLatin1(name), "SELECT 1 FROM rdb$database;\n"}});
    // The result when nothing counts as recorded: both scripts of 7.4.7 in name order, then 7.4.8
    // before 7.4.9 although their names sort the other way. upd_e07040010 is absent because 7.4.10
    // exceeds the target 7.4.9.
    const QStringList everything = {"upd_e07030005.sql", "upd_e07040007.sql", "upd_e07040007_b.sql",
                                    "upd_e07040208.sql", "upd_e07040109.sql"};
    struct Case
    {
        const char *what;
        // Value lists for one INSERT each. A row with a NULL in some column must count as no
        // version at all, while a row 7, 4, 7 covers both scripts of that version.
        QStringList rows;
        QStringList missing;
    } cases[] = {
        {"empty table", {}, everything},
        {"NULL rows", {"7, 4, NULL", "NULL, NULL, NULL", "7, NULL, 8", "NULL, 4, 9"}, everything},
        {"duplicates and rows outside the range",
         {"7, 4, 7", "7, 4, 7", "7, 4, 10", "7, 2, 1", "8, 0, 0"},
         {"upd_e07030005.sql", "upd_e07040208.sql", "upd_e07040109.sql"}},
        {"rows in range whose names sort against their versions",
         {"7, 4, 9", "7, 4, 8", "7, 3, 5"},
         {"upd_e07040007.sql", "upd_e07040007_b.sql"}},
        {"everything recorded", {"7, 3, 5", "7, 4, 7", "7, 4, 8", "7, 4, 9"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Recreates the table, so no case inherits rows from the one before; the scripts in the
        // folder stay the same.
        setVersionRows(c.rows);
        EXPECT_EQ(fileNames(missing(ZrVersion(7, 4, 9))), joined(c.missing));
    }
}

TEST_F(OutdatedServerDatabase, MissingTablePassesTheExecutionExceptionThrough)
{
    // One script at or below the target is needed, or the comparison would end before it reads the
    // table and nothing would be thrown.
    writeScripts({{QStringLiteral("upd_e07040001.sql"), "SELECT 1 FROM rdb$database;\n"}});
    setVersionRows({}, false);
    EXPECT_THROW(missing(ZrVersion(7, 4, 9)), ZrSqlExecutionException);
}

TEST_F(OutdatedServerDatabase, UpdaterRunningTheMissingScriptsLeavesNothingMissing)
{
    // With 7.4.1 recorded, the first script must be left out. If it ran, it would insert a second
    // 7.4.1, which the last check would show.
    setVersionRows({"7, 4, 1"});
    writeScripts({{QStringLiteral("upd_e07040001.sql"), "INSERT INTO db_version VALUES (7, 4, 1);\nCOMMIT;\n"},
                  // Each later script needs the table of the one before: version order is required.
                  {QStringLiteral("upd_e07040109.sql"),
                   "INSERT INTO t_eight VALUES (9);\nINSERT INTO db_version VALUES (7, 4, 9);\nCOMMIT;\n"},
                  {QStringLiteral("upd_e07040208.sql"),
                   "CREATE TABLE t_eight (a INTEGER);\nCOMMIT;\nINSERT INTO db_version VALUES (7, 4, 8);\nCOMMIT;\n"},
                  {QStringLiteral("upd_e07040310.sql"), "INSERT INTO db_version VALUES (7, 4, 10);\nCOMMIT;\n"}});
    const QList<ZrSqlScriptFile> scripts = missing(ZrVersion(7, 4, 10));
    // Name order would put upd_e07040109 first, and its insert into t_eight would fail because
    // upd_e07040208 creates that table. An ASSERT, so that a wrong list is never run.
    ASSERT_EQ(fileNames(scripts), "upd_e07040208.sql, upd_e07040109.sql, upd_e07040310.sql");

    ZrConcurrentSqlScriptUpdater updater(m_database.settings(), ZrTest::isqlProgram());
    // Connected before the run starts, so the log holds the first signals too.
    ZrScriptTest::SignalLog log(updater);
    ZrScriptTest::runUpdater(updater, scripts);
    EXPECT_TRUE(log.messages.isEmpty()) << log.messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(joined(log.entries), "startedUpdating, found 3, started 7.4.8, finished 7.4.8, started 7.4.9, "
                                   "finished 7.4.9, started 7.4.10, finished 7.4.10, finishedUpdating, successfully");

    // Compares afresh, so the rows that the scripts inserted themselves must now cover all the
    // files in the folder.
    EXPECT_TRUE(missing(ZrVersion(7, 4, 10)).isEmpty());
    EXPECT_EQ(readable(ZrStandardSqlDatabaseVersions(connection()).all()), "7.4.0.1, 7.4.0.8, 7.4.0.9, 7.4.0.10");
}

} // namespace
