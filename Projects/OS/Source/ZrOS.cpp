/*
 * Answers the queries by calling the helper namespaces for volumes, system data and version
 * resources, and turns their optional results or error codes into the optional, text or bool of
 * this interface. Output parameters are written only after the helper has succeeded. Error codes
 * travel through the last-error value of ZrWindowsError, which ZrGetLastError reads.
 * ZrGetCommandLine and ZrCommandLineToArgV are a pair: the first must quote so that the second
 * splits the text back into the same arguments.
 */
#include "ZrOS.h"

#include "ZrWindowsCommandLine.h"

#include "ZrLogger.h"
#include "ZrSystemInfo.h"
#include "ZrVersionResource.h"
#include "ZrVolumes.h"
#include "ZrWindowsError.h"

#include <algorithm>

static const ZrLogger s_logger = ZrLogger::create("ZrOS", __FILE__);

namespace {

// Windows file-system flag bits.
constexpr uint32_t kCaseSensitiveSearch = 0x00000001;
constexpr uint32_t kCasePreservedNames = 0x00000002;
constexpr uint32_t kUnicodeOnDisk = 0x00000004;
constexpr uint32_t kReadOnlyVolume = 0x00080000;

// Just these two characters separate arguments; a line end inside an argument calls for no quotes.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// Quotes an argument so that the splitter gives it back unchanged: backslashes count only
// before a quote, so only those are doubled.
QString quoteArgument(const QString &argument)
{
    // none_of is true for an empty text, so emptiness is tested first: without quotes an empty
    // argument would vanish from the command line.
    const bool plain = !argument.isEmpty()
                       && std::none_of(argument.cbegin(), argument.cend(), [](QChar c) {
                              return isBlank(c) || c == QLatin1Char('"');
                          });
    if (plain)
        return argument;
    QString quoted(QLatin1Char('"'));
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // The run of backslashes is written only once the character after it is known. Before a
        // quote, n of them become 2n+1, the last one escaping the quote: a\"b turns into "a\\\"b".
        // Before other characters the run stays as it is.
        quoted += QString(c == QLatin1Char('"') ? 2 * backslashes + 1 : backslashes, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(2 * backslashes, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

} // namespace

std::optional<std::tuple<short, short, short, short>> ZrOS::GetApplicationVersionInfo(const QString &file)
{
    ZrVersionResource resource;
    // A nonzero result is the error code itself; it is stored here so that ZrGetLastError can give
    // it.
    if (const uint32_t rc = ZrVersionResource::read(file, &resource)) {
        ZrWindowsError::setLastError(rc);
        return std::nullopt;
    }
    // Each part is a signed 16-bit number, so parts above 32767 come back negative.
    return std::make_tuple(static_cast<short>(resource.fileVersion[0]), static_cast<short>(resource.fileVersion[1]),
                           static_cast<short>(resource.fileVersion[2]), static_cast<short>(resource.fileVersion[3]));
}

std::optional<ZrOS::ZrGetDiskFreeSpaceResult> ZrOS::ZrGetDiskFreeSpace(const QString &path)
{
    const auto space = ZrVolumes::diskSpace(path);
    if (!space)
        return std::nullopt;
    // Filled by position, so the order must follow the struct: available, total, free.
    return ZrGetDiskFreeSpaceResult{space->availableBytes, space->totalBytes, space->freeBytes};
}

std::optional<ZrOS::ZrGetVolumeInformationResult> ZrOS::ZrGetVolumeInformation(const QString &rootPath)
{
    const auto volume = ZrVolumes::volumeInformation(rootPath);
    if (!volume)
        return std::nullopt;
    ZrGetVolumeInformationResult result;
    result.volumeName = volume->label;
    result.serialNumber = volume->serialNumber;
    result.maximumComponentLength = volume->maximumComponentLength;
    // These three bits are reported for every volume without asking it, which gives 0x7, or
    // 0x80007 when it is read-only.
    result.fileSystemFlags = kCaseSensitiveSearch | kCasePreservedNames | kUnicodeOnDisk;
    if (volume->readOnly)
        result.fileSystemFlags |= kReadOnlyVolume;
    result.fileSystemName = volume->fileSystemType;
    return result;
}

QString ZrOS::ZrGetVolumePathName(const QString &path)
{
    const auto mount = ZrVolumes::mountOf(path);
    if (!mount)
        return QString();
    // "/home" becomes "/home/", while the root "/" already ends in the separator and stays.
    return mount->mountPoint.endsWith(QLatin1Char('/')) ? mount->mountPoint : mount->mountPoint + QLatin1Char('/');
}

std::error_code ZrOS::ZrGetLastError()
{
    return ZrWindowsError::makeErrorCode(ZrWindowsError::getLastError());
}

bool ZrOS::ZrGetModuleFileName(QString &path)
{
    const auto program = ZrSystemInfo::programPath();
    if (!program) {
        // Read before any logging, which might change the stored code.
        const uint32_t error = ZrWindowsError::getLastError();
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrGetModuleFileName",
               QStringLiteral("Couldn`t get the file path for the given module, HModule: 0x%1, Error: %2"),
               QStringLiteral("%1").arg(0, 8, 16, QLatin1Char('0')), ZrLogger::formatError(error));
        return false;
    }
    path = *program;
    return true;
}

bool ZrOS::ZrGetUserName(QString &name)
{
    const auto user = ZrSystemInfo::userName();
    if (!user) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrOS::ZrGetUserName",
               QStringLiteral("Couldn`t get the windows user name, Error: %1"),
               ZrLogger::formatError(ZrWindowsError::getLastError()));
        return false;
    }
    name = *user;
    return true;
}

bool ZrOS::ZrSHGetFolderPath(ZrSHGetFolderPathID folder, QString &path)
{
    const auto found = ZrSystemInfo::specialFolder(static_cast<int>(folder));
    if (!found)
        return false;
    path = *found;
    return true;
}

bool ZrOS::ZrGetCommandLine(QString &commandLine)
{
    const QStringList arguments = ZrSystemInfo::commandLineArguments();
    QStringList quoted;
    // For example, the program "/opt/my app/run" with the arguments "x" and an empty one gives:
    // "/opt/my app/run" x "".
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // The program name ends at the next quote or blank and knows no escapes.
        if (i == 0)
            quoted += argument.isEmpty() || std::any_of(argument.cbegin(), argument.cend(), isBlank)
                          ? QLatin1Char('"') + argument + QLatin1Char('"')
                          : argument;
        else
            quoted += quoteArgument(argument);
    }
    commandLine = quoted.join(QLatin1Char(' '));
    return true;
}

bool ZrOS::ZrCommandLineToArgV(const QString &commandLine, QStringList &arguments)
{
    const std::optional<QStringList> pieces = ZrWindowsCommandLine::split(commandLine);
    if (!pieces)
        return false;
    // Appends, so earlier entries of the list stay; a failed split leaves the list untouched.
    arguments += *pieces;
    return true;
}

bool ZrOS::ZrCommandLineToArgV(QStringList &arguments)
{
    QString commandLine;
    return ZrGetCommandLine(commandLine) && ZrCommandLineToArgV(commandLine, arguments);
}
