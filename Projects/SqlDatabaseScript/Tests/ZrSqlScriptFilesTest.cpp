// The script sources: a real folder of update scripts, the in-memory directory behind the
// same source, and the in-memory script list.

#include "ZrFakeQueriableFileSystemDirectory.h"
#include "ZrFakeSqlScriptFiles.h"
#include "ZrFileSystemSqlScriptFiles.h"
#include "ZrInvalidScriptFileName.h"
#include "ZrVersion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Reduces scripts to bare file names in their given order, so expectations do not depend on the
// random path of the temporary folder.
QStringList names(const QList<ZrSqlScriptFile> &scripts)
{
    QStringList result;
    for (const ZrSqlScriptFile &script : scripts)
        result << script.fileInfo().fileName();
    return result;
}

QStringList names(const QList<QFileInfo> &entries)
{
    QStringList result;
    for (const QFileInfo &entry : entries)
        result << entry.fileName();
    return result;
}

// Gives each test its own empty folder on disk, which QTemporaryDir removes again when the fixture
// is destroyed.
class ScriptFolder : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    // A failed ASSERT_TRUE leaves only this helper, not the calling test, which then goes on with
    // the files made so far. Each QFile closes at the end of its loop pass, so the content is on
    // disk before the folder is listed.
    void create(const QStringList &files)
    {
        for (const QString &name : files) {
            QFile file(m_folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name.toStdString();
            file.write("COMMIT;\n");
        }
    }

    QTemporaryDir m_folder;
};

TEST_F(ScriptFolder, AllListsEverySqlFileInNameOrderAndUpToKeepsOnlyVersionedOnesUpToTheLimit)
{
    // Created out of name order, so a sorted result cannot come from the order of creation.
    create({QStringLiteral("upd_e07040208.sql"), QStringLiteral("upd_e07040109.sql"),
            QStringLiteral("upd_e07040009_a.sql"), QStringLiteral("upd_e07040009.sql"),
            QStringLiteral("upd_e07040010.sql"), QStringLiteral("UPD_E07040007.SQL"), QStringLiteral("notes.sql"),
            QStringLiteral("readme.txt"), QStringLiteral(".upd_e07040001.sql")});
    // A folder whose name matches *.sql, to prove that entries are selected by type as well as by
    // name.
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("old.sql")));

    const auto source = ZrFileSystemSqlScriptFiles::New(m_folder.path());
    // Case-sensitive name order; no hidden files, no folders; bad names included.
    EXPECT_EQ(names(source->all()),
              (QStringList{"UPD_E07040007.SQL", "notes.sql", "upd_e07040009.sql", "upd_e07040009_a.sql",
                           "upd_e07040010.sql", "upd_e07040109.sql", "upd_e07040208.sql"}));
    for (const ZrSqlScriptFile &script : source->all())
        EXPECT_TRUE(script.fileInfo().isAbsolute());

    struct Case
    {
        ZrVersion limit;
        QStringList expected;
    } cases[] = {
        // Name order, not version order: 7.4.0.9 before 7.4.0.8.
        {ZrVersion(7, 4, 0, 9), {"upd_e07040009.sql", "upd_e07040009_a.sql", "upd_e07040109.sql", "upd_e07040208.sql"}},
        {ZrVersion(7, 4, 0, 8), {"upd_e07040208.sql"}},
        {ZrVersion(7, 4, 0, 7), {}},
        // Script versions have 0 in the third place, so 7.4.1.0 is above all of them.
        {ZrVersion(7, 4, 1, 0),
         {"upd_e07040009.sql", "upd_e07040009_a.sql", "upd_e07040010.sql", "upd_e07040109.sql", "upd_e07040208.sql"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.limit.complete().toStdString());
        EXPECT_EQ(names(source->upTo(c.limit)), c.expected);
    }
}

TEST_F(ScriptFolder, EmptyMissingOrScriptlessFolderGivesEmptyLists)
{
    // The path is never created; the source must answer with an empty list instead of failing.
    const QString missing = m_folder.filePath(QStringLiteral("missing"));
    EXPECT_TRUE(ZrFileSystemSqlScriptFiles(missing).all().isEmpty());
    // Two-digit pairs cannot exceed 99, so this limit excludes no script and the empty result must
    // come from the folder itself.
    EXPECT_TRUE(ZrFileSystemSqlScriptFiles(m_folder.path()).upTo(ZrVersion(99, 99, 99, 99)).isEmpty());
    create({QStringLiteral("readme.txt")});
    const ZrFileSystemSqlScriptFiles source(m_folder.path());
    EXPECT_TRUE(source.all().isEmpty());
    EXPECT_TRUE(source.upTo(ZrVersion(99, 99, 99, 99)).isEmpty());
}

TEST_F(ScriptFolder, CopiesShareTheDirectoryAndListItAgainOnEveryCall)
{
    // Both objects exist before the script does. The copy can list upd_e07040001.sql only if the
    // folder is read at the call and not at construction.
    ZrFileSystemSqlScriptFiles source(m_folder.path());
    const ZrFileSystemSqlScriptFiles copy(source);
    create({QStringLiteral("upd_e07040001.sql")});
    EXPECT_EQ(names(copy.all()), QStringList{"upd_e07040001.sql"});
    // The source is moved from here and must not be used afterwards.
    const ZrFileSystemSqlScriptFiles moved(std::move(source));
    EXPECT_EQ(names(moved.all()), QStringList{"upd_e07040001.sql"});
}

// Builds entries from names alone; nothing exists under /nowhere, so the fake directory has to
// work without touching the disk.
QList<QFileInfo> entries(const QStringList &fileNames)
{
    QList<QFileInfo> result;
    for (const QString &name : fileNames)
        result << QFileInfo(QStringLiteral("/nowhere/") + name);
    return result;
}

TEST(ZrFakeQueriableFileSystemDirectory, FiltersWholeNamesWithoutCaseAndSortsOnlyByName)
{
    // The filter ignores case but the sort does not: B.sql passes *.sql and comes before a.sql,
    // since upper-case letters have lower codes. An empty filter list selects nothing, and a.sql,
    // which matches both *.sql and a.*, is listed once.
    struct Case
    {
        const char *what;
        QStringList entries;
        QStringList filters;
        QDir::SortFlags sort;
        QStringList expected;
    } cases[] = {
        {"both cases pass", {"upd_e01.sql", "UPD_E02.SQL"}, {"*.sql"}, QDir::Name, {"UPD_E02.SQL", "upd_e01.sql"}},
        {"whole name must match", {"upd_e01.sql.bak", "a.sql"}, {"*.sql"}, QDir::Name, {"a.sql"}},
        {"sorted by name", {"b.sql", "a.sql"}, {"*.sql"}, QDir::Name, {"a.sql", "b.sql"}},
        {"other flags keep order", {"b.sql", "a.sql"}, {"*.sql"}, QDir::Time, {"b.sql", "a.sql"}},
        {"upper case first", {"a.sql", "B.sql"}, {"*.sql"}, QDir::Name, {"B.sql", "a.sql"}},
        {"no filters", {"a.sql"}, {}, QDir::Name, {}},
        {"taken once", {"a.sql"}, {"*.sql", "a.*"}, QDir::Name, {"a.sql"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(names(ZrFakeQueriableFileSystemDirectory(entries(c.entries)).files(c.filters, c.sort)), c.expected);
    }
}

TEST(ZrFakeQueriableFileSystemDirectory, StandsInForTheFolderBehindTheFileSystemSource)
{
    // The entries are handed over unsorted and with a text file among them, so the expected result
    // shows that the source itself asks the directory for *.sql in name order.
    const auto source = ZrFileSystemSqlScriptFiles::New(ZrFakeQueriableFileSystemDirectory::New(
        entries({"upd_e07040208.sql", "readme.txt", "upd_e07040109.sql", "notes.sql"})));
    EXPECT_EQ(names(source->all()), (QStringList{"notes.sql", "upd_e07040109.sql", "upd_e07040208.sql"}));
    EXPECT_EQ(names(source->upTo(ZrVersion(7, 4, 0, 8))), QStringList{"upd_e07040208.sql"});
}

TEST(ZrFakeSqlScriptFiles, KeepsTheGivenOrderAndFiltersByVersion)
{
    const ZrFakeSqlScriptFiles source({ZrSqlScriptFile(QStringLiteral("/u/upd_e07040009.sql")),
                                       ZrSqlScriptFile(QStringLiteral("/u/upd_e07040005.sql")),
                                       ZrSqlScriptFile(QStringLiteral("/u/upd_e07040007.sql"))});
    EXPECT_EQ(names(source.all()), (QStringList{"upd_e07040009.sql", "upd_e07040005.sql", "upd_e07040007.sql"}));
    EXPECT_EQ(names(source.upTo(ZrVersion(7, 4, 0, 7))), (QStringList{"upd_e07040005.sql", "upd_e07040007.sql"}));
    EXPECT_TRUE(source.upTo(ZrVersion(7, 4, 0, 4)).isEmpty());

    // all() does not look at versions and returns the bad name. upTo() has to read them and lets
    // the exception through, unlike the file system source, which skips such files.
    const auto withBadName = ZrFakeSqlScriptFiles::New({ZrSqlScriptFile(QStringLiteral("/u/notes.sql"))});
    EXPECT_EQ(withBadName->all().size(), 1);
    EXPECT_THROW(withBadName->upTo(ZrVersion(7, 4, 0, 9)), ZrInvalidScriptFileName);
}

} // namespace
