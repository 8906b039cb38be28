#include "ZrLogger.h"

#include <gtest/gtest.h>

#include <cerrno>

TEST(ZrLogger, CategoryNameIsModulePointAndFileBaseName)
{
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
    EXPECT_EQ(ZrLogger::formatError(2), QStringLiteral("The system cannot find the file specified.  "));
    EXPECT_EQ(ZrLogger::formatError(5), QStringLiteral("Access is denied.  "));
    EXPECT_EQ(ZrLogger::formatError(123456), QStringLiteral("ErrorNr: 123456"));
    EXPECT_EQ(ZrLogger::formatError(4294967295u), QStringLiteral("ErrorNr: 4294967295"));
}

TEST(ZrLogger, FormatSysErrorGivesTheRuntimeText)
{
    EXPECT_EQ(ZrLogger::formatSysError(ENOENT), QStringLiteral("No such file or directory"));
    EXPECT_EQ(ZrLogger::formatSysError(EACCES), QStringLiteral("Permission denied"));
    EXPECT_FALSE(ZrLogger::formatSysError(99999).isEmpty());
}
