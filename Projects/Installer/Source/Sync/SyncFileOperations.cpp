/*
 * Copies, renames and removes files, creates, removes and walks folders, and computes with path
 * texts. Callers use wide strings; toFileSystemPath() and fromFileSystemPath() convert them to and
 * from the native bytes at the point of a system call. Expected failures go through fail(), which
 * either throws a Filesystem exception or returns false, as the caller's noThrow asks. A copy
 * passes the checks in copyFileImpl(), then copyThroughTemporary() builds the new file beside the
 * destination with copyData() and renames it into place.
 */
#include "SyncFileOperations.h"

#include "SyncExceptions.h"

#include <cerrno>
#include <fcntl.h>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

using Sync::ErrorCode;
using Sync::Exceptions::Filesystem;

namespace {

// Hidden name of a copy in progress, beside its destination.
constexpr char kTemporaryTemplate[] = ".zrsync-XXXXXX";
// An upper bound for one call of 1 GiB; larger files take several rounds of the loop in
// copyData().
constexpr size_t kCopyChunk = size_t(1) << 30;

// Returns false so that callers can write "return fail(...)" for both ways of reporting.
bool fail(bool noThrow, const Filesystem &error)
{
    if (!noThrow)
        throw error;
    return false;
}

// A missing path is no error: its type is not_found, so the answer is simply false. Other status
// failures, such as a folder that may not be searched, become a permission error. Links are
// followed. Running out of memory is passed on even with noThrow.
bool hasType(const std::wstring &path, bool noThrow, fs::file_type type)
{
    try {
        return fs::status(Sync::toFileSystemPath(path)).type() == type;
    } catch (const std::bad_alloc &) {
        throw;
    } catch (...) {
        return fail(noThrow, Filesystem(ErrorCode::permission, path));
    }
}

// Inode numbers are unique only within a device, so both values must agree. Two different paths
// can match, through a link for example.
bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, giving 0xC0 | 3, and the low six bits 0x29 give 0x80 |
// 0x29.
void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// The length of the valid UTF-8 sequence at text[at], or 0.
size_t utf8Sequence(const std::string &text, size_t at, char32_t &decoded)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    size_t length = 0;
    char32_t c = 0;
    // The smallest code point that needs this length. It exposes overlong forms: C0 AF decodes to
    // 0x2F, which is below 0x80 and is refused.
    char32_t minimum = 0;
    if (lead < 0x80) {
        decoded = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (byte(at + i) & 0x3F);
    }
    // Surrogates must be refused because fromFileSystemPath() uses 0xDC80 to 0xDCFF for raw bytes.
    // If ED B2 80 were accepted as 0xDC80, converting back would write the single byte 0x80 and
    // name another file.
    if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return 0;
    decoded = c;
    return length;
}

// Copies from the current offsets to the end of the input, inside the kernel while that works.
// Null offset pointers make copy_file_range() advance the descriptors' own offsets, so the read
// and write fallback continues exactly where the kernel copy stopped.
bool copyData(int in, int out)
{
    bool inKernel = true;
    std::vector<char> buffer;
    for (;;) {
        if (inKernel) {
            const ssize_t n = copy_file_range(in, nullptr, out, nullptr, kCopyChunk, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return true;
            if (errno == EINTR)
                continue;
            // These errors mean that the kernel cannot copy between these two files, for example
            // across file systems; any other one, such as a full disk, ends the copy.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return false;
            inKernel = false;
            buffer.resize(256 * 1024);
        }
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write() may take fewer bytes than offered, so the rest is offered again until the whole
        // chunk is out.
        for (ssize_t written = 0; written < n;) {
            const ssize_t w = write(out, buffer.data() + written, static_cast<size_t>(n - written));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                return false;
            written += w;
        }
    }
}

// Writes a complete copy under a temporary name in the folder and renames it over the
// destination; on any failure the temporary file is removed and the destination left alone.
bool copyThroughTemporary(const fs::path &from, const fs::path &to, const std::wstring &folder)
{
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // The temporary file must be in the destination's folder, because rename() does not work
    // across file systems. mkostemp() replaces the X characters in this string, which is then the
    // name to rename or unlink.
    std::string temporary = (Sync::toFileSystemPath(folder) / kTemporaryTemplate).native();
    const int out = mkostemp(temporary.data(), O_CLOEXEC);
    if (out < 0) {
        close(in);
        return false;
    }
    struct stat info = {};
    // Only the permission bits: a program stays executable, set-id bits are not carried over.
    bool ok = fstat(in, &info) == 0 && fchmod(out, info.st_mode & 0777) == 0 && copyData(in, out);
    close(in);
    // close() stands first so that it runs even after an earlier failure; its own error counts as
    // well, since some file systems report a failed write only then.
    ok = close(out) == 0 && ok;
    ok = ok && rename(temporary.c_str(), to.c_str()) == 0;
    if (!ok)
        unlink(temporary.c_str());
    return ok;
}

// Runs the checks from source to destination before anything is written, so a refused copy leaves
// the destination as it was. A null heldFiles makes the process table be asked for this copy; a
// given set is used as it stands and spares that query when many files are copied.
bool copyFileImpl(const std::wstring &source, const std::wstring &destination,
                  const Sync::HeldFiles *heldFiles, bool noThrow)
{
    if (!Sync::isFile(source))
        return fail(noThrow, Filesystem(ErrorCode::no_such_file_or_directory, source));
    const fs::path from = Sync::toFileSystemPath(source);
    const fs::path to = Sync::toFileSystemPath(destination);
    struct stat sourceInfo = {};
    if (!Sync::isAccessibleFile(source) || ::stat(from.c_str(), &sourceInfo) != 0)
        return fail(noThrow, Filesystem(ErrorCode::copy_failed_source_not_accessible, source));

    if (Sync::isFile(destination)) {
        struct stat destinationInfo = {};
        if (!Sync::isAccessibleFile(destination) || ::stat(to.c_str(), &destinationInfo) != 0)
            return fail(noThrow,
                        Filesystem(ErrorCode::copy_failed_destination_not_accessible, destination));
        // Compares identities, not names, so a source reached through a link or another spelling
        // of the path is recognised as the destination itself.
        if (sameFile(sourceInfo, destinationInfo))
            return fail(noThrow, Filesystem(ErrorCode::copy_failed, source, destination));
        // A file in use is never replaced in place: its holder would run on with the new content.
        const ZrProcessTable::ZrFileIdentity identity{destinationInfo.st_dev,
                                                      destinationInfo.st_ino};
        const bool inUse = heldFiles ? heldFiles->count(identity) > 0
                                     : ZrProcessTable::heldFiles().count(identity) > 0;
        if (inUse)
            return fail(noThrow, Filesystem(ErrorCode::remove_failed, destination));
    }

    // The folder has to exist before the copy starts, because the temporary file is created in it.
    const std::wstring parent = Sync::parentDirectory(destination);
    if (!Sync::isDirectory(parent) && !Sync::createDirectories(parent, noThrow))
        return false;
    if (!copyThroughTemporary(from, to, parent))
        return fail(noThrow, Filesystem(ErrorCode::copy_failed, source, destination));
    return true;
}

} // namespace

// Code units 0xDC80 to 0xDCFF stand for single raw bytes, so 0xDCE9 becomes the byte E9.
// Everything else is encoded as UTF-8, with U+FFFD in place of values above 0x10FFFF.
fs::path Sync::toFileSystemPath(const std::wstring &path)
{
    std::string bytes;
    bytes.reserve(path.size());
    for (const wchar_t w : path) {
        const auto c = static_cast<char32_t>(w);
        if (c >= 0xDC80 && c <= 0xDCFF)
            bytes += static_cast<char>(c - 0xDC00);
        else
            appendUtf8(bytes, c <= 0x10FFFF ? c : 0xFFFD);
    }
    return fs::path(std::move(bytes));
}

// Bytes that are not valid UTF-8 are kept as 0xDC00 plus the byte, so any file name survives the
// way to text and back. A lone E9 at the end of a name announces three bytes that are not there;
// it becomes 0xDCE9 and only one byte is skipped.
std::wstring Sync::fromFileSystemPath(const fs::path &path)
{
    const std::string &bytes = path.native();
    std::wstring text;
    text.reserve(bytes.size());
    for (size_t at = 0; at < bytes.size();) {
        char32_t c = 0;
        const size_t length = utf8Sequence(bytes, at, c);
        if (length == 0) {
            text += static_cast<wchar_t>(0xDC00 + static_cast<unsigned char>(bytes[at]));
            ++at;
        } else {
            text += static_cast<wchar_t>(c);
            at += length;
        }
    }
    return text;
}

bool Sync::isFile(const std::wstring &path, bool noThrow)
{
    return hasType(path, noThrow, fs::file_type::regular);
}

bool Sync::isDirectory(const std::wstring &path, bool noThrow)
{
    return hasType(path, noThrow, fs::file_type::directory);
}

// Judges by the status alone, without opening the file. The error_code overload turns a failed
// query into false.
bool Sync::isAccessibleFile(const std::wstring &path)
{
    std::error_code error;
    const fs::file_status status = fs::status(toFileSystemPath(path), error);
    return !error && status.type() == fs::file_type::regular;
}

bool Sync::copyFile(const std::wstring &source, const std::wstring &destination, bool noThrow)
{
    return copyFileImpl(source, destination, nullptr, noThrow);
}

bool Sync::copyFile(const std::wstring &source, const std::wstring &destination,
                    const HeldFiles &heldFiles, bool noThrow)
{
    return copyFileImpl(source, destination, &heldFiles, noThrow);
}

// The checks follow a link but the removal does not: for a link to a regular file, the link goes
// and its target stays.
bool Sync::removeFile(const std::wstring &path, bool noThrow)
{
    if (!isFile(path))
        return fail(noThrow, Filesystem(ErrorCode::no_such_file_or_directory, path));
    if (!isAccessibleFile(path))
        return fail(noThrow, Filesystem(ErrorCode::remove_failed_file_not_accessible, path));
    std::error_code error;
    fs::remove(toFileSystemPath(path), error);
    if (error)
        return fail(noThrow, Filesystem(ErrorCode::remove_failed, path));
    return true;
}

// Equal names succeed at once, without a check that the file exists. An existing file under the
// new name is removed first, and a failure there ends the call before the old name is touched.
bool Sync::renameFile(const std::wstring &oldName, const std::wstring &newName, bool noThrow)
{
    if (oldName == newName)
        return true;
    if (!isFile(oldName))
        return fail(noThrow, Filesystem(ErrorCode::no_such_file_or_directory, oldName));
    if (isFile(newName)) {
        if (!isAccessibleFile(newName))
            return fail(
                noThrow,
                Filesystem(ErrorCode::rename_failed_destination_file_exists_and_not_accessible,
                           newName));
        if (!removeFile(newName, noThrow))
            return false;
    }
    std::error_code error;
    fs::rename(toFileSystemPath(oldName), toFileSystemPath(newName), error);
    if (error)
        return fail(noThrow, Filesystem(ErrorCode::rename_failed, oldName, newName));
    return true;
}

// Creates missing parent folders too; a folder that already exists counts as success.
bool Sync::createDirectories(const std::wstring &path, bool noThrow)
{
    if (isDirectory(path))
        return true;
    std::error_code error;
    fs::create_directories(toFileSystemPath(path), error);
    if (error)
        return fail(noThrow, Filesystem(ErrorCode::create_path_failed, path));
    return true;
}

// A path that is no folder counts as already removed. remove_all() does not follow links, so
// linked folders inside the tree keep their content.
bool Sync::removeDirectory(const std::wstring &path, bool noThrow)
{
    if (!isDirectory(path))
        return true;
    std::error_code error;
    fs::remove_all(toFileSystemPath(path), error);
    if (error)
        return fail(noThrow, Filesystem(ErrorCode::remove_failed, path));
    return true;
}

std::wstring Sync::normalizeSeparators(const std::wstring &path)
{
    std::wstring normal = path;
    for (wchar_t &c : normal) {
        if (c == L'\\')
            c = L'/';
    }
    return normal;
}

// base must not be empty, since at() would throw std::out_of_range. One separator is put between
// the parts: "/opt" or "/opt/" with "/x" or "x" gives "/opt/x" each time.
std::wstring Sync::joinPath(const std::wstring &base, const std::wstring &relative)
{
    std::wstring joined = normalizeSeparators(base);
    if (joined.at(joined.size() - 1) != L'/')
        joined += L'/';
    const std::wstring rest = normalizeSeparators(relative);
    joined += rest.compare(0, 1, L"/") == 0 ? rest.substr(1) : rest;
    return joined;
}

// "/a/b" gives "/a", and "/a/b/" gives "/a/b" because only the text after the last separator is
// cut. A name without a separator throws, or gives an empty string with noThrow.
std::wstring Sync::parentDirectory(const std::wstring &path, bool noThrow)
{
    const std::wstring normal = normalizeSeparators(path);
    const size_t last = normal.rfind(L'/');
    if (last == std::wstring::npos) {
        fail(noThrow, Filesystem(ErrorCode::path_invalid, path));
        return {};
    }
    // The root has no text before its separator but is a folder all the same.
    return last == 0 ? std::wstring(L"/") : normal.substr(0, last);
}

// Only the text after the last dot counts, without the dot: "data.tar.gz" gives "gz". A name
// ending in a dot gives an empty string, just like one without a dot.
std::wstring Sync::fileSuffix(const std::wstring &path)
{
    const size_t dot = path.rfind(L'.');
    return dot == std::wstring::npos ? std::wstring() : path.substr(dot + 1);
}

// suffix is expected without its dot, and case matters: "gz" matches "data.tar.gz", while ".gz"
// and "GZ" do not.
bool Sync::hasFileSuffix(const std::wstring &path, const std::wstring &suffix)
{
    try {
        return fileSuffix(path) == suffix;
    } catch (...) {
        return false;
    }
}

// Works on the texts alone, without touching the disk or resolving links: base "/a/b" and path
// "/a/c/d" give "../c/d", and equal paths give ".".
std::wstring Sync::makeRelativePath(const std::wstring &base, const std::wstring &path)
{
    const fs::path relative = toFileSystemPath(normalizeSeparators(path))
                                  .lexically_relative(toFileSystemPath(normalizeSeparators(base)));
    return fromFileSystemPath(relative.lexically_normal());
}

// base is expected without a trailing separator, because one character more than its length is
// erased: "/src" and "/src/a/b" give "a/b". path is searched as it was passed, so its base part
// must already use "/".
std::wstring Sync::removeBasePath(const std::wstring &base, const std::wstring &path)
{
    const std::wstring normalBase = normalizeSeparators(base);
    const size_t at = base.empty() || path.empty() ? std::wstring::npos : path.find(normalBase);
    if (at == std::wstring::npos)
        throw Filesystem(ErrorCode::base_path_does_not_match, base);
    std::wstring rest = path;
    rest.erase(at, normalBase.size() + 1);
    return normalizeSeparators(rest);
}

// Visits each folder before its content, using a stack of iterators instead of recursion. A root
// that is no folder and an empty callback both end the walk with true, as does a Stop answer.
// Exceptions from the callbacks do not leave the walk, whatever noThrow says.
bool Sync::walkDirectory(const std::wstring &root, WalkCallback callback, bool noThrow,
                         WalkCallback onOther)
{
    const std::wstring start = normalizeSeparators(root);
    if (!isDirectory(start, noThrow) || !callback)
        return true;
    const auto options = fs::directory_options::skip_permission_denied;
    std::error_code error;
    // One open directory per level: memory grows with the depth of the tree, not its size.
    std::vector<fs::directory_iterator> levels;
    levels.emplace_back(toFileSystemPath(start), options, error);
    if (error)
        return fail(noThrow, Filesystem(ErrorCode::permission, start));

    // A failing entry below the top level gives up the rest of its folder; at the top level
    // the walk moves on to the next entry.
    const auto leaveAfterFailure = [&] {
        if (levels.size() > 1) {
            levels.pop_back();
            return;
        }
        levels.back().increment(error);
        if (error)
            levels.pop_back();
    };

    while (!levels.empty()) {
        fs::directory_iterator &level = levels.back();
        if (level == fs::directory_iterator()) {
            levels.pop_back();
            continue;
        }
        // A copy, because incrementing the iterator below changes the entry it refers to while the
        // path is still needed for descending.
        const fs::path entry = level->path();
        bool descend = false;
        try {
            // A link that leads nowhere or in a circle is no file either.
            std::error_code statusError;
            const fs::file_type type = fs::status(entry, statusError).type();
            RecursiveDirectoryWalkerIterator answer = RecursiveDirectoryWalkerIterator::Continue;
            if (type == fs::file_type::directory || type == fs::file_type::regular)
                answer = callback(entry);
            else if (onOther)
                answer = onOther(entry);
            if (answer == RecursiveDirectoryWalkerIterator::Stop)
                return true;
            // Linked folders are reported but not entered, so a link back to a parent folder
            // cannot make the walk endless.
            descend = answer == RecursiveDirectoryWalkerIterator::Continue
                && type == fs::file_type::directory && !level->is_symlink();
        } catch (...) {
            leaveAfterFailure();
            continue;
        }
        // The iterator moves on before the subfolder is pushed, so the walk resumes at the next
        // sibling when that level is popped. It also has to happen first because push_back() may
        // move the vector's storage and leave the reference level dangling.
        level.increment(error);
        if (error) {
            // The folder cannot be read on: leave it, or end the walk at the top level.
            levels.pop_back();
            continue;
        }
        if (descend) {
            fs::directory_iterator children(entry, options, error);
            if (!error)
                levels.push_back(std::move(children));
            else if (levels.size() > 1)
                levels.pop_back();
        }
    }
    return true;
}
