/*
 * Turns a message into one "{function-line} text" line for a log4cpp category and then repeats the
 * bare message to Qt's message handler. The constructor looks the category up once, so a level
 * check is a priority mapping and a comparison. log() makes that check itself before it builds the
 * line, so calling it without canLog() writes nothing for a disabled level. The static helpers
 * turn error codes and unprintable text into strings and do not touch a logger's state.
 */
#include "ZrLogger.h"

#include "ZrLogConfiguration.h"
#include "ZrWindowsError.h"

#include <QDebug>

#include <log4cpp/Category.hh>
#include <log4cpp/Priority.hh>

#include <charconv>
#include <cstring>

// Both pointers are borrowed. The category belongs to log4cpp, and the source path is kept without
// a copy, so it must outlive the logger, as a __FILE__ literal does.
class ZrLoggerPrivate
{
public:
    log4cpp::Category *category = nullptr;
    const char *sourceFile = nullptr;
};

namespace {

// The exported toLog4cppPriority is reached through the PLT from inside the library too; the
// level check of every call site must not pay for that.
inline int priorityOf(ZrLogger::ZrLogLevel level)
{
    switch (level) {
    case ZrLogger::Debug:
        return log4cpp::Priority::DEBUG;
    case ZrLogger::Info:
        return log4cpp::Priority::INFO;
    case ZrLogger::Warning:
        return log4cpp::Priority::WARN;
    case ZrLogger::Critical:
        return log4cpp::Priority::CRIT;
    }
    // A value outside the enumeration ends here. NOTSET is log4cpp's largest number, above DEBUG,
    // so such a level fails the check against a category set to DEBUG or stricter.
    return log4cpp::Priority::NOTSET;
}

// Category::isPriorityEnabled is this comparison behind one more call; no category class
// overrides it.
inline bool isEnabled(const log4cpp::Category &category, int priority)
{
    // In log4cpp a smaller number is more urgent: a category at INFO (600) lets CRIT (200) through
    // and stops DEBUG (700). The chained priority comes from the nearest ancestor that has one
    // when the category has none itself.
    return category.getChainedPriority() >= priority;
}

// "{function-line} message" in UTF-8, the function read as Latin-1, built in one buffer.
std::string logLine(const char *function, int line, const QString &message)
{
    const QByteArray text = message.toUtf8();
    const size_t functionLength = function ? std::strlen(function) : 0;
    // A 32-bit int needs at most 11 characters with its sign, so to_chars cannot run out of room
    // and its error code is not looked at.
    char number[16];
    char *numberEnd = std::to_chars(number, number + sizeof number, line).ptr;
    std::string result;
    // Each Latin-1 character can grow to two bytes, hence twice the function's length; the 4
    // covers the brace, the hyphen, the closing brace and the space.
    result.reserve(2 * functionLength + size_t(numberEnd - number) + size_t(text.size()) + 4);
    result += '{';
    for (size_t i = 0; i < functionLength; ++i) {
        const auto c = static_cast<unsigned char>(function[i]);
        if (c < 0x80) {
            result += char(c);
        } else {
            // Splits the character into a two-byte UTF-8 sequence: 0xFC gives 0xC0 | 3 = 0xC3 and
            // 0x80 | 0x3C = 0xBC.
            result += char(0xC0 | (c >> 6));
            result += char(0x80 | (c & 0x3F));
        }
    }
    result += '-';
    result.append(number, numberEnd);
    result += "} ";
    result.append(text.constData(), size_t(text.size()));
    return result;
}

// What QDebug makes of a QString that needs no escape: the text in double quotes.
bool needsNoEscape(const QString &message)
{
    for (const QChar c : message) {
        const ushort u = c.unicode();
        if (u == '"' || u == '\\')
            return false;
        // Plain ASCII from 0x20 to 0x7E skips the Unicode lookup. Halves of a surrogate pair do
        // not count as printable, so a message with an emoji takes the QDebug path.
        if ((u < 0x20 || u >= 0x7F) && !c.isPrint())
            return false;
    }
    return true;
}

void mirrorToQtMessageHandler(ZrLogger::ZrLogLevel level, const char *sourceFile, int line,
                              const char *function, const QString &message)
{
    QtMsgType type;
    switch (level) {
    case ZrLogger::Debug:
        type = QtDebugMsg;
        break;
    case ZrLogger::Info:
        type = QtInfoMsg;
        break;
    case ZrLogger::Warning:
        type = QtWarningMsg;
        break;
    case ZrLogger::Critical:
        type = QtCriticalMsg;
        break;
    default:
        return;
    }
    if (needsNoEscape(message)) {
        // A QDebug stream costs more than the whole log line; the handler gets the same text
        // and context through the same entry point.
        QString quoted;
        quoted.reserve(message.size() + 2);
        quoted += QLatin1Char('"');
        quoted += message;
        quoted += QLatin1Char('"');
        // "default" is the category QMessageLogger would fill in, so both paths look alike to the
        // handler.
        const QMessageLogContext context(sourceFile, line, function, "default");
        qt_message_output(type, context, quoted);
        return;
    }
    // Here QDebug does the quoting and escaping. Each stream is a temporary that hands its text to
    // the handler when its statement ends.
    QMessageLogger mirror(sourceFile, line, function);
    switch (level) {
    case ZrLogger::Debug:
        mirror.debug() << message;
        break;
    case ZrLogger::Info:
        mirror.info() << message;
        break;
    case ZrLogger::Warning:
        mirror.warning() << message;
        break;
    case ZrLogger::Critical:
        mirror.critical() << message;
        break;
    }
}

} // namespace

ZrLogger::ZrLogger(const char *module, const char *sourceFile)
    : d(std::make_unique<ZrLoggerPrivate>())
{
    // getInstance() returns the same category for the same name, so loggers with equal module and
    // file base name share one.
    d->category = &log4cpp::Category::getInstance(makeLoggerCategoryName(module, sourceFile));
    d->sourceFile = sourceFile;
}

ZrLogger::~ZrLogger() = default;

ZrLogger ZrLogger::create(const char *module, const char *sourceFile)
{
    // The class cannot be copied; this works because the returned temporary is constructed
    // directly in the caller's object.
    return ZrLogger(module, sourceFile);
}

// Module "ZrTest" and file "C:\src\Widget.cpp" give "ZrTest.Widget". The point makes the module
// the parent category, from which the file's category inherits its priority and appenders. A null
// or empty module becomes "anonymous"; a null path leaves nothing after the point.
std::string ZrLogger::makeLoggerCategoryName(const char *module, const char *sourceFile)
{
    std::string name = module && *module ? module : "anonymous";
    name += '.';
    const std::string path = sourceFile ? sourceFile : "";
    // Forward slashes count only when the path holds no backslash.
    size_t start = path.rfind('\\');
    if (start == std::string::npos)
        start = path.rfind('/');
    start = start == std::string::npos ? 0 : start + 1;
    const size_t end = path.find('.', start);
    name += path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return name;
}

int ZrLogger::toLog4cppPriority(ZrLogLevel level)
{
    return priorityOf(level);
}

bool ZrLogger::canLog(ZrLogLevel level) const
{
    // The constructor, the only one, always makes d.
    return isEnabled(*d->category, priorityOf(level));
}

void ZrLogger::log(ZrLogLevel level, const char *function, int line, const QString &message) const
{
    const int priority = priorityOf(level);
    if (!isEnabled(*d->category, priority))
        return;
    // The line goes in as a std::string, not as a printf format, so percent signs in the message
    // reach the log unchanged.
    d->category->log(priority, logLine(function, line, message));
    mirrorToQtMessageHandler(level, d->sourceFile, line, function, message);
}

QString ZrLogger::escapeNonPrintable(const QString &text)
{
    int unprintable = 0;
    for (const QChar c : text) {
        if (!c.isPrint())
            ++unprintable;
    }
    if (unprintable == 0)
        return text;

    static const QString escapeFormat = QStringLiteral("\\u%1");
    QString result;
    result.reserve(text.size() + 5 * unprintable);
    for (const QChar c : text) {
        if (c.isPrint())
            result += c;
        else
            result += escapeFormat.arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return result;
}

QString ZrLogger::formatError(unsigned int code)
{
    const char *message = ZrWindowsError::message(code);
    // A message with inserts cannot be formatted without arguments.
    if (!message || std::strstr(message, "%1"))
        return QStringLiteral("ErrorNr: %1").arg(code);
    QString text = QString::fromLatin1(message);
    // Keeps the text on one log line; a carriage return with a line feed becomes two spaces.
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString ZrLogger::formatSysError(int errnum)
{
    char buffer[256];
    // GNU strerror_r: returns the text, in the buffer or static, and never fails.
    const char *text = strerror_r(errnum, buffer, sizeof buffer);
    if (!text)
        return QStringLiteral("SysErrorNr: %1").arg(errnum);
    return QString::fromLocal8Bit(text);
}

void ZrLogger::initialize(const QString &directory)
{
    ZrLogConfiguration::configureFromDirectory(directory);
}
