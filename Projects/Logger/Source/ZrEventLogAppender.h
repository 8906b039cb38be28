#pragma once

#include <log4cpp/LayoutAppender.hh>

#include <string>

// Appender of the configuration type "NTEventLogAppender": reports each event, formatted by
// its layout, to the platform's event log under a source name.
class ZrEventLogAppender : public log4cpp::LayoutAppender
{
public:
    ZrEventLogAppender(const std::string &name, const std::string &source);

    const std::string &source() const { return m_source; }

    void close() override {}

protected:
    void _append(const log4cpp::LoggingEvent &event) override;

private:
    const std::string m_source;
};
