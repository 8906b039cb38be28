#include "ZrLogger.h"

#include "ZrLogConfiguration.h"
#include "ZrWindowsError.h"

#include <QDebug>

#include <log4cpp/Category.hh>
#include <log4cpp/Priority.hh>

#include <cstring>

class ZrLoggerPrivate
{
public:
    log4cpp::Category *category = nullptr;
    const char *sourceFile = nullptr;
};

ZrLogger::ZrLogger(const char *module, const char *sourceFile)
    : d(std::make_unique<ZrLoggerPrivate>())
{
    d->category = &log4cpp::Category::getInstance(makeLoggerCategoryName(module, sourceFile));
    d->sourceFile = sourceFile;
}

ZrLogger::~ZrLogger() = default;

ZrLogger ZrLogger::create(const char *module, const char *sourceFile)
{
    return ZrLogger(module, sourceFile);
}

std::string ZrLogger::makeLoggerCategoryName(const char *module, const char *sourceFile)
{
    std::string name = module && *module ? module : "anonymous";
    name += '.';
    const std::string path = sourceFile ? sourceFile : "";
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
    switch (level) {
    case Debug:
        return log4cpp::Priority::DEBUG;
    case Info:
        return log4cpp::Priority::INFO;
    case Warning:
        return log4cpp::Priority::WARN;
    case Critical:
        return log4cpp::Priority::CRIT;
    }
    return log4cpp::Priority::NOTSET;
}

bool ZrLogger::canLog(ZrLogLevel level) const
{
    return d && d->category->isPriorityEnabled(toLog4cppPriority(level));
}

void ZrLogger::log(ZrLogLevel level, const char *function, int line, const QString &message) const
{
    if (!d)
        return;
    const int priority = toLog4cppPriority(level);
    if (!d->category->isPriorityEnabled(priority))
        return;

    const QString text = QStringLiteral("{%1-%2} %3")
                             .arg(QString::fromLatin1(function), QString::number(line), message);
    d->category->log(priority, text.toStdString());

    QMessageLogger mirror(d->sourceFile, line, function);
    switch (level) {
    case Debug:
        mirror.debug() << message;
        break;
    case Info:
        mirror.info() << message;
        break;
    case Warning:
        mirror.warning() << message;
        break;
    case Critical:
        mirror.critical() << message;
        break;
    }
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
