/*
 * Pins down the texts and numbers ZrLogger gives for category names, priorities, escapes and error
 * messages, mostly as tables of input and expected output. The last test follows one log call
 * along both its ways out: a line in a log4cpp queue, and a message to Qt's handler that must
 * equal the one from a direct QDebug stream. For that it swaps the process-wide Qt handler for
 * recordMirrored, which collects into g_mirrored, and puts the former handler back at the end.
 */
#include "ZrLogger.h"

#include <gtest/gtest.h>

#include <QDebug>

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/StringQueueAppender.hh>

#include <cerrno>
#include <vector>

namespace {

struct MirroredMessage
{
    QtMsgType type;
    QString text;
    std::string file;
    int line;
    std::string function;
    std::string category;

    bool operator==(const MirroredMessage &o) const
    {
        return type == o.type && text == o.text && file == o.file && line == o.line
            && function == o.function && category == o.category;
    }
};
// Emptied before each compared pair, so index 0 holds the logger's delivery and index 1 that of
// the direct stream.
std::vector<MirroredMessage> g_mirrored;

void recordMirrored(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    // A std::string must not be built from a null pointer; the marker text also keeps a null field
    // apart from an empty one.
    auto str = [](const char *s) { return s ? std::string(s) : std::string("(null)"); };
    g_mirrored.push_back(
        {type, text, str(context.file), context.line, str(context.function), str(context.category)});
}

} // namespace

TEST(ZrLogger, CategoryNameIsModulePointAndFileBaseName)
{
    // The rows fix two rules. With a backslash in the path, the last backslash is the separator
    // and later slashes stay in the name; otherwise the last slash counts. The base name ends at
    // its first point, so Name.With.Points.cpp gives Name.
    struct Case
    {
        const char *module;
        const char *file;
        std::string expected;
    } cases[] = {
        {"ZrOS", "C:\\work\\OS\\Source\\ZrLockfile.cpp", "ZrOS.ZrLockfile"},
        {"", "X:\\a\\b\\Widget.cpp", "anonymous.Widget"},
        {nullptr, "X:\\a\\b\\Widget.cpp", "anonymous.Widget"},
        {"M", "X:\\a\\b\\Name.With.Points.cpp", "M.Name"},
        {"M", "X:\\a\\b\\NoPoint", "M.NoPoint"},
        {"M", "X:\\a\\b\\", "M."},
        {"M", "C:\\work/src/Thing.cpp", "M.work/src/Thing"},
        {"M", "/home/dev/src/Thing.cpp", "M.Thing"},
        {"M", "Plain.cpp", "M.Plain"},
        {"M", "", "M."},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrLogger::makeLoggerCategoryName(c.module, c.file), c.expected) << c.file;
}

TEST(ZrLogger, LevelsMapToLog4cppPriorities)
{
    EXPECT_EQ(ZrLogger::toLog4cppPriority(ZrLogger::Debug), 700);
    EXPECT_EQ(ZrLogger::toLog4cppPriority(ZrLogger::Info), 600);
    EXPECT_EQ(ZrLogger::toLog4cppPriority(ZrLogger::Warning), 400);
    EXPECT_EQ(ZrLogger::toLog4cppPriority(ZrLogger::Critical), 200);
    // A value outside the four levels must still give a priority, here log4cpp's NOTSET.
    EXPECT_EQ(ZrLogger::toLog4cppPriority(static_cast<ZrLogger::ZrLogLevel>(7)), 800);
}

TEST(ZrLogger, EscapeNonPrintable)
{
    struct Case
    {
        QString text;
        QString expected;
    } cases[] = {
        {QStringLiteral("a\tb"), QStringLiteral("a\\u0009b")},
        {QStringLiteral("line\n"), QStringLiteral("line\\u000a")},
        {QString(), QString()},
        {QStringLiteral("Grüße, ÄÖÜ ß €"), QStringLiteral("Grüße, ÄÖÜ ß €")},
        {QString(QChar(0x1f)) + QChar(0xe000), QStringLiteral("\\u001f\\ue000")},
        // Each half of a surrogate pair is escaped by itself.
        {QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("\\ud83d\\ude00")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrLogger::escapeNonPrintable(c.text), c.expected) << c.text.toStdString();
}

TEST(ZrLogger, FormatErrorTurnsLineEndsIntoBlanksAndFallsBackToTheNumber)
{
    // The system text ends in carriage return and line feed; each becomes one blank, hence the two
    // at the end.
    EXPECT_EQ(ZrLogger::formatError(2), QStringLiteral("The system cannot find the file specified.  "));
    EXPECT_EQ(ZrLogger::formatError(5), QStringLiteral("Access is denied.  "));
    EXPECT_EQ(ZrLogger::formatError(123456), QStringLiteral("ErrorNr: 123456"));
    // The largest 32-bit code shows that the number is printed unsigned, not as -1.
    EXPECT_EQ(ZrLogger::formatError(4294967295u), QStringLiteral("ErrorNr: 4294967295"));
}

TEST(ZrLogger, FormatSysErrorGivesTheRuntimeText)
{
    EXPECT_EQ(ZrLogger::formatSysError(ENOENT), QStringLiteral("No such file or directory"));
    EXPECT_EQ(ZrLogger::formatSysError(EACCES), QStringLiteral("Permission denied"));
    // The wording for an unknown number is up to the runtime, so the test asks only for some text.
    EXPECT_FALSE(ZrLogger::formatSysError(99999).isEmpty());
}

TEST(ZrLogger, WritesOneLineAndMirrorsWhatQDebugWouldDeliver)
{
    // Plain text reaches Qt's handler without a QDebug stream; text that needs escapes goes
    // through one. Either way the handler must see what streaming into QDebug gives.
    log4cpp::Category &category = log4cpp::Category::getInstance("ZrTest.Mirror");
    // Raw pointers hand over ownership: the appender deletes its layout, and the category deletes
    // the appender in removeAllAppenders, so the appender must not be used after that call.
    auto *appender = new log4cpp::StringQueueAppender("mirror");
    auto *layout = new log4cpp::PatternLayout();
    // Message only, without a line end, so that queue entries compare exactly.
    layout->setConversionPattern("%m");
    appender->setLayout(layout);
    category.removeAllAppenders();
    category.addAppender(appender);
    category.setAdditivity(false);
    category.setPriority(log4cpp::Priority::DEBUG);
    // Module and file base name give "ZrTest.Mirror", the category prepared above; another name
    // here would leave the queue empty.
    const ZrLogger logger("ZrTest", "/src/Mirror.cpp");
    const QtMessageHandler previous = qInstallMessageHandler(recordMirrored);

    const QString messages[] = {
        QStringLiteral("x"),
        QString(),
        QStringLiteral("Opened database, Path: /var/lib/data.fdb"),
        QStringLiteral("kept %1 and %3 Grüße €"),
        QStringLiteral("quote \" inside"),
        QStringLiteral("back\\slash"),
        QStringLiteral("tab\tand\nline"),
        QStringLiteral("hex escape then digit ") + QChar(1) + QStringLiteral("1"),
        QString(QChar(0x7f)),
        QString(QChar(0xa0)) + QChar(0xad), // no-break space, soft hyphen
        QString::fromUtf8("smile \xF0\x9F\x98\x80"),
        QString(QChar(0xd83d)) + QStringLiteral("lone"),
    };
    const ZrLogger::ZrLogLevel levels[] = {ZrLogger::Debug, ZrLogger::Info, ZrLogger::Warning,
                                           ZrLogger::Critical};
    for (const ZrLogger::ZrLogLevel level : levels) {
        for (const QString &message : messages) {
            SCOPED_TRACE(message.toStdString() + " level " + std::to_string(level));
            g_mirrored.clear();
            logger.log(level, "A::b", 12, message);
            // Same file, line and function as the logger's call. Each temporary stream below
            // delivers its message when it is destroyed at the end of its statement, so both
            // entries exist before the checks.
            QMessageLogger mirror("/src/Mirror.cpp", 12, "A::b");
            switch (level) {
            case ZrLogger::Debug:
                mirror.debug() << message;
                break;
            case ZrLogger::Info:
                mirror.info() << message;
                break;
            case ZrLogger::Warning:
                mirror.warning() << message;
                break;
            case ZrLogger::Critical:
                mirror.critical() << message;
                break;
            }
            // ASSERT rather than EXPECT, because the next check indexes both entries.
            ASSERT_EQ(g_mirrored.size(), 2u);
            EXPECT_EQ(g_mirrored[0], g_mirrored[1]) << g_mirrored[0].text.toStdString()
                                                         << " vs " << g_mirrored[1].text.toStdString();
            ASSERT_FALSE(appender->getQueue().empty());
            // The log4cpp line carries the text unescaped, unlike the mirrored one: "x" gives
            // "{A::b-12} x".
            EXPECT_EQ(appender->getQueue().back(), "{A::b-12} " + message.toStdString());
        }
    }

    // The function name is Latin-1; the line goes out as UTF-8, the number signed.
    logger.log(ZrLogger::Info, "\xC4::b", -3, QStringLiteral("ü %1"));
    // Byte C4 is Ä in Latin-1 and becomes C3 84. The first hyphen of "--3" is the separator, the
    // second the sign, and "%1" in the message stays as it is.
    EXPECT_EQ(appender->getQueue().back(), "{\xC3\x84::b--3} \xC3\xBC %1");

    qInstallMessageHandler(previous);
    category.removeAllAppenders();
}
