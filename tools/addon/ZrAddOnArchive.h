#pragma once

// The add-on package: a ustar archive of regular files and folders.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ZrAddOnArchive {

struct Source
{
    std::string entryName; // "L/file", letters and slashes as stored
    std::string path; // the file read while writing
};

// Writes the archive at archivePath through a temporary file renamed over it only when every
// source was read and written; false with the reason otherwise.
bool write(const std::string &archivePath, const std::vector<Source> &sources,
           const std::function<void()> &step, std::string &error);

struct Entry
{
    std::string name; // without a trailing slash
    bool folder = false;
    uint64_t offset = 0; // of the data in the archive
    uint64_t size = 0;
    int64_t mtime = 0;
    unsigned mode = 0;
};

enum class ReadResult { Ok, CannotOpen, Damaged, Refused };

// Reads every header before anything is extracted. Refused: a name that is empty, absolute, or has
// an empty, "." or ".." component, or an entry that is neither a regular file nor a folder (links,
// devices, extension headers).
ReadResult list(const std::string &archivePath, std::vector<Entry> &entries, std::string &error);

// True when the name is one that extraction keeps inside its folder.
bool isConfinedName(const std::string &name);

enum class ExtractResult { Ok, CannotOpen, WriteFailed };

// Extracts the listed entries below folder (made when missing). Every component is opened
// without following links, so an existing link inside the folder cannot lead out of it.
// fileDone is called with the full path of each regular file written.
ExtractResult extract(const std::string &archivePath, const std::vector<Entry> &entries,
                      const std::string &folder,
                      const std::function<void(const Entry &, const std::string &)> &fileDone,
                      std::string &error);

} // namespace ZrAddOnArchive
