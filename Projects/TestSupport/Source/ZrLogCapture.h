#pragma once

#include "ZrLogger.h"

#include <QString>
#include <QStringList>

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/Priority.hh>
#include <log4cpp/StringQueueAppender.hh>

namespace ZrTest {

// Collects the messages that the logger of one source file writes while it lives, at every
// level from debug on. Header only: the test programs that use it link log4cpp.
class LogCapture
{
public:
    LogCapture(const char *module, const char *sourceFile)
        : m_category(log4cpp::Category::getInstance(ZrLogger::makeLoggerCategoryName(module, sourceFile)))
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

    // The index of the first line from `from` on that contains the text; -1 when there is none.
    int find(const QString &text, int from = 0)
    {
        const QStringList all = lines();
        for (int i = qMax(from, 0); i < all.size(); ++i) {
            if (all.at(i).contains(text))
                return i;
        }
        return -1;
    }

private:
    log4cpp::Category &m_category;
    log4cpp::Priority::Value m_priority;
    log4cpp::StringQueueAppender *m_appender = new log4cpp::StringQueueAppender("capture");
    QStringList m_lines;
};

} // namespace ZrTest
