/*
 * Sends each event in one pass: a source handle is obtained for the stored name, message and data
 * are converted to Qt types, the event is reported and the handle is given back. The QString
 * overload converts its arguments and goes through the wide-string one, so both behave alike.
 */
#include "ZrWinEventLog.h"

#include "ZrEventLogStore.h"

ZrWinEventLog::ZrWinEventLog(const std::wstring &sourceName)
    : m_sourceName(sourceName)
{
}

ZrWinEventLog::ZrWinEventLog(const QString &sourceName)
    : m_sourceName(sourceName.toStdWString())
{
}

ZrWinEventLog::ZrWinEventLog(const ZrWinEventLog &other) = default;
ZrWinEventLog::ZrWinEventLog(ZrWinEventLog &&other) noexcept = default;
ZrWinEventLog &ZrWinEventLog::operator=(const ZrWinEventLog &other) = default;
ZrWinEventLog &ZrWinEventLog::operator=(ZrWinEventLog &&other) noexcept = default;
ZrWinEventLog::~ZrWinEventLog() = default;

bool ZrWinEventLog::logEvent(ZrEventLogLevel level, uint32_t eventId, const std::wstring &message,
                             unsigned int dataSize, const void *data)
{
    const ZrEventLogStore::Handle source = ZrEventLogStore::registerEventSource(QString::fromStdWString(m_sourceName));
    // Without a handle there is nothing to report to and nothing to deregister.
    if (!source)
        return false;
    QStringList strings;
    if (!message.empty())
        strings.append(QString::fromStdWString(message));
    QByteArray bytes;
    if (data && dataSize != 0)
        bytes = QByteArray(static_cast<const char *>(data), int(dataSize));
    // The result is kept until the source is deregistered, so a failed report releases the handle
    // too.
    const bool reported = ZrEventLogStore::reportEvent(source, level, m_category, eventId, strings, bytes);
    ZrEventLogStore::deregisterEventSource(source);
    return reported;
}

bool ZrWinEventLog::logEvent(ZrEventLogLevel level, uint32_t eventId, const QString &message, const QByteArray &data)
{
    // constData() is not null even for an empty array, so it is the size of 0 that keeps empty
    // data out.
    return logEvent(level, eventId, message.toStdWString(), static_cast<unsigned int>(data.size()), data.constData());
}
