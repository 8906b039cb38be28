/*
 * Merges delivered ini files into installed ones while keeping what users have set.
 * ApplyNewIniFile picks the targets and calls MergeIniFile for each; that passes every source
 * entry to WriteIniEntry, which looks the key up and, where needed, has WriteIniString rewrite the
 * file. The StartCenter tools of a system.ini take their own path through mergeStartTools, because
 * they form a numbered list. Nothing is cached between calls: each entry reads the target anew, so
 * later entries see what earlier ones wrote. The ".new" file is deleted last, and only after
 * success.
 */
#include "ZrIniMerge.h"

#include "ZrFileHelpers.h"
#include "ZrIniFile.h"
#include "ZrLogger.h"
#include "ZrReplaceFile.h"
#include "ZrRuntimeFiles.h"
#include "ZrTextHelpers.h"

#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Independent of the locale: only A to Z are folded, and bytes above 0x7F compare as they are.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool equalsIgnoringCase(const std::string &a, const std::string &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

bool endsWithIgnoringCase(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && equalsIgnoringCase(text.substr(text.size() - end.size()), end);
}

struct FileCloser
{
    void operator()(FILE *file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

void logSkippedLink(const char *function, const std::string &path)
{
    ZR_LOG(s_logger, ZrLogger::Warning, function, QStringLiteral("Link not followed, ini file skipped. Path: %1"),
           QFile::decodeName(path.c_str()));
}

bool isLink(const std::string &path)
{
    // lstat reports on the link itself, where stat would report on the file behind it.
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

// A regular file or a link (which the merge skips) stands at the path.
bool isFileOrLink(const std::string &path)
{
    struct stat status = {};
    return ::lstat(path.c_str(), &status) == 0 && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode));
}

// The regular file "name" of the folder for reading, with its status; a link at the name is
// never followed, and nothing else (no pipe) is opened to wait on.
File openRegularFile(int folder, const QByteArray &name, struct stat *status)
{
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return File();
    // The status is taken from the open descriptor, not from the path, so it describes the very
    // file that is read even if the name is replaced meanwhile.
    if (::fstat(fd, status) != 0 || !S_ISREG(status->st_mode)) {
        ::close(fd);
        return File();
    }
    // On success the stream owns the descriptor and closes it; only a failed fdopen leaves it to
    // be closed here.
    FILE *file = ::fdopen(fd, "r");
    if (!file)
        ::close(fd);
    return File(file);
}

// One line with its terminator; false at the end of the file.
bool readLine(FILE *file, std::string &line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(file)) != EOF) {
        line.push_back(char(c));
        if (c == '\n')
            break;
    }
    // A last line without a line feed still counts as a line. A read error looks like the end of
    // the file here, so callers that must tell them apart check ferror afterwards.
    return !line.empty();
}

// Control bytes fail this test, among them the carriage return and the line feed, so line ends
// vanish from the cleaned text without a step of their own.
bool keepsReadByte(unsigned char c)
{
    if (c >= 0x20 && c <= 0x7F)
        return true;
    switch (c) {
    case 0xAB: case 0xBB: case 0xC4: case 0xD6: case 0xDC: case 0xDF: case 0xE4: case 0xF6: case 0xFC:
        return true;
    default:
        return false;
    }
}

void cutAfterHeader(std::string &text)
{
    // "[Net] old" becomes "[Net]". A header without "]" stays whole and therefore equals no
    // "[section]" text.
    if (!text.empty() && text.front() == '[') {
        const size_t close = text.find(']');
        if (close != std::string::npos)
            text.erase(close + 1);
    }
}

// The line as the lookup sees it: comment cut, foreign bytes dropped, text after a header's
// "]" dropped, trailing blanks and tabs removed.
std::string cleanForRead(const std::string &line)
{
    std::string work;
    for (const char c : line) {
        if (c == ';')
            break;
        if (keepsReadByte(static_cast<unsigned char>(c)))
            work.push_back(c);
    }
    cutAfterHeader(work);
    const size_t last = work.find_last_not_of(" \t");
    work.erase(last == std::string::npos ? 0 : last + 1);
    return work;
}

// The line as the rewrite sees it: visible ASCII only, comment cut, text after "]" dropped.
std::string cleanForWrite(const std::string &line)
{
    std::string work;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ';')
            break;
        // Blanks are dropped as well, so "Port = 1" turns into "Port=1" and the key compares
        // without trimming. The result serves only for comparing; the output is built from the
        // original line.
        if (u >= 0x21 && u <= 0x7F)
            work.push_back(c);
    }
    cutAfterHeader(work);
    return work;
}

std::string trimSpaces(const std::string &text)
{
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos)
        return std::string();
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// A source line of MergeIniFile: line end and comment cut, spaces trimmed; empty when it is
// a blank or comment line.
std::string cleanForMerge(std::string line)
{
    // StrDelEol works on a char buffer, hence the copy with a terminating zero. Reading it back as
    // a C string also ends the text at the first zero byte in the line.
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    StrDelEol(buffer.data());
    std::string text = trimSpaces(buffer.data());
    if (text.empty() || text.front() == ';')
        return std::string();
    const size_t comment = text.find(';');
    if (comment != std::string::npos)
        text.erase(comment);
    return trimSpaces(text);
}

// The part of a start-tool value that names the tool.
std::string toolName(const std::string &value)
{
    // Without a comma find gives npos, and the whole value is the name.
    return value.substr(0, value.find(','));
}

// The start tools of a delivered StartCenter section merged into the target's list.
bool mergeStartTools(const char *target, FILE *source)
{
    // Called when the StartCenter header has just been read, so the stream stands on the first
    // line of the section. Delivered tools come first, then the installed ones whose name is not
    // in the list yet. Delivered A, B and installed B, C give StartTool1=A, StartTool2=B and
    // StartTool3=C.
    std::vector<StartToolEntry> tools;
    std::string line;
    for (;;) {
        const long lineStart = std::ftell(source);
        if (!readLine(source, line))
            break;
        const std::string text = cleanForMerge(line);
        if (!text.empty() && text.front() == '[') {
            // The header of the next section is put back, because the loop in MergeIniFile has to
            // read it to learn the new section name.
            std::fseek(source, lineStart, SEEK_SET);
            break;
        }
        const size_t equals = text.find('=');
        // Once the list is full further tools are ignored, but reading goes on so that the stream
        // still ends up behind the section.
        if (equals == std::string::npos || tools.size() >= size_t(MaxStartTools))
            continue;
        tools.push_back({trimSpaces(text.substr(0, equals)), trimSpaces(text.substr(equals + 1))});
    }
    // An empty delivered list leaves the installed tools as they are.
    if (tools.empty())
        return true;
    StartToolEntry installed[MaxStartTools];
    const int count = ReadStartTools(target, installed);
    for (int i = 0; i < count; ++i) {
        bool known = false;
        // Names are compared only up to the comma, so a delivered tool replaces the installed one
        // even when the rest of the value differs.
        for (const StartToolEntry &tool : tools)
            known = known || equalsIgnoringCase(toolName(tool.value), toolName(installed[i].value));
        if (!known && tools.size() < size_t(MaxStartTools))
            tools.push_back(installed[i]);
    }
    bool ok = true;
    for (size_t n = 0; n < tools.size(); ++n) {
        // The numbers come from the position in the merged list; the keys the tools had before are
        // not used.
        const std::string key = "StartTool" + std::to_string(n + 1);
        // The write stands left of "&& ok", so one failure does not keep the remaining tools from
        // being written.
        ok = WriteIniEntry(target, "StartCenter", key.c_str(), tools[n].value.c_str(), true) == 0 && ok;
    }
    return ok;
}

} // namespace

int ReadIniString(const char *path, const char *section, const char *key, std::string &value)
{
    File file(std::fopen(path, "r"));
    if (!file)
        return 1;
    const std::string header = std::string("[") + section + "]";
    bool inSection = false;
    std::string line;
    // The first matching key wins, and a section that appears twice is searched in both places.
    // From "Port = 3050 ; default" the value is "3050": cleanForRead has already removed the
    // comment and the trailing blanks.
    while (readLine(file.get(), line)) {
        const std::string work = cleanForRead(line);
        if (!work.empty() && work.front() == '[') {
            inSection = equalsIgnoringCase(work, header);
            continue;
        }
        const size_t equals = work.find('=');
        if (!inSection || equals == std::string::npos)
            continue;
        // Leading blanks stay part of the key.
        std::string lineKey = work.substr(0, equals);
        // For a key of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the key
        // becomes empty.
        lineKey.erase(lineKey.find_last_not_of(' ') + 1);
        if (!equalsIgnoringCase(lineKey, key))
            continue;
        const size_t valueStart = work.find_first_not_of(' ', equals + 1);
        value = valueStart == std::string::npos ? std::string() : work.substr(valueStart);
        return 1;
    }
    return 0;
}

int IniReadString(const char *path, const char *section, const char *key, std::string &value)
{
    return ReadIniString(path, section, key, value);
}

int WriteIniString(const char *path, const char *section, const char *key, const char *value)
{
    QByteArray name;
    // The folder is held open, and the reading, the temporary file and the rename all work
    // relative to it. They stay in the same folder even if its path is changed in between.
    const ZrScopedDescriptor folder(ZrOpenParentFolder(QByteArray(path), &name));
    if (folder.fd < 0)
        return 1;
    struct stat status = {};
    std::string output;
    {
        File file(openRegularFile(folder.fd, name, &status));
        if (!file) {
            // The link was already refused by openRegularFile; this test only decides whether to
            // log it.
            if (isLink(path))
                logSkippedLink("WriteIniString", path);
            return 1;
        }
        const std::string header = std::string("[") + section + "]";
        const std::string entry = std::string(key) + "=" + value;
        // sectionSeen stays true once the section was met, while inSection follows the current
        // header. Together with written they tell after the loop whether the entry, or the section
        // as well, still has to be appended.
        bool firstHeader = true, inSection = false, sectionSeen = false, written = false;
        std::string line;
        while (readLine(file.get(), line)) {
            const std::string work = cleanForWrite(line);
            if (!work.empty() && work.front() == '[') {
                if (equalsIgnoringCase(work, header)) {
                    inSection = sectionSeen = true;
                } else {
                    // The section ends without the key, so the entry goes in as its last line,
                    // ahead of the header that follows.
                    if (inSection && !written)
                        output += entry + "\n";
                    inSection = false;
                }
                // Blank lines of the old text are dropped below, so this one separates the
                // sections, and repeated rewriting does not pile up empty lines.
                if (!firstHeader)
                    output += "\n";
                firstHeader = false;
                output += line;
                continue;
            }
            const size_t equals = work.find('=');
            if (inSection && equals != std::string::npos && equalsIgnoringCase(work.substr(0, equals), key)) {
                // The loop does not stop here: further lines with the same key in the section get
                // the new value too.
                written = true;
                const size_t comment = line.find(';');
                if (comment != std::string::npos) {
                    // The comment keeps the blanks before it and its line end.
                    size_t restStart = comment;
                    // Setting Port to 2 turns "Port=1  ; old" into "Port=2  ; old".
                    while (restStart > 0 && (line[restStart - 1] == ' ' || line[restStart - 1] == '\t'))
                        --restStart;
                    output += entry + line.substr(restStart);
                } else {
                    output += entry + "\n";
                }
                continue;
            }
            // Comment lines count as empty in the cleaned text, so the original line is searched
            // for ";" to keep them.
            if (!work.empty() || line.find(';') != std::string::npos)
                output += line;
        }
        // Has to come before anything is written: after a read error the output holds only part of
        // the file and would replace the whole one.
        if (std::ferror(file.get()))
            return 1;
        // An entry appended after a last line without its line end starts a line of its own.
        const bool appending = !sectionSeen || (inSection && !written);
        if (appending && !output.empty() && output.back() != '\n')
            output += "\n";
        if (!sectionSeen)
            output += "\n" + header + "\n" + entry + "\n";
        else if (inSection && !written)
            output += entry + "\n";
    }
    // The new text goes to a new file of its own, with the mode and owner of the file it replaces.
    const QByteArray temporary = name + ".$$$";
    if (ZrWriteSyncedFileAt(folder.fd, temporary, QByteArray::fromStdString(output), &status, false)
        != ZrSyncedWriteResult::Written)
        return 1;
    // The rename swaps the complete new file in at once, so a reader sees either the old or the
    // new text. Each failed attempt is followed by a pause of 100 ms, so giving up takes about
    // half a second.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (::renameat(folder.fd, temporary.constData(), folder.fd, name.constData()) == 0)
            return 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 1;
}

int WriteIniEntry(const char *path, const char *section, const char *key, const char *value, bool overwrite)
{
    std::string current;
    // A file that cannot be opened also counts as found, with an empty value. A value to be set
    // then still reaches WriteIniString, whose result reports the failure.
    const bool found = IniReadString(path, section, key, current) == 1;
    if (overwrite) {
        if (found && equalsIgnoringCase(current, value))
            return 0;
    } else if (found && !current.empty()) {
        return 0;
    }
    // Returning here also saves rewriting the file for a key that has nothing to set.
    if (!*value)
        return 0;
    return WriteIniString(path, section, key, value);
}

int ReadStartTools(const char *path, StartToolEntry (&entries)[MaxStartTools])
{
    ZrSmartPtr<ZrIIniFile> ini = ZrIniFileCreate();
    if (!ini->open(path))
        return 0;
    // A value cannot be longer than the file that holds it.
    qint64 size = 0;
    ZrGetFileSizeQ(QFile::decodeName(path), size);
    // The extra byte holds the terminating zero, and it keeps buffer[0] valid when the size is 0.
    std::vector<char> buffer(size_t(std::max<qint64>(size, 0)) + 1);
    int count = 0;
    for (int n = 1; n <= MaxStartTools; ++n) {
        const std::string key = "StartTool" + std::to_string(n);
        // Cleared each time so that the previous tool's value cannot pass for this one.
        buffer[0] = '\0';
        if (!ini->getValue("StartCenter", key.c_str(), buffer.data(), buffer.size()) || !buffer[0])
            break;
        // Entries from the returned count on are not touched.
        entries[count++] = {key, buffer.data()};
    }
    ini->close();
    return count;
}

bool MergeIniFile(const char *target, const char *source)
{
    const std::string targetPath(target);
    // "system.ini" has 10 characters, so the name alone does not count; something such as a folder
    // has to stand before it.
    const bool systemIni = targetPath.size() > 10 && endsWithIgnoringCase(targetPath, "system.ini");
    if (isLink(targetPath)) {
        logSkippedLink("MergeIniFile", targetPath);
        return true;
    }
    File file(std::fopen(source, "r"));
    if (!file)
        return false;
    bool ok = true;
    std::string section;
    std::string line;
    while (readLine(file.get(), line)) {
        std::string text = cleanForMerge(line);
        if (text.empty())
            continue;
        if (text.front() == '[') {
            // For "[Net]" the bracket is at 4, so 3 characters are taken: "Net". Without "]" the
            // rest of the line is the name.
            section = text.substr(1, text.find(']') == std::string::npos ? std::string::npos : text.find(']') - 1);
            // The list is read from the same stream. Afterwards it stands at the next header or at
            // the end, so the loop below never handles these tools as single entries.
            if (systemIni && section == "StartCenter")
                ok = mergeStartTools(target, file.get()) && ok;
            continue;
        }
        const size_t equals = text.find('=');
        // Entries ahead of the first header belong to no section and are skipped.
        if (equals == std::string::npos || section.empty())
            continue;
        const std::string key = trimSpaces(text.substr(0, equals));
        const std::string value = trimSpaces(text.substr(equals + 1));
        // Without overwrite a value the user has set stays. The call comes before "&& ok", so
        // later entries are still merged after a failure.
        ok = WriteIniEntry(target, section.c_str(), key.c_str(), value.c_str(), false) == 0 && ok;
    }
    if (std::ferror(file.get()))
        ok = false;
    return ok;
}

bool ApplyNewIniFile(const char *path)
{
    const std::string newPath(path);
    if (!endsWithIgnoringCase(newPath, ".new"))
        return true;
    const std::string targetPath = newPath.substr(0, newPath.size() - 4);
    bool ok;
    // A link counts as present, so it goes to MergeIniFile, which skips it, and not to the copy.
    // QFile::copy does not overwrite, so a folder of that name makes it fail.
    if (isFileOrLink(targetPath))
        ok = MergeIniFile(targetPath.c_str(), path);
    else
        ok = QFile::copy(QFile::decodeName(path), QFile::decodeName(targetPath.c_str()));

    const QFileInfo target(QFile::decodeName(targetPath.c_str()));
    if (target.absoluteDir().dirName().toLower() == QLatin1String("appdata")) {
        QList<QFileInfo> users;
        try {
            users = UserProfileDirectories(target.absolutePath(), QDir::Unsorted);
        } catch (const std::exception &) {
            // No UserData folder: nothing to fan out to; the ".new" file stays.
            return ok;
        }
        // The users' copies are merged even if the main file failed; the results are only
        // combined.
        for (const QFileInfo &user : qAsConst(users)) {
            if (user.isSymLink()) {
                logSkippedLink("ApplyNewIniFile", QFile::encodeName(user.absoluteFilePath()).toStdString());
                continue;
            }
            const std::string userFile = QFile::encodeName(user.absoluteFilePath() + QLatin1Char('/') + target.fileName()).toStdString();
            // A user without an own copy receives nothing.
            if (isFileOrLink(userFile))
                ok = MergeIniFile(userFile.c_str(), path) && ok;
        }
    }
    // Kept after a failure, the ".new" file can be applied again: keys that already arrived are
    // then found set and are left alone.
    if (ok)
        ZrDeleteFile(path);
    return ok;
}
