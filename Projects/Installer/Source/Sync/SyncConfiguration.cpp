/*
 * Holds the settings of a synchronisation; a folder setter stores a path only if
 * existingDirectory() finds a folder there at that moment.
 */
#include "SyncConfiguration.h"

#include "SyncExceptions.h"
#include "SyncFileOperations.h"

#include <utility>

namespace {

// Throws before the caller's assignment happens, so a refused path leaves the earlier one in
// place.
const std::wstring &existingDirectory(const std::wstring &path)
{
    if (!Sync::isDirectory(path))
        throw Sync::Exceptions::Filesystem(Sync::ErrorCode::no_such_file_or_directory, path);
    return path;
}

} // namespace

Sync::Configuration::Configuration() = default;

Sync::Configuration::Configuration(IgnoreList &&ignoreList)
    : m_ignoreList(std::move(ignoreList))
{ }

void Sync::Configuration::setSourceDirectory(const std::wstring &path)
{
    m_sourceDirectory = existingDirectory(path);
}

void Sync::Configuration::setTargetDirectory(const std::wstring &path)
{
    m_targetDirectory = existingDirectory(path);
}

bool Sync::Configuration::hasIgnores() const
{
    return m_ignoreList.hasEntries();
}

void Sync::Configuration::setCleanTarget(bool cleanTarget)
{
    m_cleanTarget = cleanTarget;
}

// Only texts are compared: "/a" and "/a/" count as different folders.
bool Sync::Configuration::isValid() const
{
    return !m_sourceDirectory.empty() && !m_targetDirectory.empty()
        && m_sourceDirectory != m_targetDirectory;
}
