/*
 * Drives the configuration through real files: tests write "log.properties" into a temporary
 * folder, initialize log4cpp from it, log, and then compare the files and the messages that
 * reached Qt. The fixture swaps in a recording message handler for the length of a test. The last
 * two tests need no fixture, as they call the name and filter functions directly. Expected names
 * contain "ZrLoggerTests", so the test executable must keep that name.
 */
#include "ZrLogConfiguration.h"
#include "ZrLogger.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <log4cpp/Configurator.hh>

#include <unistd.h>

namespace {

// Holds copies, since the pointers in Qt's message context need not outlive the handler's call.
struct QtMessage
{
    QtMsgType type;
    QString text;
    QString function;
    int line;
};
std::vector<QtMessage> g_qtMessages;

void recordQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    g_qtMessages.push_back({type, text, QString::fromLatin1(context.function), context.line});
}

// A file that cannot be opened reads as empty, so a missing log shows up as a failed comparison of
// contents.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeLogFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// The configuration the installer ships, with lines ended by carriage return and line feed.
const QByteArray kShippedConfiguration =
    "log4cpp.rootCategory=INFO, fileAppender\r\n"
    "\r\n"
    "log4cpp.appender.fileAppender=FileAppender\r\n"
    "log4cpp.appender.fileAppender.fileName=%corvella%.log\r\n"
    "log4cpp.appender.fileAppender.threshold=INFO\r\n"
    "log4cpp.appender.fileAppender.layout=PatternLayout\r\n"
    "log4cpp.appender.fileAppender.layout.ConversionPattern=%d [%p] %m%n \r\n"
    "\r\n"
    "\r\n";

// Gives each test a folder of its own and an empty message list. log4cpp's configuration is global
// and is not reset here, so a test has to initialize what it relies on.
class ZrLogConfigurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        g_qtMessages.clear();
        // The handler it replaces is kept, and TearDown() puts it back so that later tests do not
        // go on recording.
        m_previousHandler = qInstallMessageHandler(recordQtMessage);
    }
    void TearDown() override { qInstallMessageHandler(m_previousHandler); }

    QString expectedLogFile(const QString &extension = QStringLiteral(".log")) const
    {
        // The first arg() fills the date and the program name together; the next two fill the
        // process number and the extension. Process 4711 gives "<date> ZrLoggerTests-4711.log".
        return m_dir.filePath(QStringLiteral("%1 %2-%3%4")
                                  .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")),
                                       QStringLiteral("ZrLoggerTests"))
                                  .arg(::getpid())
                                  .arg(extension));
    }

    QTemporaryDir m_dir;
    QtMessageHandler m_previousHandler = nullptr;
};

} // namespace

// Follows events of each level from the logger to the file and to Qt, with the carriage returns of
// the shipped configuration left in.
TEST_F(ZrLogConfigurationTest, ShippedConfigurationWritesCriticalAndDropsDebug)
{
    writeLogFile(m_dir.filePath("log.properties"), kShippedConfiguration);
    ZrLogger::initialize(m_dir.path());

    const ZrLogger logger = ZrLogger::create("ZrTest", "C:\\src\\Widget.cpp");
    // The category "ZrTest.Widget" has no priority of its own and takes INFO from the root.
    EXPECT_FALSE(logger.canLog(ZrLogger::Debug));
    EXPECT_TRUE(logger.canLog(ZrLogger::Info));
    logger.log(ZrLogger::Debug, "A::b", 11, QStringLiteral("hidden"));
    EXPECT_FALSE(QFile::exists(expectedLogFile())) << "a dropped event must not open the file";
    EXPECT_TRUE(g_qtMessages.empty());

    logger.log(ZrLogger::Critical, "A::b", 12, QStringLiteral("x"));
    // log() does no formatting, so the %1 and %3 must come out as they stand.
    logger.log(ZrLogger::Warning, "A::c", 13, QStringLiteral("kept %1 and %3 ü"));
    // The first argument is itself "%2". Both are filled in one pass, so it is not replaced again
    // and the result is "%2 and 7".
    logFormatted(logger, ZrLogger::Info, "A::d", 14, QStringLiteral("%1 and %2"), "%2", 7);
    const QString path = QStringLiteral("/opt/x");
    // The macro logs the __LINE__ of its call, which is the line after this one; nothing may be
    // put between the two.
    const int exprLine = __LINE__ + 1;
    ZR_LOG_EXPR(logger, ZrLogger::Info, "A::e", path);

    const QList<QByteArray> lines = readFile(expectedLogFile()).split('\n');
    // Four lines, each ended by a line feed, split into five parts with an empty last one. That
    // also shows that the blank and carriage return after %n in the configured pattern do not
    // reach the file.
    ASSERT_EQ(lines.size(), 5) << readFile(expectedLogFile()).toStdString();
    const QRegularExpression dateTime(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} )"));
    EXPECT_TRUE(dateTime.match(QString::fromUtf8(lines[0])).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" [CRIT] {A::b-12} x"));
    EXPECT_TRUE(lines[1].endsWith(" [WARN] {A::c-13} kept %1 and %3 \xC3\xBC"));
    EXPECT_TRUE(lines[2].endsWith(" [INFO] {A::d-14} %2 and 7"));
    EXPECT_TRUE(lines[3].endsWith(" [INFO] {A::e-" + QByteArray::number(exprLine) + "} path=\"/opt/x\""))
        << lines[3].toStdString();
    EXPECT_TRUE(lines[4].isEmpty());

    // One message for each line written; the dropped debug event must not reach Qt either.
    ASSERT_EQ(g_qtMessages.size(), 4u);
    EXPECT_EQ(g_qtMessages[0].type, QtCriticalMsg);
    EXPECT_EQ(g_qtMessages[0].text, QStringLiteral("\"x\""));
    EXPECT_EQ(g_qtMessages[0].function, QStringLiteral("A::b"));
    EXPECT_EQ(g_qtMessages[0].line, 12);
    EXPECT_EQ(g_qtMessages[1].type, QtWarningMsg);
    EXPECT_EQ(g_qtMessages[2].type, QtInfoMsg);
}

// Three appenders receive the same event. The filter "*loggertest*" fits ZrLoggerTests because
// case is ignored, "Update" does not fit, and the third appender has no filter.
TEST_F(ZrLogConfigurationTest, FilteredAppenderOfAnotherProgramCreatesNoFile)
{
    writeLogFile(m_dir.filePath("log.properties"),
              "log4cpp.rootCategory=DEBUG, mine, other, wildcard\n"
              "log4cpp.appender.mine=FileAppender\n"
              "log4cpp.appender.mine.fileName=mine.log\n"
              "log4cpp.appender.mine.process=*loggertest*\n"
              "log4cpp.appender.mine.layout=PatternLayout\n"
              "log4cpp.appender.mine.layout.ConversionPattern=%p %m%n\n"
              "log4cpp.appender.other=FileAppender\n"
              "log4cpp.appender.other.fileName=other.log\n"
              "log4cpp.appender.other.process=Update\n"
              "log4cpp.appender.other.layout=PatternLayout\n"
              "log4cpp.appender.wildcard=FileAppender\n"
              "log4cpp.appender.wildcard.fileName=logs/%corvella%.log\n"
              "log4cpp.appender.wildcard.layout=PatternLayout\n");
    // Opening a log file does not create its folder, so "logs" has to exist before the first
    // event.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("logs"));
    ZrLogger::initialize(m_dir.path());

    const ZrLogger logger("ZrTest", __FILE__);
    logger.log(ZrLogger::Debug, "A::b", 1, QStringLiteral("debug"));

    EXPECT_EQ(readFile(m_dir.filePath("mine.log")), "DEBUG {A::b-1} debug\n");
    EXPECT_FALSE(QFile::exists(m_dir.filePath("other.log")));
    // A folder in front of the placeholder keeps the name as it stands.
    EXPECT_TRUE(QFile::exists(m_dir.filePath("logs/%corvella%.log")));
}

// Covers a folder without "log.properties" and an empty folder name; neither may throw or leave a
// file behind.
TEST_F(ZrLogConfigurationTest, MissingConfigurationChangesNothing)
{
    EXPECT_NO_THROW(ZrLogger::initialize(m_dir.path()));
    EXPECT_NO_THROW(ZrLogger::initialize(QString()));
    EXPECT_TRUE(QDir(m_dir.path()).isEmpty());
}

TEST_F(ZrLogConfigurationTest, RejectedConfigurationThrowsAndKeepsTheWorkingDirectory)
{
    const QString before = QDir::currentPath();
    // In order: an unknown appender type, an appender that is named but not defined, an unknown
    // priority, and a file appender without a layout.
    const QByteArray bad[] = {
        "log4cpp.rootCategory=INFO, a\nlog4cpp.appender.a=NoSuchAppender\n",
        "log4cpp.rootCategory=INFO, missing\n",
        "log4cpp.rootCategory=LOUD\n",
        "log4cpp.rootCategory=INFO, a\nlog4cpp.appender.a=FileAppender\nlog4cpp.appender.a.fileName=a.log\n",
    };
    for (const QByteArray &text : bad) {
        writeLogFile(m_dir.filePath("log.properties"), text);
        EXPECT_THROW(ZrLogger::initialize(m_dir.path()), log4cpp::ConfigureFailure) << text.toStdString();
        // Relative log names resolve against the configuration's folder, and the process's own
        // directory must be the same even after a throw.
        EXPECT_EQ(QDir::currentPath(), before);
    }
}

// The placeholder is expanded when it is the whole name or is followed by a single extension.
// Other case, a folder in front or a second extension leaves it as it stands. Relative names are
// still made absolute and cleaned of "..", while absolute ones stay unchanged.
TEST_F(ZrLogConfigurationTest, LogFileNamePlaceholder)
{
    struct Case
    {
        std::string configured;
        QString expected;
    } cases[] = {
        {"%corvella%.log", expectedLogFile()},
        {"%corvella%", expectedLogFile(QString())},
        {"%CORVELLA%.log", m_dir.filePath("%CORVELLA%.log")},
        {"logs/%corvella%.log", m_dir.filePath("logs/%corvella%.log")},
        {"%corvella%.tar.log", m_dir.filePath("%corvella%.tar.log")},
        {"../up/file.log", QDir::cleanPath(m_dir.path() + "/../up/file.log")},
        {"/var/log/abs.log", QStringLiteral("/var/log/abs.log")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ZrLogConfiguration::expandLogFileNamePlaceholder(c.configured, m_dir.path()),
                  c.expected.toStdString());
    }
}

// A star stands for any run of characters, the empty one included, and case does not matter.
// Without a star the whole name must match, so "update" takes "Update" but not "Updater". An empty
// pattern lets every program through, whereas "x" does not match an empty name.
TEST(ZrLogConfiguration, ProgramFilter)
{
    struct Case
    {
        std::string pattern;
        std::string program;
        bool matches;
    } cases[] = {
        {"*SETUP*", "setup", true},    {"*SETUP*", "mysetup2", true}, {"*SETUP*", "Setup", true},
        {"*SETUP*", "Update", false},  {"UPD*", "Update", true},      {"UPD*", "MyUpdate", false},
        {"*date", "Update", true},     {"*date", "Updater", false},   {"update", "Update", true},
        {"update", "Updater", false},  {"", "anything", true},        {"*", "anything", true},
        {"**", "", true},              {"*", "", true},               {"x", "", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrLogConfiguration::matchesProgramFilter(c.pattern, c.program), c.matches)
            << c.pattern << " / " << c.program;
}

// Both kinds of slash end a folder, whatever the platform, and the cut comes at the first point of
// the file name: "Setup.Update.exe" gives "Setup". An event source other than the placeholder
// passes through unchanged.
TEST(ZrLogConfiguration, ProgramNameIsTheExecutableCutBeforeItsFirstPoint)
{
    EXPECT_EQ(ZrLogConfiguration::programName(), "ZrLoggerTests");
    EXPECT_EQ(ZrLogConfiguration::programNameFromPath("C:\\Program Files\\Setup.Update.exe"), "Setup");
    EXPECT_EQ(ZrLogConfiguration::programNameFromPath("/opt/corvella/Update"), "Update");
    EXPECT_EQ(ZrLogConfiguration::programNameFromPath("Update.exe"), "Update");
    EXPECT_EQ(ZrLogConfiguration::expandEventLogSource("%corvella%"), "ZrLoggerTests");
    EXPECT_EQ(ZrLogConfiguration::expandEventLogSource("Corvella"), "Corvella");
}
