/*
 * Builds and installs add-on packages behind a small C interface that answers with result codes. A
 * caller first writes a definition, a text list of kinds and source paths, through a handle that
 * CreateDefFile issues and CloseDefFile ends. CreateAddOn turns the closed definition into a
 * package, and InstallAddOn checks a package as a whole before it unpacks it into a folder beside
 * it. The open definitions are shared state under one mutex; packing and installing keep nothing
 * between calls.
 */
#include "ZrAddOn.h"

#include "ZrAddOnArchive.h"
#include "ZrProgMeter.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include <sys/stat.h>

namespace {

// Guards s_definitions and s_lastHandle, and is held during each write so that lines from two
// threads cannot mix.
std::mutex s_mutex;
std::map<int, std::FILE *> s_definitions;
// Counts up and is not turned back on close, so a stale handle number does not reach a later file.
// The first handle is 1, which leaves 0 free to mean closed.
int s_lastHandle = 0;

std::string folderOf(const std::string &path)
{
    // "/a/b.txt" gives "/a", "/b.txt" gives "/" and "b.txt" gives ".".
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string fileNameOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path without the extension of its file name.
std::string withoutExtension(const std::string &path)
{
    // "/a/kit.adn" gives "/a/kit". Without a usable dot, as in "/a.b/kit" or "/a/.kit", "_files"
    // is appended so that the folder does not take the archive's own name. For a bare ".kit",
    // slash + 1 wraps from npos to 0, so the last test still holds.
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + "_files";
    return path.substr(0, dot);
}

char libraryLetter(const std::string &kind)
{
    // The cast matters because isalnum is undefined for negative char values. "lib" gives 'L',
    // "7z" gives '7', and an empty kind or "-a" gives 'X'.
    const unsigned char first = kind.empty() ? 'X' : static_cast<unsigned char>(kind.front());
    return std::isalnum(first) ? char(std::toupper(first)) : 'X';
}

// Meter texts are Windows-1252; file names in error texts are UTF-8, so only ASCII goes through.
void notify(ZrProgMeter *meter, std::string text)
{
    if (!meter)
        return;
    for (char &c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            c = '?';
    }
    meter->notify(text.c_str());
}

bool isRegularFile(const std::string &path)
{
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

} // namespace

int InitDll()
{
    return 0;
}

int CreateDefFile(int *handle, const char *path)
{
    if (!handle || !path || !*path)
        return ZrAddOnBadArgument;
    // A failed open returns before a handle is issued and leaves the caller's value as it was.
    std::FILE *file = std::fopen(path, "we");
    if (!file)
        return ZrAddOnCannotWrite;
    std::lock_guard<std::mutex> lock(s_mutex);
    *handle = ++s_lastHandle;
    s_definitions[*handle] = file;
    return 0;
}

int AddFile(int *handle, const char *file, const char *kind)
{
    if (!handle || !file || !*file)
        return ZrAddOnBadArgument;
    const std::string source(file);
    const std::string kindText(kind ? kind : "");
    // One line per entry: a tab or line break inside would change what the line says.
    if (source.find_first_of("\t\r\n") != std::string::npos
        || kindText.find_first_of("\t\r\n") != std::string::npos)
        return ZrAddOnBadArgument;
    std::lock_guard<std::mutex> lock(s_mutex);
    const auto it = s_definitions.find(*handle);
    if (it == s_definitions.end())
        return ZrAddOnUnknownHandle;
    if (std::fprintf(it->second, "%s\t%s\n", kindText.c_str(), source.c_str()) < 0)
        return ZrAddOnCannotWrite;
    return 0;
}

int CloseDefFile(int *handle)
{
    if (!handle)
        return ZrAddOnBadArgument;
    std::lock_guard<std::mutex> lock(s_mutex);
    const auto it = s_definitions.find(*handle);
    if (it == s_definitions.end())
        return ZrAddOnUnknownHandle;
    // Definition lines are buffered, so a full disk may show only here. The entry is erased even
    // then, because fclose ends the stream whether or not it succeeds.
    const bool closed = std::fclose(it->second) == 0;
    s_definitions.erase(it);
    *handle = 0;
    return closed ? 0 : ZrAddOnCannotWrite;
}

int CreateAddOn(const char *definitionPath, const char *addOnPath, ZrProgMeter *meter)
{
    if (!definitionPath || !*definitionPath || !addOnPath || !*addOnPath)
        return ZrAddOnBadArgument;
    std::ifstream definition(definitionPath);
    if (!definition)
        return ZrAddOnCannotOpen;
    // Relative sources count from the definition's folder, not from the working directory.
    const std::string base = folderOf(definitionPath);
    std::vector<ZrAddOnArchive::Source> sources;
    std::set<std::string> names;
    std::string line;
    while (std::getline(definition, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A line without a tab is taken as a source with an empty kind, which files it under 'X'.
        const size_t tab = line.find('\t');
        const std::string kind = tab == std::string::npos ? std::string() : line.substr(0, tab);
        std::string source = tab == std::string::npos ? line : line.substr(tab + 1);
        if (source.empty())
            continue;
        if (source.front() != '/')
            source = base + "/" + source;
        // Sources that are no files (symbol references of other libraries) are not packed.
        if (!isRegularFile(source))
            continue;
        // Kind "lib" with source "/x/parts/a.txt" becomes "L/a.txt". Folders are dropped, so two
        // sources can meet in one entry name; the first one listed is kept.
        const std::string entry = std::string(1, libraryLetter(kind)) + "/" + fileNameOf(source);
        if (names.insert(entry).second)
            sources.push_back({entry, source});
    }
    // The loop also ends on a read error; only bad() tells that from the normal end of the file.
    if (definition.bad())
        return ZrAddOnCannotOpen;
    if (meter) {
        meter->start("Create Add-on", 0);
        meter->setLimit(int(sources.size()));
    }
    std::string error;
    const bool written = ZrAddOnArchive::write(
        addOnPath, sources,
        [meter] {
            if (meter)
                meter->progMeter();
        },
        error);
    if (!written)
        notify(meter, error);
    return written ? 0 : ZrAddOnCannotWrite;
}

int InstallAddOn(const char *addOnPath, ZrProgMeter *meter, ZrAddOnSymbolFileCallback callback,
                 void *context, int)
{
    if (!addOnPath || !*addOnPath)
        return ZrAddOnBadArgument;
    std::vector<ZrAddOnArchive::Entry> entries;
    std::string error;
    switch (ZrAddOnArchive::list(addOnPath, entries, error)) {
    case ZrAddOnArchive::ReadResult::Ok:
        break;
    case ZrAddOnArchive::ReadResult::CannotOpen:
        return ZrAddOnCannotOpen;
    case ZrAddOnArchive::ReadResult::Damaged:
        notify(meter, error);
        return ZrAddOnDamaged;
    case ZrAddOnArchive::ReadResult::Refused:
        notify(meter, error);
        return ZrAddOnRefused;
    }
    // The folder's last part also serves as the comments text: "/a/kit.adn" installs into "/a/kit"
    // with comments "kit".
    const std::string folder = withoutExtension(addOnPath);
    const std::string comments = fileNameOf(folder);
    if (meter) {
        meter->start("Install Add-on", 0);
        int files = 0;
        // Folders are left out because extract reports files only, so the meter's steps add up to
        // this limit.
        for (const auto &entry : entries)
            files += entry.folder ? 0 : 1;
        meter->setLimit(files);
    }
    const auto done = [&](const ZrAddOnArchive::Entry &entry, const std::string &path) {
        if (meter)
            meter->progMeter();
        if (callback) {
            // Entry "L/sub/a.txt" is reported as "L\a.txt": the first letter and the bare file
            // name.
            const std::string symbol
                = std::string(1, entry.name.front()) + "\\" + fileNameOf(entry.name);
            callback(context, path.c_str(), symbol.c_str(), comments.c_str());
        }
    };
    switch (ZrAddOnArchive::extract(addOnPath, entries, folder, done, error)) {
    case ZrAddOnArchive::ExtractResult::Ok:
        return 0;
    case ZrAddOnArchive::ExtractResult::CannotOpen:
        return ZrAddOnCannotOpen;
    case ZrAddOnArchive::ExtractResult::WriteFailed:
        notify(meter, error);
        return ZrAddOnCannotWrite;
    }
    return ZrAddOnCannotWrite;
}
