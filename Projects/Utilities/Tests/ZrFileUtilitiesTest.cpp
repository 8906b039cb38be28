/*
 * Tests the checking and cleaning of file names and the recursive removal of folders. The name
 * tests run tables of inputs through the strict and lenient settings. The removal tests build a
 * tree with hidden, nested and empty entries, remove it wholly or in part, and then look at the
 * disk for what is gone and what must have stayed, including the targets of links and entries that
 * come after a failure.
 */
#include "ZrFileUtilities.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include "../../Platform/Tests/ZrChildProcess.h"

namespace {

// A failed ASSERT leaves only this helper; the calling test goes on with the failure recorded.
void writeFile(const QString &path, const QByteArray &contents = "x")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(contents);
}

// A tree with nested folders, hidden files and an empty folder.
void makeTree(const QString &root)
{
    // mkpath creates the folders above as well and accepts existing ones, so the tree can be built
    // again in an emptied root. Dot names are included because directory listings leave them out
    // unless asked, and a remover that missed them couldn't delete their folder.
    ASSERT_TRUE(QDir().mkpath(root + "/a/b/.hidden-dir"));
    ASSERT_TRUE(QDir().mkpath(root + "/empty"));
    writeFile(root + "/.hidden");
    writeFile(root + "/top.txt");
    writeFile(root + "/a/one.txt");
    writeFile(root + "/a/b/.hidden-dir/deep.txt");
}

} // namespace

TEST(ZrFileUtilities, IsValidFileName)
{
    // Only the last part of a path is judged, so the colon in C:\temp\a.txt does no harm while C:
    // alone fails. A reserved name counts only as the whole name and in any case of letters: Con
    // fails the strict check, CON.txt and COM10 pass. Forbidden characters and a dot or space at
    // the end fail under both settings.
    struct Case
    {
        QString name;
        bool strict;      // allowControlCharacters = false, allowReservedNames = false
        bool lenient;     // allowControlCharacters = true, allowReservedNames = true
    } cases[] = {
        {QStringLiteral("report.txt"), true, true},
        {QStringLiteral("re\tport.txt"), false, true},
        {QStringLiteral("report?.txt"), false, false},
        {QStringLiteral("a<b"), false, false},
        {QStringLiteral("a|b"), false, false},
        {QStringLiteral("con"), false, true},
        {QStringLiteral("Con"), false, true},
        {QStringLiteral("LPT9"), false, true},
        {QStringLiteral("CON.txt"), true, true},
        {QStringLiteral("COM10"), true, true},
        {QStringLiteral("report."), false, false},
        {QStringLiteral("report "), false, false},
        {QStringLiteral("C:"), false, false},
        {QStringLiteral(""), false, false},
        {QStringLiteral("C:\\temp\\a.txt"), true, true},
        {QStringLiteral("/tmp/a.txt"), true, true},
        {QStringLiteral("C:\\temp\\nul"), false, true},
        {QStringLiteral("dir/x\x01y"), false, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrFileUtilities::IsValidFileName(c.name, false, false), c.strict) << qPrintable(c.name);
        EXPECT_EQ(ZrFileUtilities::IsValidFileName(c.name, true, true), c.lenient) << qPrintable(c.name);
    }
}

TEST(ZrFileUtilities, GetValidFileName)
{
    // The last path part is taken, spaces at both ends and dots at the end are trimmed, then
    // forbidden characters are dropped: "  report?.txt..  " becomes "report?.txt" and then
    // "report.txt". A reserved name gives an empty result unless it is allowed.
    struct Case
    {
        QString input;
        bool allowControlCharacters;
        bool allowReservedNames;
        QString expected;
    } cases[] = {
        {QStringLiteral("  report?.txt..  "), false, false, QStringLiteral("report.txt")},
        {QStringLiteral("C:\\temp\\lpt1"), false, false, QString()},
        {QStringLiteral("C:\\temp\\lpt1"), false, true, QStringLiteral("lpt1")},
        {QStringLiteral("???"), false, false, QString()},
        {QStringLiteral("a. ?"), false, false, QStringLiteral("a. ")},
        {QStringLiteral("C:name"), false, false, QStringLiteral("Cname")},
        {QStringLiteral("/var/tmp/da\tta.txt"), false, false, QStringLiteral("data.txt")},
        {QStringLiteral("/var/tmp/da\tta.txt"), true, false, QStringLiteral("da\tta.txt")},
        {QStringLiteral("a . . "), false, false, QStringLiteral("a")},
    };
    for (const Case &c : cases) {
        // A null QString equals an empty one here, so the table doesn't tell the two apart.
        EXPECT_EQ(ZrFileUtilities::GetValidFileName(c.input, c.allowControlCharacters, c.allowReservedNames),
                  c.expected)
            << qPrintable(c.input);
    }
    // Trimming comes before the dropping of characters: in "a. ?" the question mark shields the ".
    // " in front of it. A cleaned name can therefore still fail the check.
    EXPECT_FALSE(ZrFileUtilities::IsValidFileName(QStringLiteral("a. "), false, false));
}

TEST(ZrFileUtilities, RmdirRemovesOnlyWhatItIsAskedTo)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString root = temp.filePath("tree");
    makeTree(root);

    // A missing folder counts as success, since nothing is left to remove.
    EXPECT_TRUE(ZrFileUtilities::rmdir(temp.filePath("missing"), true));
    EXPECT_TRUE(ZrFileUtilities::rmdircontents(temp.filePath("missing")));

    // Without the recursive flag a filled folder is refused and its content stays as it was.
    EXPECT_FALSE(ZrFileUtilities::rmdir(root, false));
    EXPECT_TRUE(QFile::exists(root + "/a/one.txt"));

    EXPECT_TRUE(ZrFileUtilities::rmdircontents(root));
    EXPECT_TRUE(QFileInfo(root).isDir());
    // Hidden and System are needed to see dot names and dangling links; without them the folder
    // could look empty when it isn't.
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());

    makeTree(root);
    // A relative path is taken against the working directory.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(temp.path()));
    // The result is kept and checked later, so that the working directory is restored first and a
    // failure can't affect other tests.
    const bool removed = ZrFileUtilities::rmdir(QStringLiteral("tree"), true);
    QDir::setCurrent(previous);
    EXPECT_TRUE(removed);
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST(ZrFileUtilities, SymbolicLinksAreRemovedWithoutTouchingTheirTargets)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString outside = temp.filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside + "/keep"));
    writeFile(outside + "/precious.txt");
    writeFile(outside + "/keep/also.txt");

    const QString root = temp.filePath("tree");
    makeTree(root);
    // A remover that took this link for a folder and went into it would delete the files outside
    // the tree.
    ASSERT_TRUE(QFile::link(outside, root + "/a/link-to-folder"));
    ASSERT_TRUE(QFile::link(outside + "/precious.txt", root + "/link-to-file"));
    // An existence check follows the link and finds nothing. If the entry were skipped for that
    // reason, its folder wouldn't be empty and couldn't be removed.
    ASSERT_TRUE(QFile::link(temp.filePath("nowhere"), root + "/dangling"));

    EXPECT_TRUE(ZrFileUtilities::rmdir(root, true));
    EXPECT_FALSE(QFileInfo::exists(root));
    EXPECT_TRUE(QFile::exists(outside + "/precious.txt"));
    EXPECT_TRUE(QFile::exists(outside + "/keep/also.txt"));
}

TEST(ZrFileUtilities, RmdircontentsStopsAtTheFirstEntryItCannotRemove)
{
    // Root may delete from a read-only folder: as root, run the case as another user.
    const auto body = []() -> int {
        // The body may run in a child process, where a gtest failure wouldn't reach this one, so
        // it reports through its return value. The folder is made in here so that it belongs to
        // the user who runs the body.
        QTemporaryDir temp;
        const QString root = temp.filePath("tree");
        if (!temp.isValid() || !QDir().mkpath(root + "/a-locked"))
            return 2;
        // The names fix the order: a-locked sorts before z-file.txt, so the failure comes first.
        for (const QString &path : {root + "/a-locked/stuck.txt", root + "/z-file.txt"}) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly))
                return 3;
        }
        // Without write permission the folder can still be listed, but nothing in it can be
        // deleted.
        QFile::setPermissions(root + "/a-locked", QFile::ReadOwner | QFile::ExeOwner);
        const bool removed = ZrFileUtilities::rmdircontents(root);
        const bool stuckKept = QFile::exists(root + "/a-locked/stuck.txt");
        // Entries after the failure stay untouched.
        const bool laterKept = QFile::exists(root + "/z-file.txt");
        // Permission is given back so that the temporary directory can clean up after itself.
        QFile::setPermissions(root + "/a-locked", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Each number names the first expectation that failed, and 0 means that all three held.
        return removed ? 4 : !stuckKept ? 5 : !laterKept ? 6 : 0;
    };
    EXPECT_EQ(geteuid() == 0 ? ZrTest::runInChild(body, ZrTest::kNobody) : body(), 0);
}
