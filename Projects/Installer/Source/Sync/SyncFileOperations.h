#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrProcessTable.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

// File operations and the directory walk of the synchronisation. Paths are wide texts whose
// separator is "/" (a "\" is turned into "/"); they reach the file system as UTF-8, bytes that
// are no UTF-8 travelling as U+DC80..U+DCFF. Operations with noThrow report a failure as false
// instead of a Sync::Exceptions::Filesystem; their status tests always raise.
namespace Sync {

enum class RecursiveDirectoryWalkerIterator : int32_t { Continue = 0, SkipChildren = 1, Stop = 2 };

using WalkCallback = std::function<RecursiveDirectoryWalkerIterator(const std::filesystem::path &)>;

// Files that running processes hold open or mapped: a destination among them is in use.
using HeldFiles = std::set<ZrProcessTable::ZrFileIdentity>;

CORVELLAINSTALLERLIB_EXPORT std::filesystem::path toFileSystemPath(const std::wstring &path);
CORVELLAINSTALLERLIB_EXPORT std::wstring fromFileSystemPath(const std::filesystem::path &path);

CORVELLAINSTALLERLIB_EXPORT bool isFile(const std::wstring &path, bool noThrow = false);
CORVELLAINSTALLERLIB_EXPORT bool isDirectory(const std::wstring &path, bool noThrow = false);
CORVELLAINSTALLERLIB_EXPORT bool isAccessibleFile(const std::wstring &path);

// Copies through a temporary file beside the destination that replaces it only when complete,
// so a failed copy leaves the destination as it was. A destination in use fails with
// remove_failed; one that is the source itself with copy_failed.
CORVELLAINSTALLERLIB_EXPORT bool copyFile(const std::wstring &source,
                                          const std::wstring &destination, bool noThrow = false);
// The same with the files in use known beforehand.
CORVELLAINSTALLERLIB_EXPORT bool copyFile(const std::wstring &source,
                                          const std::wstring &destination,
                                          const HeldFiles &heldFiles, bool noThrow = false);
CORVELLAINSTALLERLIB_EXPORT bool removeFile(const std::wstring &path, bool noThrow = false);
CORVELLAINSTALLERLIB_EXPORT bool renameFile(const std::wstring &oldName,
                                            const std::wstring &newName, bool noThrow = false);
CORVELLAINSTALLERLIB_EXPORT bool createDirectories(const std::wstring &path, bool noThrow = false);
CORVELLAINSTALLERLIB_EXPORT bool removeDirectory(const std::wstring &path, bool noThrow = false);

CORVELLAINSTALLERLIB_EXPORT std::wstring normalizeSeparators(const std::wstring &path);
// Throws std::out_of_range for an empty base.
CORVELLAINSTALLERLIB_EXPORT std::wstring joinPath(const std::wstring &base,
                                                  const std::wstring &relative);
CORVELLAINSTALLERLIB_EXPORT std::wstring parentDirectory(const std::wstring &path,
                                                         bool noThrow = false);
// The text after the last "." of the whole path.
CORVELLAINSTALLERLIB_EXPORT std::wstring fileSuffix(const std::wstring &path);
CORVELLAINSTALLERLIB_EXPORT bool hasFileSuffix(const std::wstring &path,
                                               const std::wstring &suffix);
CORVELLAINSTALLERLIB_EXPORT std::wstring makeRelativePath(const std::wstring &base,
                                                          const std::wstring &path);
CORVELLAINSTALLERLIB_EXPORT std::wstring removeBasePath(const std::wstring &base,
                                                        const std::wstring &path);

// Presents every entry below the root, a directory before its content, until the callback
// answers Stop. An entry that is neither a file nor a directory (a dangling link, a pipe) goes
// to onOther instead, when given, and the walk goes on unless that answers Stop. Directory
// links are presented but not descended into; subdirectories that may not be read are skipped.
CORVELLAINSTALLERLIB_EXPORT bool walkDirectory(const std::wstring &root, WalkCallback callback,
                                               bool noThrow = false, WalkCallback onOther = {});

} // namespace Sync
