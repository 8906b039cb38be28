#include "ZrEventLogAppender.h"

#include "ZrEventLogStore.h"

#include <log4cpp/Priority.hh>

#include <QString>

ZrEventLogAppender::ZrEventLogAppender(const std::string &name, const std::string &source)
    : LayoutAppender(name)
    , m_source(source)
{
}

namespace {

// Error for ERROR and worse, warning for WARN, information for the rest.
uint16_t eventType(int priority)
{
    if (priority <= log4cpp::Priority::ERROR)
        return ZrEventLogStore::Error;
    if (priority <= log4cpp::Priority::WARN)
        return ZrEventLogStore::Warning;
    return ZrEventLogStore::Information;
}

} // namespace

void ZrEventLogAppender::_append(const log4cpp::LoggingEvent &event)
{
    // A failure cannot be logged from inside the logger; the event is lost then, as with
    // an event log that refuses it.
    const ZrEventLogStore::Handle source = ZrEventLogStore::registerEventSource(QString::fromStdString(m_source));
    if (!source)
        return;
    ZrEventLogStore::reportEvent(source, eventType(event.priority), 0, 0,
                                 {QString::fromStdString(_getLayout().format(event))}, QByteArray());
    ZrEventLogStore::deregisterEventSource(source);
}
