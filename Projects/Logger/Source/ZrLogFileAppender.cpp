/*
 * Stands in for a log4cpp file appender that does not exist until an event gets through the
 * program filter. _append() checks the filter, has open() build the appender once and passes the
 * event on. Until then setLayout() keeps the layout here, while reopen() and close() have nothing
 * to act on.
 */
#include "ZrLogFileAppender.h"

#include "ZrLogConfiguration.h"

#include <log4cpp/DailyRollingFileAppender.hh>
#include <log4cpp/FileAppender.hh>
#include <log4cpp/RollingFileAppender.hh>

ZrLogFileAppender::ZrLogFileAppender(const std::string &name, Settings settings)
    : AppenderSkeleton(name)
    , m_settings(std::move(settings))
{
}

ZrLogFileAppender::~ZrLogFileAppender() = default;

void ZrLogFileAppender::deleteFileAppender()
{
    delete m_file;
    m_file = nullptr;
}

void ZrLogFileAppender::setLayout(log4cpp::Layout *layout)
{
    // The layout has one owner at a time: this object before the file is open, the inner appender
    // afterwards.
    if (m_file)
        m_file->setLayout(layout);
    else
        m_layout.reset(layout);
}

bool ZrLogFileAppender::reopen()
{
    return m_file ? m_file->reopen() : true;
}

void ZrLogFileAppender::close()
{
    if (m_file)
        m_file->close();
}

void ZrLogFileAppender::_append(const log4cpp::LoggingEvent &event)
{
    if (m_settings.programFilter
        && !ZrLogConfiguration::matchesProgramFilter(*m_settings.programFilter,
                                                     ZrLogConfiguration::programName())) {
        return;
    }
    // Concurrent first events wait here until one thread has finished open(). An exception would
    // leave the flag unset, and the next event would try again.
    std::call_once(m_opened, [this] { open(); });
    if (m_file)
        m_file->doAppend(event);
}

void ZrLogFileAppender::open()
{
    // log4cpp's appenders register by name; the inner one gets a name of its own.
    const std::string name = getName() + "#file";
    const std::string &file = m_settings.fileName;
    switch (m_settings.kind) {
    case Kind::File:
        m_file = new log4cpp::FileAppender(name, file, m_settings.append, 0644);
        break;
    case Kind::RollingFile:
        m_file = new log4cpp::RollingFileAppender(
            name, file, m_settings.maxFileSize, m_settings.maxBackupIndex, m_settings.append, 0644);
        break;
    case Kind::DailyRollingFile:
        m_file = new log4cpp::DailyRollingFileAppender(
            name, file, m_settings.maxDaysKeep, m_settings.append, 0644);
        break;
    }
    if (m_layout)
        m_file->setLayout(m_layout.release());
}
