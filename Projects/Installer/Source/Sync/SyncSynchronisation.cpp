/*
 * Copies a source tree into a target tree during one directory walk, after an optional earlier
 * walk that deletes files already in the target. Each source entry is first checked against the
 * ignore list, then goes to a directory or a file branch, which builds the target path, announces
 * the step and carries it out. Failures of an entry pass through report, whose answer is handed
 * back to the walk and decides whether it goes on. The files in use and the resolved source folder
 * are set before the walks because the file branch reads both.
 */
#include "SyncSynchronisation.h"

#include <sys/stat.h>

#include <utility>

namespace fs = std::filesystem;

using Sync::RecursiveDirectoryWalkerIterator;
using Sync::Exceptions::Filesystem;

namespace {

// Whether the folder, or any folder above it, is the other one (same device and inode).
bool isSameOrInside(const fs::path &folder, const struct stat &other)
{
    for (fs::path at = folder;; at = at.parent_path()) {
        struct stat info = {};
        // Device and inode identify a folder even when its path text differs. A failed stat only
        // moves the search one level up.
        if (::stat(at.c_str(), &info) == 0 && info.st_dev == other.st_dev
            && info.st_ino == other.st_ino)
            return true;
        // The root is its own parent, which ends the climb.
        if (at == at.parent_path())
            return false;
    }
}

// One folder is the other, in whatever form, or lies inside it.
bool foldersOverlap(const std::wstring &first, const std::wstring &second)
{
    std::error_code error;
    const fs::path a = fs::canonical(Sync::toFileSystemPath(first), error);
    // The second canonical() is skipped after a failure because its success would clear the error
    // and hide the first one.
    const fs::path b = error ? fs::path() : fs::canonical(Sync::toFileSystemPath(second), error);
    struct stat aInfo = {};
    struct stat bInfo = {};
    if (error || ::stat(a.c_str(), &aInfo) != 0 || ::stat(b.c_str(), &bInfo) != 0)
        return false;
    // Both directions are needed: for /a and /a/b the climb from /a finds nothing, while the one
    // from /a/b meets /a.
    return isSameOrInside(a, bInfo) || isSameOrInside(b, aInfo);
}

// Compares text only, so both paths must already be resolved. For folder /src, /src/a/b gives
// "a/b" and is below, while /other/x gives "../other/x" and is not. The folder itself gives "."
// and counts as below. Whole path elements are compared, so a name such as "..data" is not taken
// for "..".
bool isBelow(const fs::path &path, const fs::path &folder)
{
    const fs::path relative = path.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

Sync::Synchronisation::Synchronisation(Configuration &&configuration)
    : m_configuration(std::move(configuration))
{ }

// Replaces the previous handler, whereas the callbacks registered below add up.
void Sync::Synchronisation::setErrorHandler(ErrorHandler handler)
{
    m_errorHandler = std::move(handler);
}

void Sync::Synchronisation::onFileCopyStarted(PathPairCallback callback)
{
    m_fileCopyStarted.push_back(std::move(callback));
}

void Sync::Synchronisation::onFileCopied(PathCallback callback)
{
    m_fileCopied.push_back(std::move(callback));
}

void Sync::Synchronisation::onFileRenameStarted(PathPairCallback callback)
{
    m_fileRenameStarted.push_back(std::move(callback));
}

void Sync::Synchronisation::onFileRenamed(PathCallback callback)
{
    m_fileRenamed.push_back(std::move(callback));
}

void Sync::Synchronisation::onFileIgnored(PathCallback callback)
{
    m_fileIgnored.push_back(std::move(callback));
}

void Sync::Synchronisation::onFileRemoveStarted(PathCallback callback)
{
    m_fileRemoveStarted.push_back(std::move(callback));
}

void Sync::Synchronisation::onFileRemoved(PathCallback callback)
{
    m_fileRemoved.push_back(std::move(callback));
}

void Sync::Synchronisation::onDirectoryIgnored(PathCallback callback)
{
    m_directoryIgnored.push_back(std::move(callback));
}

void Sync::Synchronisation::onDirectoryCreationStarted(PathCallback callback)
{
    m_directoryCreationStarted.push_back(std::move(callback));
}

void Sync::Synchronisation::onDirectoryCreated(PathCallback callback)
{
    m_directoryCreated.push_back(std::move(callback));
}

bool Sync::Synchronisation::isValid() const
{
    return m_configuration.isValid();
}

bool Sync::Synchronisation::hasIgnores() const
{
    return m_configuration.hasIgnores();
}

void Sync::Synchronisation::execute()
{
    const std::wstring &source = m_configuration.sourceDirectory();
    const std::wstring &target = m_configuration.targetDirectory();
    // Copying a folder into itself would overwrite the source or walk its own copies.
    if (!m_configuration.isValid() || foldersOverlap(source, target))
        throw Exception(L"Configuration is not valid.");

    // Taken once for the whole run and passed to each copy, so the processes are not examined
    // again for every file.
    m_heldFiles = ZrProcessTable::heldFiles();
    std::error_code error;
    // On failure this stays empty, and isLinkOutsideSource then treats every link as leading
    // outside.
    m_canonicalSource = fs::canonical(toFileSystemPath(source), error);

    // Cleaning has to come before copying, or it would delete the new copies. It does not consult
    // the ignore list, and a failure here does not keep the copying from starting.
    if (m_configuration.cleanTarget()) {
        try {
            walkDirectory(target,
                          [this](const fs::path &entry) { return cleanTargetEntry(entry); });
        } catch (...) { }
    }
    try {
        walkDirectory(
            source, [this](const fs::path &entry) { return synchroniseEntry(entry); }, false,
            [this](const fs::path &entry) { return reportUncopiable(entry); });
    } catch (const Filesystem &failure) {
        // The walk itself has failed and is already over, so the handler's answer has no effect
        // here.
        report(SynchronisationStep::unknown, failure);
    } catch (const fs::filesystem_error &) { }
    m_heldFiles.clear();
    m_canonicalSource.clear();
}

RecursiveDirectoryWalkerIterator Sync::Synchronisation::synchroniseEntry(const fs::path &entry)
{
    const std::wstring path = fromFileSystemPath(entry);
    const IgnoreList &ignoreList = m_configuration.ignoreList();
    if (ignoreList.hasEntries()) {
        // SkipChildren keeps the content of an ignored folder from being presented at all. That is
        // why the file test below needs only name and suffix, not the folder prefixes.
        if (isDirectory(path, true) && ignoreList.isDirectoryIgnored(path)) {
            fire(m_directoryIgnored, path);
            return RecursiveDirectoryWalkerIterator::SkipChildren;
        }
        // Without the test for a regular file, an ignored suffix "log" would also drop a folder
        // named "old.log". The status follows links, so a link to a regular file can be ignored
        // too.
        if (fs::is_regular_file(fs::status(entry))
            && ignoreList.isFileIgnoredByNameOrSuffix(path)) {
            fire(m_fileIgnored, path);
            return RecursiveDirectoryWalkerIterator::Continue;
        }
    }
    bool directory = false;
    try {
        directory = isDirectory(path);
    } catch (const Filesystem &failure) {
        // If the handler answers Skip, directory is still false and the entry goes on to the file
        // branch.
        if (report(SynchronisationStep::unknown, failure) == RecursiveDirectoryWalkerIterator::Stop)
            return RecursiveDirectoryWalkerIterator::Stop;
    }
    return directory ? synchroniseDirectory(path) : synchroniseFile(path);
}

// A dangling link, a pipe or a device in the source: nothing to copy, but not left unsaid.
RecursiveDirectoryWalkerIterator Sync::Synchronisation::reportUncopiable(const fs::path &entry)
{
    const std::wstring path = fromFileSystemPath(entry);
    // The entry is no regular file, so the ignore test in synchroniseEntry does not apply to it;
    // names and suffixes are matched here instead.
    if (m_configuration.ignoreList().isFileIgnoredByNameOrSuffix(path)) {
        fire(m_fileIgnored, path);
        return RecursiveDirectoryWalkerIterator::Continue;
    }
    std::error_code error;
    const ErrorCode code = fs::exists(fs::status(entry, error))
        ? ErrorCode::no_such_file_or_directory
        : ErrorCode::copy_failed_source_not_accessible;
    return report(SynchronisationStep::copy_file_from_source_to_dest, Filesystem(code, path));
}

RecursiveDirectoryWalkerIterator
Sync::Synchronisation::synchroniseDirectory(const std::wstring &path)
{
    std::wstring target;
    try {
        // Carries the position below the source over to the target: with /src and /dst, /src/a/b
        // becomes /dst/a/b.
        target = joinPath(m_configuration.targetDirectory(),
                          makeRelativePath(m_configuration.sourceDirectory(), path));
    } catch (const Filesystem &failure) {
        return report(SynchronisationStep::make_relative_path_to_build_absolute_target, failure);
    }
    try {
        // Fires before anything is checked, so a started event may be followed by a failure or by
        // no created event.
        fire(m_directoryCreationStarted, target);
        // A link in the target tree is never written through: its children are left out.
        std::error_code error;
        // symlink_status examines the link itself; status would follow it and report the folder
        // behind it.
        if (fs::is_symlink(fs::symlink_status(toFileSystemPath(target), error))) {
            const RecursiveDirectoryWalkerIterator answer
                = report(SynchronisationStep::build_dest_directory,
                         Filesystem(ErrorCode::create_path_failed, target));
            // report answers only Stop or Continue, and Continue would let the walk present the
            // children, so it is turned into SkipChildren.
            return answer == RecursiveDirectoryWalkerIterator::Stop
                ? answer
                : RecursiveDirectoryWalkerIterator::SkipChildren;
        }
        if (createDirectories(target))
            fire(m_directoryCreated, target);
    } catch (const Filesystem &failure) {
        // When the handler answers Skip, the walk still presents the children of this directory,
        // and each is tried on its own.
        return report(SynchronisationStep::build_dest_directory, failure);
    }
    return RecursiveDirectoryWalkerIterator::Continue;
}

RecursiveDirectoryWalkerIterator Sync::Synchronisation::synchroniseFile(const std::wstring &path)
{
    std::wstring target;
    try {
        target = joinPath(m_configuration.targetDirectory(),
                          makeRelativePath(m_configuration.sourceDirectory(), path));
    } catch (const Filesystem &failure) {
        return report(SynchronisationStep::make_relative_path_to_build_absolute_target, failure);
    }
    // Checked before the copy is announced, so a refused link produces an error report but no
    // started event.
    if (isLinkOutsideSource(path)) {
        return report(SynchronisationStep::copy_file_from_source_to_dest,
                      Filesystem(ErrorCode::copy_failed_source_not_accessible, path));
    }
    try {
        fire(m_fileCopyStarted, path, target);
        if (copyFile(path, target, m_heldFiles))
            fire(m_fileCopied, target);
    } catch (const Filesystem &failure) {
        // remove_failed is the code for a destination in use, the one case where moving the old
        // file out of the way can help.
        if (failure.code() != ErrorCode::remove_failed)
            return report(SynchronisationStep::copy_file_from_source_to_dest, failure);
        try {
            if (copyBusyFileAside(path, target))
                return RecursiveDirectoryWalkerIterator::Continue;
        } catch (const Filesystem &busyFailure) {
            // The calls in copyBusyFileAside are made with noThrow, yet their status tests can
            // still raise, which ends up here.
            return report(SynchronisationStep::make_relative_path_to_build_absolute_target,
                          busyFailure);
        }
        // The file could not be replaced this way either, so the first failure is the one
        // reported.
        return report(SynchronisationStep::copy_file_from_source_to_dest, failure);
    }
    return RecursiveDirectoryWalkerIterator::Continue;
}

// A target in use keeps running under its name followed by ".del"; the copy is made again.
bool Sync::Synchronisation::copyBusyFileAside(const std::wstring &path, const std::wstring &target)
{
    // For a target "tool" the old file becomes "tool.del". A rename keeps the inode, so processes
    // holding the file are undisturbed, and the identity listed in m_heldFiles moves away with it.
    // The name "tool" is then free for the second copy.
    const std::wstring aside = target + L".del";
    fire(m_fileRenameStarted, target, aside);
    if (!renameFile(target, aside, true))
        return false;
    fire(m_fileRenamed, aside);
    fire(m_fileCopyStarted, path, target);
    if (!copyFile(path, target, m_heldFiles, true))
        return false;
    fire(m_fileCopied, target);
    return true;
}

// An ordinary file passes without being resolved. For source /src, a link to /src/lib/x is inside
// and one to /etc/x is outside. A link that cannot be resolved counts as outside, so it is
// reported and not copied.
bool Sync::Synchronisation::isLinkOutsideSource(const std::wstring &path) const
{
    const fs::path entry = toFileSystemPath(path);
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(entry, error)))
        return false;
    const fs::path resolved = fs::canonical(entry, error);
    return error || m_canonicalSource.empty() || !isBelow(resolved, m_canonicalSource);
}

// Deletes files but leaves directories standing, and answers Continue whatever happens, so one
// file that cannot be removed does not end the cleaning. Failures here do not reach the error
// handler.
RecursiveDirectoryWalkerIterator Sync::Synchronisation::cleanTargetEntry(const fs::path &entry)
{
    try {
        const std::wstring path = fromFileSystemPath(entry);
        if (isDirectory(path))
            return RecursiveDirectoryWalkerIterator::Continue;
        fire(m_fileRemoveStarted, path);
        if (removeFile(path, true))
            fire(m_fileRemoved, path);
    } catch (...) { }
    return RecursiveDirectoryWalkerIterator::Continue;
}

RecursiveDirectoryWalkerIterator Sync::Synchronisation::report(SynchronisationStep step,
                                                               const Filesystem &cause)
{
    const Exceptions::Synchronisation failure(step, cause);
    // Without a handler every failure is skipped and the run goes on.
    const ErrorReaction reaction = m_errorHandler ? m_errorHandler(failure) : ErrorReaction::Skip;
    return reaction == ErrorReaction::Abort ? RecursiveDirectoryWalkerIterator::Stop
                                            : RecursiveDirectoryWalkerIterator::Continue;
}

// Runs on the thread of the walk, so the next step waits until each callback has returned.
void Sync::Synchronisation::fire(const std::vector<PathCallback> &callbacks,
                                 const std::wstring &path)
{
    for (const PathCallback &callback : callbacks)
        callback(path);
}

void Sync::Synchronisation::fire(const std::vector<PathPairCallback> &callbacks,
                                 const std::wstring &first, const std::wstring &second)
{
    for (const PathPairCallback &callback : callbacks)
        callback(first, second);
}
