/*
 * Exercises the functions for path text, status, copying, renaming, removing and walking against
 * real files in a TemporaryTree. Failing calls go through filesystemError, which hands the
 * exception back so that its code and paths can be compared. After operations that change the
 * disk, a snapshot of the tree shows that nothing else was left behind. Cases that need a file in
 * use or a process that dies midway rely on FileHolder and runInChild.
 */
#include "SyncTestSupport.h"

#include <sys/resource.h>
#include <sys/stat.h>

#include <vector>

using namespace Sync;
using namespace SyncTest;
using Sync::Exceptions::Filesystem;

TEST(SyncFileOperations, PathTextFunctions)
{
    EXPECT_EQ(normalizeSeparators(L"C:\\t\\a/b"), L"C:/t/a/b");

    struct JoinCase
    {
        const wchar_t *base;
        const wchar_t *relative;
        const wchar_t *joined;
    };
    // Exactly one separator ends up between the parts: "/t/" and "/a/b" give "/t/a/b". An empty
    // relative part still leaves the separator, so "/t" becomes "/t/".
    const JoinCase joins[] = {
        {L"/t", L"a/b", L"/t/a/b"},         {L"/t/", L"/a/b", L"/t/a/b"}, {L"\\t", L"\\a", L"/t/a"},
        {L"C:\\t\\", L"a\\b", L"C:/t/a/b"}, {L"/t", L"", L"/t/"},
    };
    for (const JoinCase &c : joins)
        EXPECT_EQ(joinPath(c.base, c.relative), c.joined) << c.base << " + " << c.relative;
    // An empty base is reported as std::out_of_range and not as a Filesystem exception, so a
    // caller has to rule it out beforehand or catch that type.
    EXPECT_THROW(joinPath(L"", L"a"), std::out_of_range);

    struct ParentCase
    {
        const wchar_t *path;
        const wchar_t *parent;
    };
    // The root keeps its separator, so "/b.txt" gives "/" and not an empty text. A trailing
    // separator is where the path is split: "a/" gives "a".
    const ParentCase parents[]
        = {{L"/a/b.txt", L"/a"}, {L"C:\\a\\b.txt", L"C:/a"}, {L"/b.txt", L"/"}, {L"a/", L"a"}};
    for (const ParentCase &c : parents)
        EXPECT_EQ(parentDirectory(c.path), c.parent) << c.path;
    // A bare name has no parent. That is path_invalid by default, while the second argument turns
    // it into an empty result.
    const auto bare = filesystemError([] { parentDirectory(L"b.txt"); });
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->code(), ErrorCode::path_invalid);
    EXPECT_EQ(bare->path(), L"b.txt");
    EXPECT_EQ(parentDirectory(L"b.txt", true), L"");

    struct SuffixCase
    {
        const wchar_t *path;
        const wchar_t *suffix;
    };
    // The suffix starts behind the last dot of the whole path, not of the file name, which is why
    // "/dir.old/readme" yields "old/readme". A missing dot and a trailing dot both yield the empty
    // suffix.
    const SuffixCase suffixes[] = {{L"/a/b.log", L"log"},
                                   {L"/a/b", L""},
                                   {L"/a/b.", L""},
                                   {L"/dir.old/readme", L"old/readme"},
                                   {L"/a/b.tar.gz", L"gz"}};
    for (const SuffixCase &c : suffixes) {
        EXPECT_EQ(fileSuffix(c.path), c.suffix) << c.path;
        EXPECT_TRUE(hasFileSuffix(c.path, c.suffix)) << c.path;
    }
    EXPECT_FALSE(hasFileSuffix(L"/a/b.LOG", L"log"));

    struct RelativeCase
    {
        const wchar_t *base;
        const wchar_t *path;
        const wchar_t *relative;
    };
    // Equal paths give ".", and a path beside the base climbs first: from "/t/a" to "/t/b/c" is
    // "../b/c". A relative path has no answer against an absolute base and gives an empty text.
    // Backslashes and "." components are resolved before comparing.
    const RelativeCase relatives[]
        = {{L"/t", L"/t/a/b", L"a/b"}, {L"/t/", L"/t/a", L"a"},
           {L"/t", L"/t", L"."},       {L"/t/a", L"/t/b/c", L"../b/c"},
           {L"/t", L"rel/x", L""},     {L"\\t", L"\\t\\x\\.\\y", L"x/y"}};
    for (const RelativeCase &c : relatives)
        EXPECT_EQ(makeRelativePath(c.base, c.path), c.relative) << c.base << " " << c.path;

    // Cutting "/t" and one more character off the front leaves "a/b". In the next call the same
    // three characters are cut from index 2 of "/x/t/a", which joins the rest to "/xa".
    EXPECT_EQ(removeBasePath(L"/t", L"/t/a/b"), L"a/b");
    // The base is searched anywhere in the path and cut out with one character after it.
    EXPECT_EQ(removeBasePath(L"\\t", L"/x/t/a"), L"/xa");
    // An unrelated base, an empty base and an empty path all end in the same code, and path()
    // names the base, not the path that was searched.
    for (const auto &[base, path] : {std::pair{L"/t", L"/u/a"}, {L"", L"/t"}, {L"/t", L""}}) {
        const auto error = filesystemError([&] { removeBasePath(base, path); });
        ASSERT_TRUE(error) << base << " " << path;
        EXPECT_EQ(error->code(), ErrorCode::base_path_does_not_match);
        EXPECT_EQ(error->path(), base);
    }
}

TEST(SyncFileOperations, WidePathsReachTheFileSystemAsUtf8AndComeBackUnchanged)
{
    const std::wstring name = L"/tmp/\u00dcbersicht \u20ac.txt";
    // U+00DC becomes the bytes C3 9C and U+20AC becomes E2 82 AC. The literal is split after \x9c
    // because a hex escape takes every hex digit that follows and would swallow the "be" of the
    // name.
    EXPECT_EQ(toFileSystemPath(name).native(),
              "/tmp/\xc3\x9c"
              "bersicht \xe2\x82\xac.txt");
    EXPECT_EQ(fromFileSystemPath(toFileSystemPath(name)), name);
    // Bytes that are no UTF-8 survive the way back and forth.
    const std::string raw = "/tmp/a\xff\xc3(\xed\xa0\x80z";
    // FF, a C3 without its second byte and the encoded surrogate ED A0 80 are each invalid in a
    // different way. Putting a replacement character in their place would make such a file
    // unreachable under its wide name.
    EXPECT_EQ(toFileSystemPath(fromFileSystemPath(fs::path(raw))).native(), raw);
}

TEST(SyncFileOperations, StatusTests)
{
    TemporaryTree tree;
    writeFile(tree / "file", "x");
    fs::create_directory(tree / "dir");
    fs::create_symlink(tree / "file", tree / "link");
    fs::create_symlink(tree / "missing", tree / "dangling");
    struct Case
    {
        const char *name;
        bool file;
        bool directory;
    };
    // Links are followed: a link to a file counts as a file, and one that leads nowhere is neither
    // file nor folder, without an exception.
    const Case cases[] = {{"file", true, false},
                          {"dir", false, true},
                          {"link", true, false},
                          {"dangling", false, false},
                          {"none", false, false}};
    for (const Case &c : cases) {
        const std::wstring path = wide(tree / c.name);
        EXPECT_EQ(isFile(path), c.file) << c.name;
        EXPECT_EQ(isAccessibleFile(path), c.file) << c.name;
        EXPECT_EQ(isDirectory(path), c.directory) << c.name;
    }
    // A status that cannot be read is a failure, not a "no".
    EXPECT_FALSE(isFile(std::wstring(5000, L'a'), true));
    // A component of 5000 characters is longer than Linux file systems accept, so the status query
    // itself fails instead of finding nothing. That failure carries the code permission; the
    // second argument used above turns it into false.
    const auto error = filesystemError([&] { isDirectory(std::wstring(5000, L'a')); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ErrorCode::permission);
}

TEST(SyncFileOperations, CopyFileCreatesParentsReplacesContentAndKeepsTheExecuteBit)
{
    TemporaryTree tree;
    const fs::path source = tree
        / "src/\xc3\x9c"
          "bersicht \xe2\x82\xac.sh";
    writeFile(source, "#!/bin/sh\necho new\n");
    // The mode 0741 is not one that ordinary file creation produces, so finding it on the copy
    // shows that the bits were carried over from the source.
    fs::permissions(source, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);
    const fs::path destination = tree
        / "dst/a/b/\xc3\x9c"
          "bersicht \xe2\x82\xac.sh";

    EXPECT_TRUE(copyFile(wide(source), wide(destination)));
    EXPECT_EQ(readFile(destination), "#!/bin/sh\necho new\n");
    EXPECT_EQ(fs::status(destination).permissions(),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);

    writeFile(source, "second");
    const fs::path link = tree / "dst/link";
    fs::create_symlink(tree / "outside", link);
    writeFile(tree / "outside", "kept");
    EXPECT_TRUE(copyFile(wide(source), wide(destination)));
    EXPECT_TRUE(copyFile(wide(source), wide(link)));
    EXPECT_EQ(readFile(destination), "second");
    // A link as destination is replaced, never written through.
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_EQ(readFile(tree / "outside"), "kept");
    // The four entries are the folders a and a/b, the copied script and link, which is a regular
    // file by now.
    EXPECT_EQ(snapshot(tree / "dst").size(), 4u) << "no temporary file is left";
}

TEST(SyncFileOperations, CopyFileFailures)
{
    TemporaryTree tree;
    writeFile(tree / "src", "content");
    fs::create_directory(tree / "dir");
    const std::wstring source = wide(tree / "src");

    // A missing source has its own code and names only the source. With the third argument set,
    // the same case is answered with false instead of an exception.
    const auto missing = filesystemError([&] { copyFile(wide(tree / "none"), wide(tree / "d")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), ErrorCode::no_such_file_or_directory);
    EXPECT_EQ(missing->path(), wide(tree / "none"));
    EXPECT_FALSE(copyFile(wide(tree / "none"), wide(tree / "d"), true));

    // A folder in the destination's place is not replaced, and the exception names both sides.
    const auto onFolder = filesystemError([&] { copyFile(source, wide(tree / "dir")); });
    ASSERT_TRUE(onFolder);
    EXPECT_EQ(onFolder->code(), ErrorCode::copy_failed);
    EXPECT_EQ(onFolder->path(), source);
    EXPECT_EQ(onFolder->secondPath(), wide(tree / "dir"));

    // The source itself in any form: refused with both paths, the source untouched.
    fs::create_symlink(tree / "src", tree / "symlink");
    fs::create_hard_link(tree / "src", tree / "hardlink");
    // All four names lead to the same file. The hard link shows that comparing or resolving path
    // text is not enough, since it is an equal name for the same inode. secondPath() returns the
    // form the caller passed, not a resolved one.
    for (const std::wstring &self :
         {source, wide(tree / "." / "src"), wide(tree / "symlink"), wide(tree / "hardlink")}) {
        const auto error = filesystemError([&] { copyFile(source, self); });
        ASSERT_TRUE(error) << self;
        EXPECT_EQ(error->code(), ErrorCode::copy_failed);
        EXPECT_EQ(error->path(), source);
        EXPECT_EQ(error->secondPath(), self);
        EXPECT_EQ(readFile(tree / "src"), "content");
    }
    // src, dir, symlink and hardlink make four, so none of the refused copies left a temporary
    // file or the destination "d".
    EXPECT_EQ(snapshot(tree.path()).size(), 4u);
}

TEST(SyncFileOperations, CopyOntoAFileInUseFailsWithRemoveFailedAndLeavesIt)
{
    TemporaryTree tree;
    writeFile(tree / "src", "new");
    writeFile(tree / "busy", "old");
    // The holder is still in scope for the second copy. That copy succeeds because the empty
    // HeldFiles says the file is not held, not because the file was released in between.
    FileHolder holder(tree / "busy");
    const auto error = filesystemError([&] { copyFile(wide(tree / "src"), wide(tree / "busy")); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), ErrorCode::remove_failed);
    EXPECT_EQ(error->path(), wide(tree / "busy"));
    EXPECT_EQ(readFile(tree / "busy"), "old");
    // Known beforehand as not held, the same file is replaced.
    EXPECT_TRUE(copyFile(wide(tree / "src"), wide(tree / "busy"), HeldFiles{}));
    EXPECT_EQ(readFile(tree / "busy"), "new");
}

TEST(SyncFileOperations, CopyKilledMidwayLeavesTheOldFile)
{
    TemporaryTree tree;
    const std::string big(1 << 20, 'n');
    writeFile(tree / "src", big);
    writeFile(tree / "dst", "old content");
    const int result = runInChild([&] {
        // The limit of 64 KiB is hit after a sixteenth of the 1 MiB source. SIGXFSZ then kills the
        // child by default, so no destructor or cleanup code runs, and the old content survives
        // only if the new bytes were going to another file.
        const rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        copyFile(wide(tree / "src"), wide(tree / "dst"), HeldFiles{});
        return 0;
    });
    // A child ended by a signal is reported as 128 plus the signal number; 0 would mean that the
    // copy was never interrupted.
    EXPECT_EQ(result, 128 + SIGXFSZ);
    EXPECT_EQ(readFile(tree / "dst"), "old content");
}

TEST(SyncFileOperations, RemoveAndRename)
{
    TemporaryTree tree;
    writeFile(tree / "a", "a");
    writeFile(tree / "b", "b");
    // Equal names never touch the disk, even for a file that does not exist.
    EXPECT_TRUE(renameFile(wide(tree / "none"), wide(tree / "none")));
    // An existing destination is replaced: only "b" remains, with the content of "a".
    EXPECT_TRUE(renameFile(wide(tree / "a"), wide(tree / "b")));
    EXPECT_EQ(snapshot(tree.path()), (std::map<std::string, std::string>{{"b", "a"}}));

    const auto missing = filesystemError([&] { renameFile(wide(tree / "a"), wide(tree / "c")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), ErrorCode::no_such_file_or_directory);
    EXPECT_EQ(missing->path(), wide(tree / "a"));
    EXPECT_FALSE(removeFile(wide(tree / "a"), true));

    EXPECT_TRUE(removeFile(wide(tree / "b")));
    // Missing levels are created in one call, and a folder that is already there counts as success
    // in the next one.
    EXPECT_TRUE(createDirectories(wide(tree / "x/y/z")));
    EXPECT_TRUE(createDirectories(wide(tree / "x/y")));
    writeFile(tree / "x/y/z/f", "f");
    writeFile(tree / "plain", "p");
    // A regular file stands where a folder is needed, so the path cannot be built.
    const auto blocked = filesystemError([&] { createDirectories(wide(tree / "plain/sub")); });
    ASSERT_TRUE(blocked);
    EXPECT_EQ(blocked->code(), ErrorCode::create_path_failed);
    // The folder goes with everything in it. One that does not exist counts as removed, whereas
    // removeFile above answers false for a missing file.
    EXPECT_TRUE(removeDirectory(wide(tree / "x")));
    EXPECT_TRUE(removeDirectory(wide(tree / "none")));
    EXPECT_EQ(snapshot(tree.path()), (std::map<std::string, std::string>{{"plain", "p"}}));
}

namespace {

// Collects the presented entries relative to the root. Each is recorded before its answer is
// computed, so an entry whose callback throws or stops the walk is still in the result.
std::vector<std::string>
walk(const fs::path &root,
     const std::function<RecursiveDirectoryWalkerIterator(const fs::path &)> &answer)
{
    std::vector<std::string> seen;
    walkDirectory(wide(root), [&](const fs::path &entry) {
        seen.push_back(entry.lexically_relative(root).string());
        return answer(entry);
    });
    return seen;
}

} // namespace

TEST(SyncFileOperations, WalkPresentsFoldersBeforeTheirContentAndHonoursTheAnswers)
{
    TemporaryTree tree;
    writeFile(tree / "a/x/1", "");
    writeFile(tree / "a/x/2", "");
    writeFile(tree / "a/3", "");
    const auto continueAll
        = [](const fs::path &) { return RecursiveDirectoryWalkerIterator::Continue; };

    std::vector<std::string> all = walk(tree.path(), continueAll);
    ASSERT_EQ(all.size(), 5u);
    // Only the order of parent and child is fixed. Siblings come in whatever order the directory
    // lists them, so nothing may be asserted about "a/x" and "a/3".
    for (const auto &[parent, child] : {std::pair{"a", "a/x"}, {"a/x", "a/x/1"}, {"a", "a/3"}}) {
        EXPECT_LT(std::find(all.begin(), all.end(), parent),
                  std::find(all.begin(), all.end(), child));
    }

    // Skipping hides the content but not the folder itself: a, a/x and a/3 remain.
    const auto skipX = walk(tree.path(), [](const fs::path &p) {
        return p.filename() == "x" ? RecursiveDirectoryWalkerIterator::SkipChildren
                                   : RecursiveDirectoryWalkerIterator::Continue;
    });
    EXPECT_EQ(skipX.size(), 3u);
    EXPECT_EQ(std::count(skipX.begin(), skipX.end(), "a/x/1"), 0);

    EXPECT_EQ(
        walk(tree.path(), [](const fs::path &) { return RecursiveDirectoryWalkerIterator::Stop; }),
        std::vector<std::string>{"a"});

    // A root that is no folder presents nothing; the separator of the root is normalised.
    EXPECT_TRUE(walk(tree / "a/3", continueAll).empty());
    EXPECT_TRUE(walk(tree / "none", continueAll).empty());
    // Everything behind the leading separator is written with backslashes, and the four entries x,
    // x/1, x/2 and 3 must still be found.
    std::wstring windowsForm = wide(tree / "a");
    for (wchar_t &c : windowsForm)
        c = c == L'/' ? L'\\' : c;
    size_t count = 0;
    EXPECT_TRUE(walkDirectory(L"/" + windowsForm.substr(1), [&](const fs::path &) {
        ++count;
        return RecursiveDirectoryWalkerIterator::Continue;
    }));
    EXPECT_EQ(count, 4u);
}

TEST(SyncFileOperations, WalkSkipsWhatIsNoFileOrFolderAndLeavesAFolderWhoseEntryFailed)
{
    TemporaryTree tree;
    writeFile(tree / "a/1", "");
    writeFile(tree / "a/2", "");
    writeFile(tree / "a/3", "");
    writeFile(tree / "b", "");
    writeFile(tree / "c", "");
    const auto continueAll
        = [](const fs::path &) { return RecursiveDirectoryWalkerIterator::Continue; };

    // An exception for an entry below the top level gives up the rest of its folder only; at the
    // top level the walk goes on with the next entry.
    const auto seen = walk(tree.path(), [](const fs::path &p) {
        // The callback throws for every file in "a" and for "b" at the top level, which covers
        // both places an exception can come from.
        if (p.parent_path().filename() == "a" || p.filename() == "b")
            throw std::runtime_error("entry failed");
        return RecursiveDirectoryWalkerIterator::Continue;
    });
    // Which of the three files comes first depends on the directory, so only their sum is fixed:
    // the first one throws and the other two are never presented.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "a/1")
                  + std::count(seen.begin(), seen.end(), "a/2")
                  + std::count(seen.begin(), seen.end(), "a/3"),
              1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "c"), 1);
    // a, one of its files, b and c.
    EXPECT_EQ(seen.size(), 4u);

    // Links that lead nowhere or in a circle and a pipe go to the other callback, whose Stop
    // ends the walk; the files around them are all presented.
    fs::create_symlink(tree / "missing", tree / "a/dangling");
    fs::create_symlink(tree / "a/loop", tree / "a/loop");
    ASSERT_EQ(::mkfifo((tree / "a/pipe").c_str(), 0600), 0);
    std::vector<std::string> others;
    // Builds the second callback for a given answer. The answer is captured by value because this
    // parameter is gone by the time the returned lambda runs, while the list is shared by
    // reference.
    const auto other = [&](RecursiveDirectoryWalkerIterator answer) {
        return [&others, answer](const fs::path &entry) {
            others.push_back(entry.filename().string());
            return answer;
        };
    };
    std::vector<std::string> seenInA;
    EXPECT_TRUE(walkDirectory(
        wide(tree / "a"),
        [&](const fs::path &entry) {
            seenInA.push_back(entry.filename().string());
            return RecursiveDirectoryWalkerIterator::Continue;
        },
        false, other(RecursiveDirectoryWalkerIterator::Continue)));
    std::sort(seenInA.begin(), seenInA.end());
    std::sort(others.begin(), others.end());
    EXPECT_EQ(seenInA, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(others, (std::vector<std::string>{"dangling", "loop", "pipe"}));
    EXPECT_EQ(walk(tree / "a", continueAll).size(), 3u) << "without the other callback they are skipped";

    others.clear();
    std::vector<std::string> all;
    // Directory order is unspecified, so the expected entry is read from the unchanged folder
    // first: the earliest of the three special names in that listing is the one at which Stop must
    // end the walk.
    for (const auto &entry : fs::directory_iterator(tree / "a"))
        all.push_back(entry.path().filename().string());
    const auto first = std::find_if(all.begin(), all.end(), [](const std::string &name) {
        return name == "dangling" || name == "loop" || name == "pipe";
    });
    walkDirectory(
        wide(tree / "a"), [](const fs::path &) { return RecursiveDirectoryWalkerIterator::Continue; },
        false, other(RecursiveDirectoryWalkerIterator::Stop));
    EXPECT_EQ(others, std::vector<std::string>{*first});
}
