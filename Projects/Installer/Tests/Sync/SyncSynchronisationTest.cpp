/*
 * Runs whole synchronisations between temporary folders and checks what a caller can observe: the
 * events in their order, the failures given to the error handler and the target tree afterwards.
 * Most tests fill the folders of a SyncRun, let make() configure a Synchronisation with recording
 * handlers, call execute() and then read the recorded lists and a snapshot. The handlers write
 * into the SyncRun, which must therefore outlive what it made. Cases that change process limits or
 * mounts run in a child process and report back through its exit code.
 */
#include "SyncSynchronisation.h"
#include "SyncTestSupport.h"

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <vector>

using namespace Sync;
using namespace SyncTest;

namespace {

// Source and target folders in a temporary tree, and every event of a run as a line of text
// with the paths relative to the tree.
class SyncRun
{
public:
    // Both folders have to exist before make(), because the setters of Configuration throw for a
    // path that is no folder.
    SyncRun()
    {
        fs::create_directories(source());
        fs::create_directories(target());
    }

    fs::path source() const { return m_tree / "source"; }
    fs::path target() const { return m_tree / "target"; }
    fs::path tree() const { return m_tree.path(); }

    // The path is shortened by its text alone, so links are not resolved and files that have been
    // moved or removed since the event still give a name such as "target/a".
    std::string relative(const std::wstring &path) const
    {
        return toFileSystemPath(path).lexically_relative(m_tree.path()).string();
    }

    // The configuration is complete before it is moved into the Synchronisation, and the recorders
    // are attached before the object is handed out, so no event of a run is missed.
    std::unique_ptr<Synchronisation> make(IgnoreList ignoreList = {}, bool cleanTarget = false)
    {
        Configuration configuration(std::move(ignoreList));
        configuration.setSourceDirectory(wide(source()));
        configuration.setTargetDirectory(wide(target()));
        configuration.setCleanTarget(cleanTarget);
        auto sync = std::make_unique<Synchronisation>(std::move(configuration));
        record(*sync);
        return sync;
    }

    // Attaches a recorder to the events and an error handler. They all capture this object, so the
    // Synchronisation must not run after the SyncRun is gone.
    void record(Synchronisation &sync)
    {
        // The event name is kept as a bare pointer, which works because the callers pass string
        // literals that live as long as the program.
        const auto one = [this](const char *event) {
            return [this, event](const std::wstring &path) {
                events.push_back(std::string(event) + " " + relative(path));
            };
        };
        // Starting a copy or a rename reports both paths, giving lines such as "FileRenameStarted
        // target/x target/x.del"; the finishing event names only the new file.
        const auto two = [this](const char *event) {
            return [this, event](const std::wstring &first, const std::wstring &second) {
                events.push_back(std::string(event) + " " + relative(first) + " "
                                 + relative(second));
            };
        };
        sync.onFileCopyStarted(two("FileCopyStarted"));
        sync.onFileCopied(one("FileCopied"));
        sync.onFileRenameStarted(two("FileRenameStarted"));
        sync.onFileRenamed(one("FileRenamed"));
        sync.onFileIgnored(one("FileIgnored"));
        sync.onFileRemoveStarted(one("FileRemoveStarted"));
        sync.onFileRemoved(one("FileRemoved"));
        sync.onDirectoryIgnored(one("DirectoryIgnored"));
        sync.onDirectoryCreationStarted(one("DirectoryCreationStarted"));
        sync.onDirectoryCreated(one("DirectoryCreated"));
        // The reaction is read when a failure arrives, not when the handler is attached. Returning
        // Skip lets the run go on, and Abort ends it.
        sync.setErrorHandler([this](const Exceptions::Synchronisation &failure) {
            failures.push_back(failure);
            return reaction;
        });
    }

    // Counts the events that begin with the prefix: rfind with position 0 can match only at the
    // start. A bare event name counts all its paths, while a prefix with a path also counts longer
    // paths that begin the same way.
    size_t count(const std::string &prefix) const
    {
        return std::count_if(events.begin(), events.end(),
                             [&](const std::string &e) { return e.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> events;
    std::vector<Exceptions::Synchronisation> failures;
    ErrorReaction reaction = ErrorReaction::Skip;

private:
    TemporaryTree m_tree;
};

} // namespace

TEST(SyncSynchronisation, CopiesEveryFileOnEveryRunAndKeepsWhatOnlyTheTargetHas)
{
    SyncRun run;
    writeFile(run.source()
                  / "a/\xc3\x9c"
                    "bersicht \xe2\x82\xac.txt",
              "text");
    writeFile(run.source() / "run.sh", "#!/bin/sh\n");
    fs::permissions(run.source() / "run.sh", fs::perms::owner_all);
    fs::create_directories(run.target() / "a");
    writeFile(run.target() / "only-target", "kept");
    auto sync = run.make();
    std::vector<int> order;
    // Handlers add up instead of replacing each other. Two files give 1, 2, 1, 2, so they run in
    // the order they were added for each event, and the recorder attached by make() keeps working.
    sync->onFileCopied([&](const std::wstring &) { order.push_back(1); });
    sync->onFileCopied([&](const std::wstring &) { order.push_back(2); });

    sync->execute();
    const std::vector<std::string> expectedDirectory
        = {"DirectoryCreationStarted target/a", "DirectoryCreated target/a"};
    // The search is for a contiguous run, so nothing may come between the start and the end of a
    // folder's creation. Where the pair lies among the other events depends on the directory
    // order.
    const auto at = std::search(run.events.begin(), run.events.end(), expectedDirectory.begin(),
                                expectedDirectory.end());
    EXPECT_NE(at, run.events.end()) << "an existing folder is announced as created";
    EXPECT_EQ(run.count("FileCopyStarted source/a/\xc3\x9c"
                        "bersicht \xe2\x82\xac.txt target/a/"),
              1u);
    EXPECT_EQ(run.count("FileCopied"), 2u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1, 2}));
    EXPECT_TRUE(run.failures.empty());
    // The target must equal the source plus the one file that only the target had, which also
    // rules out leftover temporary files.
    auto expected = snapshot(run.source());
    expected["only-target"] = "kept";
    EXPECT_EQ(snapshot(run.target()), expected);
    EXPECT_EQ(fs::status(run.target() / "run.sh").permissions(), fs::perms::owner_all);

    // Nothing is compared: a second run copies everything again.
    run.events.clear();
    sync->execute();
    EXPECT_EQ(run.count("FileCopied"), 2u);

    // The source folder itself is not an entry of the walk, so an empty source causes no event at
    // all, not even for the target folder.
    SyncRun empty;
    empty.make()->execute();
    EXPECT_TRUE(empty.events.empty());
}

TEST(SyncSynchronisation, InvalidConfigurationsAndOverlappingFoldersTouchNothing)
{
    TemporaryTree tree;
    writeFile(tree / "src/inner/file", "content");
    writeFile(tree / "src/top", "top");
    fs::create_directory(tree / "other");
    fs::create_symlink(tree / "src", tree / "src-link");
    const std::wstring src = wide(tree / "src");
    struct Case
    {
        const char *name;
        std::wstring source;
        std::wstring target;
    };
    // Comparing the two texts would find only the first case. A trailing separator, a "."
    // component and a link all name the source in another form, and nested folders would let a run
    // meet its own copies.
    const Case cases[] = {
        {"same text", src, src},
        {"empty source", L"", src},
        {"empty target", src, L""},
        {"trailing separator", src, src + L"/"},
        {"dot component", src, wide(tree / "src/./")},
        {"link to the source", src, wide(tree / "src-link")},
        {"target inside source", src, wide(tree / "src/inner")},
        {"source inside target", wide(tree / "src/inner"), src},
    };
    const auto before = snapshot(tree.path());
    for (const Case &c : cases) {
        Configuration configuration;
        // An empty text means that the setter is not called, so these cases test a folder that was
        // never set.
        if (!c.source.empty())
            configuration.setSourceDirectory(c.source);
        if (!c.target.empty())
            configuration.setTargetDirectory(c.target);
        Synchronisation sync(std::move(configuration));
        bool fired = false;
        sync.onDirectoryCreationStarted([&](const std::wstring &) { fired = true; });
        sync.onFileCopyStarted([&](const std::wstring &, const std::wstring &) { fired = true; });
        // The setters accept each folder by itself; the pair is judged only in execute(), before
        // the first event and before anything is written.
        try {
            sync.execute();
            ADD_FAILURE() << c.name << ": no exception";
        } catch (const Sync::Exception &e) {
            EXPECT_EQ(e.message(), L"Configuration is not valid.") << c.name;
        }
        EXPECT_FALSE(fired) << c.name;
        EXPECT_EQ(snapshot(tree.path()), before) << c.name;
    }

    // A folder that is missing, or a file in its place, is refused by the setter at once with a
    // Filesystem exception, and after both refusals the configuration still counts as not valid.
    Configuration configuration;
    const auto missing
        = filesystemError([&] { configuration.setSourceDirectory(wide(tree / "none")); });
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), ErrorCode::no_such_file_or_directory);
    EXPECT_TRUE(filesystemError([&] { configuration.setTargetDirectory(wide(tree / "src/top")); }));
    EXPECT_FALSE(configuration.isValid());
}

TEST(SyncSynchronisation, IgnoreRules)
{
    SyncRun run;
    // The same names exist at the top and below "sub", so the test can tell entries that hold for
    // one full path from the suffix, which holds at every depth.
    writeFile(run.source() / "Updates/u", "");
    writeFile(run.source() / "sub/Updates/u", "deep");
    writeFile(run.source() / "Setup.ini", "");
    writeFile(run.source() / "sub/Setup.ini", "deep");
    writeFile(run.source() / "trace.log", "");
    writeFile(run.source() / "sub/trace.log", "");
    writeFile(run.target() / "trace.log", "old log");
    IgnoreList ignore;
    // Entries are compared with the paths the walk presents: the source in "/" form, then the name.
    ignore.addDirectory(joinPath(wide(run.source()), L"Updates"));
    // joinPath turns the leading backslash into the single "/" that the presented paths have;
    // without that the texts would differ and the file would be copied.
    ignore.addFile(joinPath(wide(run.source()), L"\\Setup.ini"));
    ignore.addSuffix(L"log");
    auto sync = run.make(std::move(ignore));
    EXPECT_TRUE(sync->hasIgnores());
    sync->execute();

    EXPECT_EQ(run.count("DirectoryIgnored source/Updates"), 1u);
    EXPECT_EQ(run.count("FileIgnored source/Setup.ini"), 1u);
    EXPECT_EQ(run.count("FileIgnored source/trace.log"), 1u);
    EXPECT_EQ(run.count("FileIgnored source/sub/trace.log"), 1u);
    // An ignored folder is not even created in the target, and nothing below it is visited.
    EXPECT_EQ(run.count("DirectoryCreationStarted target/Updates"), 0u);
    // Ignoring applies to both directions: the log in the target is neither overwritten nor
    // removed. The deeper Updates and Setup.ini are copied because their full paths are not in the
    // list.
    EXPECT_EQ(snapshot(run.target()),
              (std::map<std::string, std::string>{{"sub", "<dir>"},
                                                  {"sub/Updates", "<dir>"},
                                                  {"sub/Updates/u", "deep"},
                                                  {"sub/Setup.ini", "deep"},
                                                  {"trace.log", "old log"}}));
}

TEST(SyncSynchronisation, IgnoreListQueries)
{
    IgnoreList list;
    EXPECT_FALSE(list.hasEntries());
    list.addSuffix(L"tmp");
    // A suffix is given without its dot. Any dot in it is refused, and the exception returns the
    // rejected text unchanged.
    for (const wchar_t *bad : {L".tmp", L"a.b", L"."}) {
        try {
            list.addSuffix(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const Exceptions::InvalidSuffix &e) {
            EXPECT_EQ(e.suffix(), bad);
        }
    }
    list.addDirectory(L"/p/Import");
    list.addFile(L"/p/a.txt");
    // A repeated entry is kept only once, as the count of forEachFile further down shows.
    list.addFile(L"/p/a.txt");
    EXPECT_TRUE(list.hasEntries());

    struct Case
    {
        const wchar_t *path;
        bool byNameOrSuffix;
        bool ignored;
    };
    // The two answers differ only for files below an ignored folder. "/p/Import/x" matches no file
    // entry and no suffix, but its text begins with the folder entry "/p/Import". Names are
    // compared with case, so "/p/A.txt" is not ignored.
    const Case cases[]
        = {
            {L"/p/x.tmp", true, true},      {L"/p/a.txt", true, true},
            {L"/p/A.txt", false, false},    {L"/p/Import/x", false, true},
            {L"/p/Imports/x", false, true}, // the folder test is a plain text prefix
            {L"/q/Import/x", false, false}, {L"/p/noext", false, false},
        };
    for (const Case &c : cases) {
        EXPECT_EQ(list.isFileIgnoredByNameOrSuffix(c.path), c.byNameOrSuffix) << c.path;
        EXPECT_EQ(list.isFileIgnored(c.path), c.ignored) << c.path;
    }
    // Folders are compared as whole texts, unlike the prefix test for files, so a trailing
    // separator is enough to miss the entry.
    EXPECT_TRUE(list.isDirectoryIgnored(L"/p/Import"));
    EXPECT_FALSE(list.isDirectoryIgnored(L"/p/Import/"));

    // An empty suffix matches paths without any dot.
    list.addSuffix(L"");
    EXPECT_TRUE(list.isFileIgnoredByNameOrSuffix(L"/p/noext"));
    // The dot in the folder name counts, which makes the suffix "d/noext" and not empty.
    EXPECT_FALSE(list.isFileIgnoredByNameOrSuffix(L"/p.d/noext"));

    int files = 0;
    // A callback goes on with 0, and the result is true when every entry answered so. The comma
    // expression counts the call and returns 0.
    EXPECT_TRUE(list.forEachFile([&](const std::wstring &) { return ++files, 0; }));
    EXPECT_EQ(files, 1);
    // A value other than 0 makes the result false. In the line below there is nothing to visit, so
    // the callback is not asked and the result stays true.
    EXPECT_FALSE(list.forEachSuffix([](const std::wstring &) { return 1; }));
    EXPECT_TRUE(IgnoreList().forEachDirectory([](const std::wstring &) { return 1; }));
}

TEST(SyncSynchronisation, CleanTargetRemovesTheTargetsFilesButNotItsFolders)
{
    SyncRun run;
    writeFile(run.source() / "new", "n");
    writeFile(run.target() / "old/stale", "s");
    // This file is on both sides: cleaning removes the old one first, and the copy then writes it
    // anew with the content "n".
    writeFile(run.target() / "new", "previous");
    auto sync = run.make({}, true);
    sync->execute();
    EXPECT_EQ(run.count("FileRemoveStarted target/old/stale"), 1u);
    EXPECT_EQ(run.count("FileRemoved target/old/stale"), 1u);
    EXPECT_EQ(run.count("FileRemoved target/new"), 1u);
    // "old" has lost its only file but stays as an empty folder.
    EXPECT_EQ(snapshot(run.target()),
              (std::map<std::string, std::string>{{"old", "<dir>"}, {"new", "n"}}));
}

TEST(SyncSynchronisation, FailuresGoToTheHandlerAndAbortEndsTheRun)
{
    for (const ErrorReaction reaction : {ErrorReaction::Skip, ErrorReaction::Abort}) {
        SyncRun run;
        run.reaction = reaction;
        // Every copy fails: a folder has each file's name in the target.
        for (const char *name : {"a", "b", "c"}) {
            writeFile(run.source() / name, name);
            fs::create_directories(run.target() / name);
        }
        run.make()->execute();
        // Skip goes on to the next file, so all three fail; Abort stops after the first.
        // FileCopyStarted has the same count because it is sent before the copy is known to fail.
        const size_t expected = reaction == ErrorReaction::Abort ? 1 : 3;
        ASSERT_EQ(run.failures.size(), expected);
        EXPECT_EQ(run.count("FileCopyStarted"), expected);
        const Exceptions::Synchronisation &failure = run.failures.front();
        EXPECT_EQ(failure.step(), SynchronisationStep::copy_file_from_source_to_dest);
        EXPECT_EQ(failure.cause().code(), ErrorCode::copy_failed);
        // Dropping the 7 characters of "source/" turns "source/a" into "a", so the second path
        // must be "target/a", the counterpart of the very file that failed.
        EXPECT_EQ(run.relative(failure.cause().secondPath()),
                  "target/" + run.relative(failure.cause().path()).substr(7));
    }
}

// What the source holds besides files and folders is reported, not the end of the run.
TEST(SyncSynchronisation, WhatCannotBeCopiedIsReportedAndTheRestIsCopied)
{
    for (const ErrorReaction reaction : {ErrorReaction::Skip, ErrorReaction::Abort}) {
        SyncRun run;
        run.reaction = reaction;
        for (const char *name : {"a", "b", "c", "sub/d", "sub/e", "sub/f"})
            writeFile(run.source() / name, name);
        fs::create_symlink(run.source() / "missing", run.source() / "dangling");
        fs::create_symlink(run.source() / "sub/missing", run.source() / "sub/dangling");
        // This link leads nowhere too, but its suffix is ignored. The ignore rules come first, so
        // it is reported as ignored and not as a failure.
        fs::create_symlink(run.source() / "gone", run.source() / "old.log");
        ASSERT_EQ(::mkfifo((run.source() / "sub/pipe").c_str(), 0600), 0);
        IgnoreList ignore;
        ignore.addSuffix(L"log");
        run.make(std::move(ignore))->execute();

        std::map<std::string, ErrorCode> failures;
        for (const auto &failure : run.failures) {
            EXPECT_EQ(failure.step(), SynchronisationStep::copy_file_from_source_to_dest);
            failures[run.relative(failure.cause().path())] = failure.cause().code();
        }
        // Which of the three entries is met first depends on the directory order, so only the
        // number of reports can be checked here.
        if (reaction == ErrorReaction::Abort) {
            EXPECT_EQ(failures.size(), 1u) << "the first report ends the run";
            continue;
        }
        EXPECT_EQ(run.count("FileIgnored source/old.log"), 1u);
        // The code separates the causes: a link that leads nowhere is a source that is not
        // accessible, while a pipe is treated as no file at all. Keeping them in a map makes the
        // comparison independent of the walk's order.
        EXPECT_EQ(failures, (std::map<std::string, ErrorCode>{
                                {"source/dangling", ErrorCode::copy_failed_source_not_accessible},
                                {"source/sub/dangling", ErrorCode::copy_failed_source_not_accessible},
                                {"source/sub/pipe", ErrorCode::no_such_file_or_directory},
                            }));
        EXPECT_EQ(run.count("FileCopied"), 6u);
        EXPECT_EQ(snapshot(run.target()), (std::map<std::string, std::string>{{"a", "a"},
                                                                              {"b", "b"},
                                                                              {"c", "c"},
                                                                              {"sub", "<dir>"},
                                                                              {"sub/d", "sub/d"},
                                                                              {"sub/e", "sub/e"},
                                                                              {"sub/f", "sub/f"}}));
    }
}

TEST(SyncSynchronisation, AFileInUseIsMovedAsideAndCopiedAgain)
{
    SyncRun run;
    writeFile(run.source() / "Zr.so", "version 2");
    writeFile(run.target() / "Zr.so", "version 1");
    const fs::path target = run.target() / "Zr.so";
    const fs::path aside = run.target() / "Zr.so.del";
    // The inode number identifies the file whatever its name is, so it can tell a rename from a
    // copy with equal content.
    const auto inode = [](const fs::path &path) {
        struct stat info = {};
        ::stat(path.c_str(), &info);
        return info.st_ino;
    };
    // The link in /proc leads to the file the holder really has open as descriptor 0, even after
    // that file was renamed.
    const auto heldInode = [](const FileHolder &holder) {
        struct stat info = {};
        ::stat(("/proc/" + std::to_string(holder.pid()) + "/fd/0").c_str(), &info);
        return info.st_ino;
    };
    // One file in use takes two attempts: the first copy finds it held, the held file is renamed
    // to ".del" and the copy starts again. FileCopyStarted therefore comes twice for one
    // FileCopied, and the handler hears of no failure.
    const std::vector<std::string> expected = {
        "FileCopyStarted source/Zr.so target/Zr.so",
        "FileRenameStarted target/Zr.so target/Zr.so.del",
        "FileRenamed target/Zr.so.del",
        "FileCopyStarted source/Zr.so target/Zr.so",
        "FileCopied target/Zr.so",
    };

    FileHolder first(target);
    auto sync = run.make();
    sync->execute();
    EXPECT_EQ(run.events, expected);
    EXPECT_TRUE(run.failures.empty());
    // Equal inodes show that the held file itself was moved, so the process using it keeps working
    // on version 1 while the name already leads to version 2.
    EXPECT_EQ(inode(aside), heldInode(first));
    EXPECT_EQ(readFile(aside), "version 1");
    EXPECT_EQ(readFile(target), "version 2");

    // The new file in use as well: the next run replaces the older ".del".
    writeFile(run.source() / "Zr.so", "version 3");
    // Both holders are alive now: the first has the ".del" file open and the second the current
    // one. The next run has to replace one held file with another.
    FileHolder second(target);
    run.events.clear();
    sync->execute();
    // The events are the same as in the first run, so replacing the older ".del" file is not
    // announced separately.
    EXPECT_EQ(run.events, expected);
    EXPECT_EQ(inode(aside), heldInode(second));
    EXPECT_EQ(readFile(aside), "version 2");
    EXPECT_EQ(readFile(target), "version 3");
}

TEST(SyncSynchronisation, LinksNeverLeadOutOfTheTwoTrees)
{
    SyncRun run;
    writeFile(run.tree() / "outside/secret", "secret");
    writeFile(run.source() / "linked/file", "inside");
    writeFile(run.source() / "real", "real");
    // Two links in the source: "leak" leads out of the tree and is refused, while "alias" stays
    // inside and is copied as the content of the file it leads to.
    fs::create_symlink(run.tree() / "outside/secret", run.source() / "leak");
    fs::create_symlink(run.source() / "real", run.source() / "alias");
    // Two links already in the target. The folder link is not entered, so its failure belongs to
    // the step that builds folders and the file below it is not tried. The file link is replaced
    // by the copied file.
    fs::create_symlink(run.tree() / "outside", run.target() / "linked");
    fs::create_symlink(run.tree() / "outside/secret", run.target() / "real");
    run.make()->execute();

    std::map<std::wstring, std::pair<SynchronisationStep, ErrorCode>> failures;
    for (const auto &failure : run.failures)
        failures[failure.cause().path()] = {failure.step(), failure.cause().code()};
    EXPECT_EQ(failures,
              (std::map<std::wstring, std::pair<SynchronisationStep, ErrorCode>>{
                  {wide(run.source() / "leak"),
                   {SynchronisationStep::copy_file_from_source_to_dest,
                    ErrorCode::copy_failed_source_not_accessible}},
                  {wide(run.target() / "linked"),
                   {SynchronisationStep::build_dest_directory, ErrorCode::create_path_failed}},
              }));
    // Writing through either target link would have shown up here, as a new "file" or as changed
    // content of "secret".
    EXPECT_EQ(snapshot(run.tree() / "outside"),
              (std::map<std::string, std::string>{{"secret", "secret"}}));
    EXPECT_EQ(readFile(run.target() / "real"), "real");
    EXPECT_FALSE(fs::is_symlink(run.target() / "real"));
    EXPECT_EQ(readFile(run.target() / "alias"), "real");
    EXPECT_FALSE(fs::exists(run.target() / "leak"));
}

namespace {

// Runs a synchronisation whose one copy must fail for lack of room, in a child process; the
// child answers 0 when the handler saw copy_failed with both paths.
int runOutOfRoom(SyncRun &run, const std::function<bool()> &prepare)
{
    // Limits, signal settings and mounts made by prepare stay in the child. The lists in its
    // SyncRun stay there too, so the parent learns the outcome only from the number: 2 for a
    // failed preparation, 3 for the wrong number of failures, 4 for a wrong code or path, 5 for a
    // changed target.
    return runInChild([&] {
        if (!prepare())
            return 2;
        run.make()->execute();
        if (run.failures.size() != 1)
            return 3;
        const Exceptions::Filesystem &cause = run.failures.front().cause();
        const bool bothPaths = cause.path() == wide(run.source() / "big")
            && cause.secondPath() == wide(run.target() / "big");
        if (cause.code() != ErrorCode::copy_failed || !bothPaths)
            return 4;
        // The old file is whole and no temporary file is left.
        const auto left = snapshot(run.target());
        return left == std::map<std::string, std::string>{{"big", "old"}} ? 0 : 5;
    });
}

} // namespace

TEST(SyncSynchronisation, AFullVolumeLeavesTheOldFileAndNoTemporaryFile)
{
    SyncRun tooLarge;
    writeFile(tooLarge.source() / "big", std::string(1 << 20, 'x'));
    writeFile(tooLarge.target() / "big", "old");
    EXPECT_EQ(runOutOfRoom(tooLarge,
                           [] {
                               // With the signal ignored, a write beyond the limit fails with
                               // EFBIG instead of killing the process, so the copy gets the chance
                               // to clean up and to report the failure.
                               signal(SIGXFSZ, SIG_IGN);
                               const rlimit limit{64 * 1024, 64 * 1024};
                               return setrlimit(RLIMIT_FSIZE, &limit) == 0;
                           }),
              0)
        << "file size limit (EFBIG)";
    EXPECT_EQ(readFile(tooLarge.target() / "big"), "old");

    if (geteuid() != 0)
        GTEST_SKIP() << "a full tmpfs needs root for its private mount namespace";
    SyncRun full;
    writeFile(full.source() / "big", std::string(1 << 20, 'x'));
    const int result = runOutOfRoom(full, [&] {
        // 256 KiB hold the three bytes of the old file but not the 1 MiB source, so the copy fails
        // partway and not at its start.
        const std::string options = "size=256k";
        // The order matters: the process first gets its own mount namespace, then all mounts are
        // made private so that the new one does not spread to the rest of the system, and only
        // then is the target covered. The chain stops at the first step that fails.
        if (unshare(CLONE_NEWNS) != 0
            || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || mount("tmpfs", full.target().c_str(), "tmpfs", 0, options.c_str()) != 0)
            return false;
        // The old file has to be written after the mount, because the new tmpfs hides whatever the
        // target folder held before.
        writeFile(full.target() / "big", "old");
        return true;
    });
    // Even root may be denied a namespace, for instance in a container. That says nothing about
    // the copy, so the test is skipped and not failed.
    if (result == 2)
        GTEST_SKIP() << "no private mount namespace here";
    EXPECT_EQ(result, 0) << "full tmpfs (ENOSPC)";
}
