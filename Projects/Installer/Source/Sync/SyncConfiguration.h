#pragma once

#include "CorvellaInstallerLibExport.h"

#include "SyncIgnoreList.h"

#include <string>

namespace Sync {

// Source and target folder of a synchronisation, what to leave out, and whether to empty the
// target of files first.
class CORVELLAINSTALLERLIB_EXPORT Configuration
{
public:
    Configuration();
    explicit Configuration(IgnoreList &&ignoreList);

    // Both accept only an existing folder (Exceptions::Filesystem otherwise) and keep the text.
    void setSourceDirectory(const std::wstring &path);
    void setTargetDirectory(const std::wstring &path);
    const std::wstring &sourceDirectory() const { return m_sourceDirectory; }
    const std::wstring &targetDirectory() const { return m_targetDirectory; }

    const IgnoreList &ignoreList() const { return m_ignoreList; }
    bool hasIgnores() const;
    bool cleanTarget() const { return m_cleanTarget; }
    void setCleanTarget(bool cleanTarget);

    // Both folders given and their texts differ.
    bool isValid() const;

private:
    bool m_cleanTarget = false;
    IgnoreList m_ignoreList;
    std::wstring m_sourceDirectory;
    std::wstring m_targetDirectory;
};

} // namespace Sync
