/*
 * Sends four events through two configured event-log appenders and reads them back from the store
 * by source name. One appender has a fixed source and takes everything, the other has the
 * placeholder source and a threshold.
 */
#include "ZrLogger.h"

#include "ZrEventLogStore.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// A failed assertion ends this helper, not the calling test. The file is closed on return, so the
// configuration is on disk before initialize() reads it.
void writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

} // namespace

TEST(ZrEventLogAppender, ConfiguredAppenderReportsFormattedEventsWithTheirType)
{
    QTemporaryDir dir;
    // Set before initialize() and kept until the test ends, so that writing and reading the events
    // see the same root.
    const ZrTest::ScopedEnvironment root("ZR_PLATFORM_ROOT", QFile::encodeName(dir.filePath(QStringLiteral("state"))));
    writeFile(dir.filePath(QStringLiteral("log.properties")),
              "log4cpp.rootCategory=DEBUG, events, program\n"
              "log4cpp.appender.events=NTEventLogAppender\n"
              "log4cpp.appender.events.source=Corvella Test\n"
              "log4cpp.appender.events.layout=PatternLayout\n"
              "log4cpp.appender.events.layout.ConversionPattern=%p %m\n"
              "log4cpp.appender.program=NTEventLogAppender\n"
              "log4cpp.appender.program.source=%corvella%\n"
              "log4cpp.appender.program.threshold=WARN\n"
              "log4cpp.appender.program.layout=PatternLayout\n"
              "log4cpp.appender.program.layout.ConversionPattern=%m\n");
    ZrLogger::initialize(dir.path());

    const ZrLogger logger("ZrTest", __FILE__);
    struct Case
    {
        ZrLogger::ZrLogLevel level;
        uint16_t type;
        // The full expected record: priority, then the line log() builds. The message to log is
        // cut out of it.
        QString text;
    } cases[] = {
        {ZrLogger::Critical, ZrEventLogStore::Error, QStringLiteral("CRIT {A::f-1} broken ü")},
        {ZrLogger::Warning, ZrEventLogStore::Warning, QStringLiteral("WARN {A::f-2} careful")},
        {ZrLogger::Info, ZrEventLogStore::Information, QStringLiteral("INFO {A::f-3} fine")},
        {ZrLogger::Debug, ZrEventLogStore::Information, QStringLiteral("DEBUG {A::f-4} detail")},
    };
    int line = 0;
    // Skips past "} ", so the first case logs just "broken ü"; the counter supplies the 1 to 4
    // seen in the expected texts.
    for (const Case &c : cases)
        logger.log(c.level, "A::f", ++line, c.text.mid(c.text.indexOf(QLatin1Char('}')) + 2));

    const QList<ZrEventLogRecord> events = ZrEventLogStore::readEvents(QStringLiteral("Corvella Test"));
    ASSERT_EQ(events.size(), int(std::size(cases)));
    for (int i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].type, cases[i].type) << i;
        EXPECT_EQ(events[i].strings, QStringList{cases[i].text}) << i;
    }
    // The placeholder source is the program's name; the threshold keeps the minor events out.
    const QList<ZrEventLogRecord> program = ZrEventLogStore::readEvents(QStringLiteral("ZrLoggerTests"));
    ASSERT_EQ(program.size(), 2);
    // CRIT and WARN pass the threshold, so index 1 is the warning. Its pattern is %m alone, hence
    // no priority in front.
    EXPECT_EQ(program[1].strings, QStringList{QStringLiteral("{A::f-2} careful")});

    // Leave no appender behind that writes into the removed folder.
    writeFile(dir.filePath(QStringLiteral("log.properties")), "log4cpp.rootCategory=DEBUG\n");
    ZrLogger::initialize(dir.path());
}
