/*
 * Runs the file and folder helpers against real files and compares what is left on disk, the
 * return values and the exception texts. Tests that touch the disk mostly work in a temporary
 * folder owned by the fixture, with small helpers to write and read files there; name and path
 * rules are checked through tables of inputs and expected results. Several cases depend on Unix
 * behaviour such as symbolic links, permission bits and case-sensitive names.
 */
#include "ZrFileHelpers.h"

#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <functional>

#include <sys/stat.h>

namespace {

using ZrTest::exceptionText;

// Creates missing parent folders first, so tests can name nested files directly. An ASSERT here
// ends only the helper, not the calling test.
void writeTestFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// The marker text keeps a file that cannot be opened apart from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Each test gets a fresh fixture and so its own folder, which is removed with its content
// afterwards; tests cannot see each other's files.
class ZrFileHelpersTest : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return m_dir.filePath(relative); }

    QTemporaryDir m_dir;
};

} // namespace

// Only the exact spelling Thumbs.db is left out, at any level shown here; thumbs.db is copied like
// other files. An existing target file without overwrite is passed over silently and the result is
// still 0, so 0 does not mean that the target now equals the source.
TEST_F(ZrFileHelpersTest, CopyDirectorySkipsThumbsHiddenAndLinksAndKeepsExistingWithoutOverwrite)
{
    writeTestFile(path("src/a.txt"), "new a");
    writeTestFile(path("src/sub/b.txt"), "b");
    writeTestFile(path("src/sub/Thumbs.db"), "thumbs");
    writeTestFile(path("src/thumbs.db"), "other case");
    writeTestFile(path("src/.hidden"), "hidden");
    writeTestFile(path("outside/secret.txt"), "secret");
    ASSERT_TRUE(QFile::link(path("outside"), path("src/linkdir")));
    ASSERT_TRUE(QFile::link(path("outside/secret.txt"), path("src/link.txt")));
    writeTestFile(path("dst/a.txt"), "old a");

    EXPECT_EQ(CopyDirectory(path("src"), path("dst"), false), 0);
    EXPECT_EQ(readFile(path("dst/a.txt")), "old a");
    EXPECT_EQ(readFile(path("dst/sub/b.txt")), "b");
    EXPECT_EQ(readFile(path("dst/thumbs.db")), "other case");
    EXPECT_FALSE(QFileInfo::exists(path("dst/sub/Thumbs.db")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/.hidden")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/linkdir")));
    EXPECT_FALSE(QFileInfo::exists(path("dst/link.txt")));

    EXPECT_EQ(CopyDirectory(path("src"), path("dst"), true), 0);
    EXPECT_EQ(readFile(path("dst/a.txt")), "new a");
}

// A missing parent of the destination is reported by the return value 1 and not by an exception,
// and the parent is not created.
TEST_F(ZrFileHelpersTest, CopyDirectoryWithMissingParentReturnsOneAndCopiesNothing)
{
    writeTestFile(path("src/a.txt"), "a");
    EXPECT_EQ(CopyDirectory(path("src"), path("missing/dst"), false), 1);
    EXPECT_FALSE(QFileInfo::exists(path("missing")));
}

// Failures while copying a file throw instead. The message ends with a blank line, both full paths
// and the overwrite flag as a number, so the test looks for that tail and leaves the system's own
// wording open.
TEST_F(ZrFileHelpersTest, CopyDirectoryFailureThrowsSystemTextAndPaths)
{
    writeTestFile(path("src/a.txt"), "a");
    QDir().mkpath(path("dst/a.txt")); // a folder where the file should go
    const std::string text = exceptionText([&] { CopyDirectory(path("src"), path("dst"), true); });
    EXPECT_NE(text.find("\r\n\r\nSource: " + path("src/a.txt").toStdString() + "\r\nDestination: "
                        + path("dst/a.txt").toStdString() + "\r\nOverwrite: 1"),
              std::string::npos)
        << text;
}

TEST_F(ZrFileHelpersTest, MoveDirectoryMergesIntoExistingFolderReplacingFiles)
{
    writeTestFile(path("src/a.txt"), "new");
    writeTestFile(path("src/sub/b.txt"), "b");
    writeTestFile(path("dst/a.txt"), "old");
    writeTestFile(path("dst/keep.txt"), "keep");

    MoveDirectory(path("src"), path("dst"), false);
    EXPECT_FALSE(QFileInfo::exists(path("src")));
    EXPECT_EQ(readFile(path("dst/a.txt")), "new");
    EXPECT_EQ(readFile(path("dst/sub/b.txt")), "b");
    EXPECT_EQ(readFile(path("dst/keep.txt")), "keep");
}

// For a single file the last argument does count: false throws and leaves the target untouched,
// true replaces it.
TEST_F(ZrFileHelpersTest, MoveDirectoryRenamesAndRefusesToReplaceAFileUnlessAsked)
{
    writeTestFile(path("src/a.txt"), "a");
    MoveDirectory(path("src"), path("moved"), false);
    EXPECT_EQ(readFile(path("moved/a.txt")), "a");

    writeTestFile(path("one.txt"), "one");
    writeTestFile(path("two.txt"), "two");
    const std::string text = exceptionText([&] { MoveDirectory(path("one.txt"), path("two.txt"), false); });
    EXPECT_NE(text.find("Source: " + path("one.txt").toStdString()), std::string::npos) << text;
    EXPECT_EQ(readFile(path("two.txt")), "two");
    MoveDirectory(path("one.txt"), path("two.txt"), true);
    EXPECT_EQ(readFile(path("two.txt")), "one");
}

// Links inside the tree are removed as links, so the files they lead to must still be there
// afterwards.
TEST_F(ZrFileHelpersTest, DeleteDirectoryRemovesTreeButNeverFollowsLinks)
{
    writeTestFile(path("outside/keep.txt"), "keep");
    writeTestFile(path("tree/a.txt"), "a");
    writeTestFile(path("tree/sub/b.txt"), "b");
    ASSERT_TRUE(QFile::link(path("outside"), path("tree/sub/linkdir")));
    ASSERT_TRUE(QFile::link(path("outside/keep.txt"), path("tree/link.txt")));
    // Without write permission on the folder its entries cannot be unlinked by an ordinary user,
    // so the deletion has to lift the read-only state itself. This must come after the files and
    // the link were created in it.
    ASSERT_EQ(::chmod(QFile::encodeName(path("tree/sub")).constData(), 0555), 0);

    DeleteDirectory(path("tree"), true);
    EXPECT_FALSE(QFileInfo::exists(path("tree")));
    EXPECT_EQ(readFile(path("outside/keep.txt")), "keep");

    // A link given as the folder itself: the link goes, its target stays.
    ASSERT_TRUE(QFile::link(path("outside"), path("link")));
    DeleteDirectory(path("link"), true);
    // isSymLink looks at the link itself, whereas exists() would follow it and also be false for a
    // leftover link whose target was lost.
    EXPECT_FALSE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(readFile(path("outside/keep.txt")), "keep");
}

// Entries starting with a dot are not deleted, so the folder is not empty and removing it throws.
// Deletion is not undone: a.txt is already gone by then. With false as the second argument,
// subfolders stay and nothing is thrown.
TEST_F(ZrFileHelpersTest, DeleteDirectoryKeepsDotEntriesAndSubfolders)
{
    writeTestFile(path("dots/a.txt"), "a");
    writeTestFile(path("dots/.git/config"), "x");
    const std::string text = exceptionText([&] { DeleteDirectory(path("dots"), true); });
    // rfind with position 0 returns 0 only if the text starts with this prefix.
    EXPECT_EQ(text.rfind("Failed to remove folder: " + path("dots").toStdString() + "\r\n", 0), 0u) << text;
    EXPECT_FALSE(QFileInfo::exists(path("dots/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("dots/.git/config")));

    writeTestFile(path("flat/a.txt"), "a");
    writeTestFile(path("flat/sub/b.txt"), "b");
    DeleteDirectory(path("flat"), false);
    EXPECT_FALSE(QFileInfo::exists(path("flat/a.txt")));
    EXPECT_TRUE(QFileInfo::exists(path("flat/sub/b.txt")));

    DeleteDirectory(path("does-not-exist"), true); // nothing to do, no error
}

// The path has to be normalised before it is checked, since // and /tmp/.. both mean the root, and
// a text of blanks counts as empty. DeleteDirectory throws for these, while SafeDeleteDirectory
// returns without an exception.
TEST_F(ZrFileHelpersTest, DeleteDirectoryRefusesEmptyPathAndRoot)
{
    for (const QString &bad : {QString(), QStringLiteral("  "), QStringLiteral("/"), QStringLiteral("//"),
                               QStringLiteral("/tmp/..")}) {
        EXPECT_NE(exceptionText([&] { DeleteDirectory(bad, true); }), "<no exception>") << bad.toStdString();
        EXPECT_NO_THROW(SafeDeleteDirectory(bad, true));
    }
    EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/tmp")));
}

TEST_F(ZrFileHelpersTest, FolderSizeCountsFilesAndHiddenButNotLinks)
{
    writeTestFile(path("size/a"), QByteArray(100, 'a'));
    writeTestFile(path("size/.h"), QByteArray(10, 'h'));
    writeTestFile(path("size/sub/b"), QByteArray(1000, 'b'));
    writeTestFile(path("big"), QByteArray(5000, 'x'));
    ASSERT_TRUE(QFile::link(path("big"), path("size/link")));
    // 100 + 10 + 1000 bytes; the 5000 bytes behind the link are not added. A folder that does not
    // exist counts as 0.
    EXPECT_EQ(ZrGetFolderSize(path("size")), 1110);
    EXPECT_EQ(ZrGetFolderSize(path("none")), 0);
}

// Modes are single values and not flags to combine: 1 and 2 both hold for f.txt, yet 3 is false.
// Mode 8 holds for a file but not a folder, 16 the other way round, and 4 stops holding once the
// write bits are removed.
TEST_F(ZrFileHelpersTest, SingleFileFunctions)
{
    writeTestFile(path("f.txt"), "12345");
    QDir().mkpath(path("d"));

    struct Case {
        const char *path;
        int mode;
        bool expected;
    } cases[] = {
        {"f.txt", 1, true},  {"f.txt", 2, true},  {"f.txt", 4, true},   {"f.txt", 8, true}, {"f.txt", 16, false},
        {"d", 8, false},     {"d", 16, true},     {"missing", 1, false}, {"f.txt", 3, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrAccessFileQ(path(c.path), c.mode), c.expected) << c.path << " mode " << c.mode;
    EXPECT_FALSE(ZrAccessFileQ(QString(), 1));
    ASSERT_EQ(::chmod(QFile::encodeName(path("f.txt")).constData(), 0444), 0);
    EXPECT_FALSE(ZrAccessFileQ(path("f.txt"), 4));
    ::chmod(QFile::encodeName(path("f.txt")).constData(), 0644);

    qint64 size = -1;
    ZrGetFileSizeQ(path("f.txt"), size);
    EXPECT_EQ(size, 5);
    // size still holds 5 from the call before, so the 0 shows that a missing file resets the
    // output.
    ZrGetFileSize(QFile::encodeName(path("missing")).constData(), size);
    EXPECT_EQ(size, 0);
    const QByteArray latin1 = path("f.txt").toLatin1();
    EXPECT_EQ(FileSize(latin1.constData(), latin1.size()), 5);

    // The last argument has opposite meanings: for ZrCopyFileQ true means fail if the target
    // exists, for ZrMoveFileQ true means replace it.
    EXPECT_TRUE(ZrCopyFileQ(path("f.txt"), path("g.txt"), true));
    EXPECT_FALSE(ZrCopyFileQ(path("f.txt"), path("g.txt"), true));
    EXPECT_TRUE(ZrCopyFileQ(path("f.txt"), path("g.txt"), false));
    EXPECT_FALSE(ZrMoveFileQ(path("g.txt"), path("f.txt"), false));
    EXPECT_TRUE(ZrMoveFileQ(path("g.txt"), path("f.txt"), true));
    EXPECT_FALSE(QFileInfo::exists(path("g.txt")));
}

// A path that is already gone counts as deleted and returns true without waiting, but an empty
// path is false.
TEST_F(ZrFileHelpersTest, DeleteFileRetriesForHalfASecondOnlyWhileThePathStays)
{
    writeTestFile(path("f.txt"), "x");
    EXPECT_TRUE(ZrDeleteFileQ(path("f.txt")));
    EXPECT_FALSE(ZrDeleteFileQ(QString()));

    auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(ZrDeleteFileQ(path("missing")));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));

    QDir().mkpath(path("stays")); // cannot be removed as a file
    start = std::chrono::steady_clock::now();
    EXPECT_FALSE(ZrDeleteFileQ(path("stays")));
    const auto waited = std::chrono::steady_clock::now() - start;
    // The bounds leave room around the half second: slightly less for timer rounding, much more
    // for a busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(480));
    EXPECT_LT(waited, std::chrono::milliseconds(1500));
}

// The drive may stand anywhere in the text and keeps its case. A slash after the colon becomes a
// backslash, but another character is kept, so "x D:|y" gives "D:|". Network and Unix paths have
// no root name, and the buffer version then returns false.
TEST(ZrFileHelpers, RootNames)
{
    struct Case {
        const char *path;
        const char *root;
    } cases[] = {
        {"D:/data/file.txt", "D:\\"},
        {"c:\\x", "c:\\"},
        {"\\\\server\\share\\x", ""},
        {"x D:|y", "D:|"},
        {"/home/user", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrGetRootNameQ(QString::fromLatin1(c.path)), QString::fromLatin1(c.root)) << c.path;
        char buffer[8] = {};
        EXPECT_EQ(ZrGetRootName(c.path, buffer), *c.root != 0) << c.path;
        EXPECT_STREQ(buffer, c.root);
    }
}

TEST(ZrFileHelpers, ValidFileNamesAndPathRename)
{
    // Characters not allowed in Windows file names are dropped without a replacement, and blanks
    // at the ends are trimmed.
    EXPECT_EQ(GetValidFileName(QStringLiteral(" a:b?.txt ")), QStringLiteral("ab.txt"));
    EXPECT_EQ(GetValidFileName(QStringLiteral("<a|b>/c\\\"*")), QStringLiteral("abc"));

    // Whitespace rule 0 keeps blanks, 1 removes them, 2 joins words with capitals and 3 writes one
    // underscore for a whole run. Special rule 1 spells out umlauts (ü as ue, ß as ss); with rule
    // 0 they are dropped here, so "Grüße à Köln" shrinks to "GreKln".
    struct Case {
        QString input;
        int whitespace;
        int special;
        QString expected;
    } cases[] = {
        {QStringLiteral("my  file name.txt"), 2, 0, QStringLiteral("MyFileName.txt")},
        {QStringLiteral("my  file name.txt"), 3, 0, QStringLiteral("my_file_name.txt")},
        {QStringLiteral(" my file "), 1, 0, QStringLiteral("myfile")},
        {QStringLiteral("Grüße aus Köln"), 0, 1, QStringLiteral("Gruesse aus Koeln")},
        {QStringLiteral("Grüße à Köln"), 2, 0, QStringLiteral("GreKln")},
        {QStringLiteral("a:b*c?d\"e<f>g|h\\i/j\bk"), 0, 0, QStringLiteral("abcdefghijk")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PathRename(c.input, ZrPathRenameRuleWhitespace(c.whitespace), ZrPathRenameRuleSpecial(c.special),
                             ZrPathRenameTypeName),
                  c.expected)
            << c.input.toStdString();

    // As a path the slashes survive, whereas the table above treats the input as a name and drops
    // them.
    EXPECT_EQ(PathRename(QStringLiteral("/tmp/my  report.pdf"), ZrPathRenameWhitespaceUnderscore, ZrPathRenameSpecialKeep,
                         ZrPathRenameTypePath),
              QStringLiteral("/tmp/my_report.pdf"));

    const QByteArray latin1 = QStringLiteral("Grüße").toLatin1();
    char buffer[32];
    // The result can be longer than the input: 5 Latin-1 bytes become 7 characters plus the
    // terminator, so the buffer needs room for growth. Here 0 means success.
    EXPECT_EQ(PathRename(latin1.constData(), latin1.size(), buffer, sizeof buffer, 0, 1, 0), 0);
    EXPECT_STREQ(buffer, "Gruesse");
}

// An existing folder and an empty path both count as success; a file in the place of a parent
// folder does not.
TEST_F(ZrFileHelpersTest, CreateDirectoryMakesMissingLevels)
{
    const std::wstring deep = path("a/b/c").toStdWString();
    EXPECT_TRUE(ZrCreateDirectoryW(deep.c_str()));
    EXPECT_TRUE(QFileInfo(path("a/b/c")).isDir());
    EXPECT_TRUE(ZrCreateDirectoryW(deep.c_str()));
    EXPECT_TRUE(ZrCreateDirectoryW(L""));

    writeTestFile(path("file"), "x");
    const std::wstring blocked = path("file/sub").toStdWString();
    EXPECT_FALSE(ZrCreateDirectoryW(blocked.c_str()));

    // Longer than the old 260-unit limit.
    QString longPath = m_dir.path();
    // Grows by 23 characters per level, so the whole path gets long while each name stays far
    // below the usual limit for a single one.
    while (longPath.size() < 400)
        longPath += QStringLiteral("/level-with-a-long-name");
    EXPECT_TRUE(ZrCreateDirectoryW(longPath.toStdWString().c_str()));
    EXPECT_TRUE(QFileInfo(longPath).isDir());

    // The working directory belongs to the whole process, and the folder entered here is deleted
    // after the test, so the old one must be restored.
    const QString before = QDir::currentPath();
    EXPECT_TRUE(ZrSetCurrentDirW(path("a").toStdWString().c_str()));
    // The system reports the working directory with links resolved, so the expected path is
    // resolved as well.
    EXPECT_EQ(QDir::currentPath(), QFileInfo(path("a")).canonicalFilePath());
    EXPECT_FALSE(ZrSetCurrentDirW(L""));
    QDir::setCurrent(before);
}

TEST(ZrFileHelpers, ApplicationDirectoryAndDiskSpace)
{
    // Takes the expected folder from the kernel's link to the running program, independent of the
    // functions under test. The Plugins case shows that a leading backslash in the argument
    // becomes a slash.
    const QString program = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    EXPECT_EQ(GetApplicationDirectoryPath(), QFileInfo(program).absolutePath());
    EXPECT_EQ(GetApplicationDirectoryPath(QStringLiteral("\\Plugins")), QFileInfo(program).absolutePath() + "/Plugins");
    EXPECT_EQ(GetApplicationDirectoryFilePath(QStringLiteral("x.ini")), QFileInfo(program).absolutePath() + "/x.ini");

    qint64 available = 0, total = 0, free = 0;
    EXPECT_TRUE(ZrGetDiskFreeSpace(QDir::tempPath(), available, total, free));
    EXPECT_GT(total, 0);
    EXPECT_LE(available, total);
    // -1 marks a failed query, which keeps it apart from a full device with 0 bytes available.
    EXPECT_EQ(ZrGetAvailableSizeFromDeviceQ(QStringLiteral("/no/such/place/at/all")), -1);
}
