#pragma once

#include "CorvellaInstallerLibExport.h"

#include "SyncConfiguration.h"
#include "SyncExceptions.h"
#include "SyncFileOperations.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Sync {

enum class ErrorReaction : int32_t { Skip = 0, Abort = 1 };

// Copies every file of the source tree that is not ignored into the target tree, on every run.
// Each step is announced through callbacks; the failure of one entry goes to the error handler
// and the run goes on with the next one unless it answers Abort.
class CORVELLAINSTALLERLIB_EXPORT Synchronisation
{
public:
    using ErrorHandler = std::function<ErrorReaction(const Exceptions::Synchronisation &)>;
    using PathCallback = std::function<void(const std::wstring &)>;
    using PathPairCallback = std::function<void(const std::wstring &, const std::wstring &)>;

    explicit Synchronisation(Configuration &&configuration);

    void setErrorHandler(ErrorHandler handler);

    // Callbacks of one event run in the order they were registered.
    void onFileCopyStarted(PathPairCallback callback);
    void onFileCopied(PathCallback callback);
    void onFileRenameStarted(PathPairCallback callback);
    void onFileRenamed(PathCallback callback);
    void onFileIgnored(PathCallback callback);
    void onFileRemoveStarted(PathCallback callback);
    void onFileRemoved(PathCallback callback);
    void onDirectoryIgnored(PathCallback callback);
    void onDirectoryCreationStarted(PathCallback callback);
    void onDirectoryCreated(PathCallback callback);

    bool isValid() const;
    bool hasIgnores() const;

    // Throws Exception "Configuration is not valid." and touches nothing when the configuration
    // is not valid or the two folders are one, or one lies inside the other.
    void execute();

private:
    RecursiveDirectoryWalkerIterator synchroniseEntry(const std::filesystem::path &entry);
    RecursiveDirectoryWalkerIterator reportUncopiable(const std::filesystem::path &entry);
    RecursiveDirectoryWalkerIterator synchroniseDirectory(const std::wstring &path);
    RecursiveDirectoryWalkerIterator synchroniseFile(const std::wstring &path);
    RecursiveDirectoryWalkerIterator cleanTargetEntry(const std::filesystem::path &entry);
    bool copyBusyFileAside(const std::wstring &path, const std::wstring &target);
    bool isLinkOutsideSource(const std::wstring &path) const;
    RecursiveDirectoryWalkerIterator report(SynchronisationStep step,
                                            const Exceptions::Filesystem &cause);
    static void fire(const std::vector<PathCallback> &callbacks, const std::wstring &path);
    static void fire(const std::vector<PathPairCallback> &callbacks, const std::wstring &first,
                     const std::wstring &second);

    ErrorHandler m_errorHandler;
    std::vector<PathPairCallback> m_fileCopyStarted;
    std::vector<PathCallback> m_fileCopied;
    std::vector<PathPairCallback> m_fileRenameStarted;
    std::vector<PathCallback> m_fileRenamed;
    std::vector<PathCallback> m_fileIgnored;
    std::vector<PathCallback> m_fileRemoveStarted;
    std::vector<PathCallback> m_fileRemoved;
    std::vector<PathCallback> m_directoryIgnored;
    std::vector<PathCallback> m_directoryCreationStarted;
    std::vector<PathCallback> m_directoryCreated;
    Configuration m_configuration;

    // For one run: the files in use when it started and the source folder as the file system
    // resolves it.
    HeldFiles m_heldFiles;
    std::filesystem::path m_canonicalSource;
};

} // namespace Sync
