#pragma once

#include "CorvellaInstallerLibExport.h"

#include <functional>
#include <string>
#include <unordered_set>

namespace Sync {

// What a synchronisation leaves out: full paths of files and folders exactly as the walk
// presents them, and file suffixes without their dot. Comparisons are exact.
class CORVELLAINSTALLERLIB_EXPORT IgnoreList
{
public:
    // Answers 1 to end the loop.
    using Visitor = std::function<int(const std::wstring &)>;

    void addFile(const std::wstring &path);
    void addDirectory(const std::wstring &path);
    // Throws Exceptions::InvalidSuffix for a suffix with a dot.
    void addSuffix(const std::wstring &suffix);

    bool hasEntries() const;
    bool isDirectoryIgnored(const std::wstring &path) const;
    bool isFileIgnoredByNameOrSuffix(const std::wstring &path) const;
    // Also true below an ignored folder, by plain text prefix.
    bool isFileIgnored(const std::wstring &path) const;

    // False when the visitor ended the loop.
    bool forEachFile(Visitor visitor) const;
    bool forEachDirectory(Visitor visitor) const;
    bool forEachSuffix(Visitor visitor) const;

private:
    std::unordered_set<std::wstring> m_files;
    std::unordered_set<std::wstring> m_directories;
    std::unordered_set<std::wstring> m_suffixes;
};

} // namespace Sync
