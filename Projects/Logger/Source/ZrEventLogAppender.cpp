#include "ZrEventLogAppender.h"

ZrEventLogAppender::ZrEventLogAppender(const std::string &name, const std::string &source)
    : LayoutAppender(name)
    , m_source(source)
{
}

void ZrEventLogAppender::_append(const log4cpp::LoggingEvent &)
{
    // The platform layer has no event log yet: events are dropped.
}
