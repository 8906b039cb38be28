/*
 * Keeps exact-match sets of files, directories and suffixes and tests paths against them; the
 * loops over the sets share one helper that stops at the first answer of 1.
 */
#include "SyncIgnoreList.h"

#include "SyncExceptions.h"
#include "SyncFileOperations.h"

namespace {

bool visitAll(const std::unordered_set<std::wstring> &set, const Sync::IgnoreList::Visitor &visitor)
{
    for (const std::wstring &element : set) {
        if (visitor(element) == 1)
            return false;
    }
    return true;
}

} // namespace

void Sync::IgnoreList::addFile(const std::wstring &path)
{
    m_files.insert(path);
}

void Sync::IgnoreList::addDirectory(const std::wstring &path)
{
    m_directories.insert(path);
}

void Sync::IgnoreList::addSuffix(const std::wstring &suffix)
{
    // File tests look up only the text after the last dot, so a suffix such as "tar.gz" could not
    // match "x.tar.gz", which is looked up as "gz".
    if (suffix.find(L'.') != std::wstring::npos)
        throw Exceptions::InvalidSuffix(suffix);
    m_suffixes.insert(suffix);
}

bool Sync::IgnoreList::hasEntries() const
{
    return !m_files.empty() || !m_directories.empty() || !m_suffixes.empty();
}

bool Sync::IgnoreList::isDirectoryIgnored(const std::wstring &path) const
{
    return m_directories.count(path) > 0;
}

bool Sync::IgnoreList::isFileIgnoredByNameOrSuffix(const std::wstring &path) const
{
    return m_suffixes.count(fileSuffix(path)) > 0 || m_files.count(path) > 0;
}

bool Sync::IgnoreList::isFileIgnored(const std::wstring &path) const
{
    for (const std::wstring &directory : m_directories) {
        // compare() clamps to the length of the path, so a path shorter than the folder's text
        // does not match.
        if (path.compare(0, directory.size(), directory) == 0)
            return true;
    }
    return isFileIgnoredByNameOrSuffix(path);
}

bool Sync::IgnoreList::forEachFile(Visitor visitor) const
{
    return visitAll(m_files, visitor);
}

bool Sync::IgnoreList::forEachDirectory(Visitor visitor) const
{
    return visitAll(m_directories, visitor);
}

bool Sync::IgnoreList::forEachSuffix(Visitor visitor) const
{
    return visitAll(m_suffixes, visitor);
}
