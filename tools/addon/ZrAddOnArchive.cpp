/*
 * Writes, lists and extracts ustar archives with plain system calls. Writing goes to a temporary
 * file that takes the archive's name at the very end. Reading has two passes: list walks the
 * headers, checks names, types and bounds and records where each entry's data lies, then extract
 * opens the archive again and copies the data from those offsets. The archive must therefore stay
 * unchanged between the two. Descriptors are owned by Fd, so early returns close them.
 */
#include "ZrAddOnArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ZrAddOnArchive {

namespace {

// The tar block size: a header fills one block, and file data is padded to a multiple of it.
constexpr size_t kBlock = 512;

// Closes a descriptor when it goes out of scope.
struct Fd
{
    int fd = -1;
    explicit Fd(int value = -1)
        : fd(value)
    { }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept
        : fd(other.fd)
    {
        other.fd = -1;
    }
    // Swapping hands the old descriptor to the other object, whose destructor closes it. In a walk
    // such as dir = openFolder(dir.fd, ...), the parent thus stays open until the child has been
    // opened.
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(fd, other.fd);
        return *this;
    }
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Must run before another call can change errno.
std::string errnoText(const std::string &what)
{
    return what + ": " + std::strerror(errno);
}

// A write may take only part of the data, so the loop goes on from where it stopped. A result of 0
// counts as failure, which prevents an endless loop; a size of 0 succeeds without a call.
bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
    }
    return true;
}

// Reads at an explicit offset and leaves the file position alone. End of file before size bytes is
// a failure, so true means the buffer is full.
bool readAt(int fd, char *data, size_t size, uint64_t offset)
{
    while (size > 0) {
        const ssize_t n = ::pread(fd, data, size, off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= size_t(n);
        offset += uint64_t(n);
    }
    return true;
}

// 0 stays 0, 1 gives 512, 512 stays 512 and 513 gives 1024.
uint64_t padded(uint64_t size)
{
    return (size + kBlock - 1) / kBlock * kBlock;
}

// Fills the field with width - 1 zero-padded digits and a NUL: 0755 in a field of 8 is written as
// "0000755".
void putOctal(char *field, size_t width, uint64_t value)
{
    std::snprintf(field, width, "%0*llo", int(width - 1), static_cast<unsigned long long>(value));
}

// Counts the checksum's own field, bytes 148 to 155, as blanks. The result is therefore the same
// before the field is filled and after, and write and list can share this function. An all-zero
// header gives 8 * 32 = 256.
unsigned checksum(const char *header)
{
    unsigned sum = 0;
    for (size_t i = 0; i < kBlock; ++i)
        sum += (i >= 148 && i < 156) ? unsigned(' ') : static_cast<unsigned char>(header[i]);
    return sum;
}

// An octal field: digits after optional blanks, ended by NUL or blank. False for anything else
// (the base-256 form included).
bool parseOctal(const char *field, size_t width, uint64_t &value)
{
    size_t i = 0;
    while (i < width && field[i] == ' ')
        ++i;
    value = 0;
    bool digits = false;
    for (; i < width && field[i] >= '0' && field[i] <= '7'; ++i) {
        // Tested before the shift, so that a value needing more than 64 bits is rejected instead
        // of losing its top digits.
        if (value > (UINT64_MAX >> 3))
            return false;
        value = (value << 3) | uint64_t(field[i] - '0');
        digits = true;
    }
    for (; i < width; ++i) {
        if (field[i] != '\0' && field[i] != ' ')
            return false;
    }
    return digits;
}

// A text that fills its field has no closing NUL, so the length is capped at the width.
std::string fieldText(const char *field, size_t width)
{
    return std::string(field, strnlen(field, width));
}

// Empty parts are kept: "a//b" gives "a", "" and "b", and "a/" gives "a" and "". isConfinedName
// relies on this to reject such names. The result has at least one part, so back() is valid.
std::vector<std::string> components(const std::string &name)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t slash = name.find('/', start);
        parts.push_back(
            name.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            return parts;
        start = slash + 1;
    }
}

// Opens (making it when asked) the folder component below dir, never following a link.
Fd openFolder(int dir, const std::string &name, bool make)
{
    // EEXIST is accepted because the folder may be there already. If the name belongs to a file or
    // a link instead, the open below fails on it.
    if (make && ::mkdirat(dir, name.c_str(), 0755) != 0 && errno != EEXIST)
        return Fd();
    return Fd(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

} // namespace

bool isConfinedName(const std::string &name)
{
    // Judges the text only and looks at nothing on disk; links met on the way are left to
    // openFolder.
    if (name.empty() || name.front() == '/')
        return false;
    for (const std::string &part : components(name)) {
        if (part.empty() || part == "." || part == "..")
            return false;
    }
    return true;
}

bool write(const std::string &archivePath, const std::vector<Source> &sources,
           const std::function<void()> &step, std::string &error)
{
    // A short name beside the archive: the archive's own name may already be as long as allowed.
    const size_t slash = archivePath.rfind('/');
    std::string temporary
        = (slash == std::string::npos ? std::string() : archivePath.substr(0, slash + 1))
        + ".adn.XXXXXX";
    // mkstemp puts the chosen letters into temporary, which the later unlink and rename need.
    // Being in the archive's folder keeps the rename within one file system.
    Fd out(::mkstemp(temporary.data()));
    if (out.fd < 0) {
        error = errnoText("Cannot create '" + archivePath + "'");
        return false;
    }
    // The reason is complete before unlink runs, so unlink cannot change the errno it was made
    // from.
    auto fail = [&](const std::string &reason) {
        error = reason;
        ::unlink(temporary.c_str());
        return false;
    };
    std::vector<char> buffer(64 * 1024);
    for (const Source &source : sources) {
        Fd in(::open(source.path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info
        {
        };
        if (in.fd < 0 || ::fstat(in.fd, &info) != 0)
            return fail(errnoText("Cannot read '" + source.path + "'"));
        if (!S_ISREG(info.st_mode))
            return fail("Not a regular file: '" + source.path + "'");

        char header[kBlock] = {};
        const std::string &name = source.entryName;
        // A name of exactly 100 bytes fills the field without a NUL, which the format allows.
        if (name.size() <= 100) {
            std::memcpy(header, name.data(), name.size());
        } else {
            // ustar keeps a longer name as prefix "/" name.
            const size_t slash = name.rfind('/', 155);
            // The split is at the last slash up to index 155, as the prefix field holds 155 bytes.
            // A name of 120 bytes with that slash at index 50 gives a prefix of 50 and a name of
            // 69. For "L/file" the only slash is at index 1, so a file part above 100 bytes fails
            // here.
            if (slash == std::string::npos || slash == 0 || name.size() - slash - 1 > 100
                || name.size() - slash - 1 == 0)
                return fail("Name too long: '" + name + "'");
            std::memcpy(header, name.data() + slash + 1, name.size() - slash - 1);
            std::memcpy(header + 345, name.data(), slash);
        }
        // The mask drops group and other write permission and the set-id bits: 0664 is stored as
        // 0644.
        putOctal(header + 100, 8, info.st_mode & 0755);
        putOctal(header + 108, 8, 0);
        putOctal(header + 116, 8, 0);
        putOctal(header + 124, 12, uint64_t(info.st_size));
        putOctal(header + 136, 12, info.st_mtime < 0 ? 0 : uint64_t(info.st_mtime));
        header[156] = '0';
        std::memcpy(header + 257, "ustar", 6);
        std::memcpy(header + 263, "00", 2);
        // Computed last, since it covers the other fields. Six digits are enough: 512 bytes of 255
        // sum to 130560, which is 377000 in octal. The field ends with a NUL and then a blank.
        std::snprintf(header + 148, 8, "%06o", checksum(header));
        header[155] = ' ';
        if (!writeAll(out.fd, header, kBlock))
            return fail(errnoText("Cannot write '" + archivePath + "'"));

        // The header has already fixed the size, so exactly that many bytes must follow. What a
        // growing file gains is ignored, and one that shrinks ends in the failure below.
        uint64_t left = uint64_t(info.st_size);
        while (left > 0) {
            const ssize_t n = ::read(in.fd, buffer.data(), std::min<uint64_t>(left, buffer.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return fail("Cannot read '" + source.path + "'");
            if (!writeAll(out.fd, buffer.data(), size_t(n)))
                return fail(errnoText("Cannot write '" + archivePath + "'"));
            left -= uint64_t(n);
        }
        const uint64_t padding = padded(uint64_t(info.st_size)) - uint64_t(info.st_size);
        const char zeros[kBlock] = {};
        if (!writeAll(out.fd, zeros, size_t(padding)))
            return fail(errnoText("Cannot write '" + archivePath + "'"));
        if (step)
            step();
    }
    // Two zero blocks end a tar archive. mkstemp creates the file for its owner alone, hence the
    // fchmod; fsync comes before the rename so that the final name does not appear ahead of its
    // data.
    const char end[2 * kBlock] = {};
    if (!writeAll(out.fd, end, sizeof end) || ::fchmod(out.fd, 0644) != 0 || ::fsync(out.fd) != 0)
        return fail(errnoText("Cannot write '" + archivePath + "'"));
    if (::rename(temporary.c_str(), archivePath.c_str()) != 0)
        return fail(errnoText("Cannot write '" + archivePath + "'"));
    return true;
}

ReadResult list(const std::string &archivePath, std::vector<Entry> &entries, std::string &error)
{
    entries.clear();
    Fd in(::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info
    {
    };
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "Cannot open '" + archivePath + "'";
        return ReadResult::CannotOpen;
    }
    const uint64_t total = uint64_t(info.st_size);
    uint64_t offset = 0;
    for (;;) {
        char header[kBlock];
        // The bounds check below keeps offset within total, so this catches an archive cut off
        // between entries or inside a header.
        if (offset + kBlock > total || !readAt(in.fd, header, kBlock, offset)) {
            error = "The archive ends without its end block";
            return ReadResult::Damaged;
        }
        // The first zero block is enough to end the list; what follows it is not read.
        if (std::all_of(header, header + kBlock, [](char c) { return c == 0; }))
            return ReadResult::Ok;
        uint64_t stored = 0;
        // Only five bytes of the magic are compared, which admits both the POSIX form with a NUL
        // after "ustar" and the GNU form with a blank.
        if (!parseOctal(header + 148, 8, stored) || stored != checksum(header)
            || std::memcmp(header + 257, "ustar", 5) != 0) {
            error = "Damaged header at offset " + std::to_string(offset);
            return ReadResult::Damaged;
        }
        Entry entry;
        entry.name = fieldText(header, 100);
        const std::string prefix = fieldText(header + 345, 155);
        if (!prefix.empty())
            entry.name = prefix + "/" + entry.name;
        uint64_t mtime = 0;
        uint64_t mode = 0;
        if (!parseOctal(header + 124, 12, entry.size) || !parseOctal(header + 136, 12, mtime)
            || !parseOctal(header + 100, 8, mode)) {
            error = "Damaged header of '" + entry.name + "'";
            return ReadResult::Damaged;
        }
        entry.mtime = int64_t(std::min<uint64_t>(mtime, INT64_MAX));
        entry.mode = unsigned(mode & 0755);
        const char type = header[156];
        if (type == '5') {
            entry.folder = true;
            // Tar stores folders as "L/". Without the trimming, the empty last component would
            // make isConfinedName refuse them.
            while (entry.name.size() > 1 && entry.name.back() == '/')
                entry.name.pop_back();
        } else if (type != '0' && type != '\0') {
            error = "Refused entry '" + entry.name + "' of type '" + std::string(1, type) + "'";
            return ReadResult::Refused;
        }
        if (!isConfinedName(entry.name)) {
            error = "Refused entry name '" + entry.name + "'";
            return ReadResult::Refused;
        }
        entry.offset = offset + kBlock;
        // The first test has to come first: it bounds the size, so padded cannot overflow in the
        // second. The header check above ensures that entry.offset does not exceed total. With
        // 1024 bytes left, a size of 700 pads to 1024 and fits, while 1025 fails at once.
        if (entry.size > total - entry.offset || padded(entry.size) > total - entry.offset) {
            error = "The data of '" + entry.name + "' runs past the end";
            return ReadResult::Damaged;
        }
        // Taken from the stored size, so it must come before a folder's size is set to 0.
        offset = entry.offset + padded(entry.size);
        if (entry.folder)
            entry.size = 0;
        entries.push_back(std::move(entry));
    }
}

ExtractResult extract(const std::string &archivePath, const std::vector<Entry> &entries,
                      const std::string &folder,
                      const std::function<void(const Entry &, const std::string &)> &fileDone,
                      std::string &error)
{
    Fd in(::open(archivePath.c_str(), O_RDONLY | O_CLOEXEC));
    if (in.fd < 0) {
        error = errnoText("Cannot open '" + archivePath + "'");
        return ExtractResult::CannotOpen;
    }
    std::error_code made;
    // An error here is not looked at, because opening the folder next reports whatever went wrong.
    std::filesystem::create_directories(folder, made);
    Fd root(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (root.fd < 0) {
        error = errnoText("Cannot open folder '" + folder + "'");
        return ExtractResult::WriteFailed;
    }
    std::vector<char> buffer(64 * 1024);
    for (const Entry &entry : entries) {
        // Repeated from list, since the entries come from the caller and need not be list's own.
        if (!isConfinedName(entry.name)) {
            error = "Refused entry name '" + entry.name + "'";
            return ExtractResult::WriteFailed;
        }
        const std::vector<std::string> parts = components(entry.name);
        // For a file "L/a/f.txt" the walk makes "L" and "a" and leaves "f.txt" as the leaf; for a
        // folder entry it makes all the parts.
        const size_t folders = entry.folder ? parts.size() : parts.size() - 1;
        // The walk closes each descriptor it leaves, so it starts on a copy and root stays open
        // for the next entry.
        Fd dir(::dup(root.fd));
        for (size_t i = 0; i < folders && dir.fd >= 0; ++i)
            dir = openFolder(dir.fd, parts[i], true);
        if (dir.fd < 0) {
            error = errnoText("Cannot make folder for '" + entry.name + "'");
            return ExtractResult::WriteFailed;
        }
        if (entry.folder)
            continue;
        // A new file: an existing name (a link included) is replaced, never written through.
        const std::string &leaf = parts.back();
        if (::unlinkat(dir.fd, leaf.c_str(), 0) != 0 && errno != ENOENT) {
            error = errnoText("Cannot replace '" + entry.name + "'");
            return ExtractResult::WriteFailed;
        }
        // O_EXCL makes this fail if the name has come back since the unlink, rather than open
        // something foreign.
        Fd out(::openat(dir.fd, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0644));
        if (out.fd < 0) {
            error = errnoText("Cannot write '" + entry.name + "'");
            return ExtractResult::WriteFailed;
        }
        uint64_t left = entry.size;
        uint64_t offset = entry.offset;
        while (left > 0) {
            const size_t chunk = size_t(std::min<uint64_t>(left, buffer.size()));
            if (!readAt(in.fd, buffer.data(), chunk, offset)
                || !writeAll(out.fd, buffer.data(), chunk)) {
                error = errnoText("Cannot write '" + entry.name + "'");
                return ExtractResult::WriteFailed;
            }
            left -= chunk;
            offset += chunk;
        }
        // Set after the data, because writing would renew the time. The owner keeps read and write
        // access: 0444 becomes 0644.
        const struct timespec times[2] = {{entry.mtime, 0}, {entry.mtime, 0}};
        if (::fchmod(out.fd, entry.mode | 0600) != 0 || ::futimens(out.fd, times) != 0) {
            error = errnoText("Cannot write '" + entry.name + "'");
            return ExtractResult::WriteFailed;
        }
        // The swap gives the descriptor to the temporary, which closes it at once, so fileDone
        // meets a closed, finished file.
        out = Fd();
        if (fileDone)
            fileDone(entry, folder + "/" + entry.name);
    }
    return ExtractResult::Ok;
}

} // namespace ZrAddOnArchive
