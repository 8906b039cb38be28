#pragma once

#include "../FileFormats/ZrFileFormatsTestSupport.h"
#include "ZrLogger.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/Priority.hh>
#include <log4cpp/StringQueueAppender.hh>

namespace ZrProcessTest {

using ZrFileFormatsTest::readFile;
using ZrFileFormatsTest::writeFile;

// Collects the messages that the logger of one source file writes while it lives, at every
// level from debug on.
class LogCapture
{
public:
    explicit LogCapture(const char *sourceFile)
        : m_category(log4cpp::Category::getInstance(ZrLogger::makeLoggerCategoryName("CorvellaInstaller", sourceFile)))
        , m_priority(m_category.getPriority())
    {
        auto *layout = new log4cpp::PatternLayout;
        layout->setConversionPattern("%m");
        m_appender->setLayout(layout);
        m_category.addAppender(m_appender);
        m_category.setPriority(log4cpp::Priority::DEBUG);
    }
    ~LogCapture()
    {
        m_category.setPriority(m_priority);
        m_category.removeAppender(m_appender);
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // The messages so far, each without its "{label-line} " prefix.
    QStringList lines()
    {
        auto &queue = m_appender->getQueue();
        for (; !queue.empty(); queue.pop()) {
            const QString text = QString::fromStdString(queue.front());
            m_lines.append(text.mid(text.indexOf(QLatin1String("} ")) + 2));
        }
        return m_lines;
    }

private:
    log4cpp::Category &m_category;
    log4cpp::Priority::Value m_priority;
    log4cpp::StringQueueAppender *m_appender = new log4cpp::StringQueueAppender("capture");
    QStringList m_lines;
};

} // namespace ZrProcessTest
