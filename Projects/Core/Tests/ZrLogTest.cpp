/*
 * Checks the log's file names, line format, numbering, size limit and clean-up against real files
 * in temporary directories, and then the fixed texts of the mail agent. Each log test prepares a
 * directory with touch(), writes through operator<< and looks at the result with files() and
 * contents(). File names carry the current date, so the expected names are built from today(). The
 * mail agent test depends on its order of calls, because it checks a lookup before Init() as well
 * as after it.
 */
#include "ZrLog.h"
#include "ZrMailAgentTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>
#include <stdexcept>

namespace {

QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Creates a file of the given size. ASSERT_TRUE leaves the function with a plain return, so this
// helper has to return void.
void touch(const QDir &dir, const QString &name, int size = 0)
{
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

QByteArray contents(const QDir &dir, const QString &name)
{
    QFile file(dir.filePath(name));
    // The marker keeps a missing file apart from an empty one. It has no line end, so the line
    // counts in the tests come out as 0 for it.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList files(const QDir &dir)
{
    return dir.entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(ZrLog, WritesStampedLinesInWindows1252)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    ZrLog log(QStringLiteral("errors-7"), temp.path());
    EXPECT_EQ(log.fullPath(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("errors-7"))));
    // Nothing has called setKeptFiles() here: the 7 is expected from a log named "errors-7".
    EXPECT_EQ(log.keptFiles(), 7);

    log << QStringLiteral("first") << QStringLiteral("Grüße €");
    const QString name = QStringLiteral("errors-7-%1-1.txt").arg(today());
    ASSERT_EQ(files(dir), QStringList(name));
    const QByteArray text = contents(dir, name);
    const QRegularExpression stamp(QStringLiteral("^\\(\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d\\) "));
    const QList<QByteArray> lines = text.split('\n');
    // Two lines that each end in a line feed split into three parts, the last one empty.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(stamp.match(QString::fromLatin1(lines.at(0))).hasMatch()) << text.constData();
    EXPECT_TRUE(stamp.match(QString::fromLatin1(lines.at(1))).hasMatch()) << text.constData();
    EXPECT_TRUE(text.startsWith("(" + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toLatin1()));
    EXPECT_TRUE(lines.at(0).endsWith(") first\r"));
    // The literal is split because a hex escape takes every hex digit that follows, so "\xDFe"
    // would be read as one escape.
    EXPECT_TRUE(text.endsWith("Gr\xFC\xDF" "e \x80\r\n"));

    // A copy writes into the same open file.
    ZrLog copy = log;
    copy << QStringLiteral("third");
    EXPECT_EQ(contents(dir, name).count('\n'), 3);
}

TEST(ZrLog, ContinuesWithTodaysHighestNumber)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    // Only number 3 should be picked up. The 9 belongs to another day and the 8 to the log
    // "errors-70", whose name merely starts with the same characters. The line must be added to
    // file 3, not to a new file 4.
    touch(dir, QStringLiteral("errors-7-%1-1.txt").arg(today()));
    touch(dir, QStringLiteral("errors-7-%1-3.txt").arg(today()));
    touch(dir, QStringLiteral("errors-7-2000-01-01-9.txt"));
    touch(dir, QStringLiteral("errors-70-%1-8.txt").arg(today()));

    ZrLog log(QStringLiteral("errors-7"), temp.path());
    log << QStringLiteral("text");
    EXPECT_EQ(contents(dir, QStringLiteral("errors-7-%1-3.txt").arg(today())).count('\n'), 1);
}

TEST(ZrLog, MaximumSizeMovesToTheNextNumber)
{
    QTemporaryDir temp;
    const QDir dir(temp.path());
    // The file is already exactly as large as the limit set below, so the next line has to go to
    // number 2 and this file must stay at 1000 bytes.
    touch(dir, QStringLiteral("errors-7-%1-1.txt").arg(today()), 1000);

    ZrLog log(QStringLiteral("errors-7"), temp.path());
    log.setMaxFileSize(1000);
    log << QStringLiteral("text");
    EXPECT_EQ(contents(dir, QStringLiteral("errors-7-%1-1.txt").arg(today())).size(), 1000);
    EXPECT_EQ(contents(dir, QStringLiteral("errors-7-%1-2.txt").arg(today())).count('\n'), 1);
}

// Nine old files exist before the first line is written. With 7 to keep, two go and seven stay
// beside today's new file, so that one isn't counted. Numbers compare as numbers: sorted as text,
// 10 would come before 2 and be deleted in its place. A value of -1 deletes nothing, while 0
// deletes all nine.
TEST(ZrLog, CleanUpDeletesTheOldestByDateAndNumber)
{
    const QStringList old = {
        "errors-7-2020-01-01-1.txt", "errors-7-2020-01-01-2.txt", "errors-7-2020-01-01-9.txt",
        "errors-7-2020-01-01-10.txt", "errors-7-2020-01-02-1.txt", "errors-7-2020-01-02-2.txt",
        "errors-7-2020-01-02-3.txt", "errors-7-2020-01-02-4.txt", "errors-7-2020-01-02-5.txt",
    };
    // Neither name belongs to the log: one has another prefix, the other no date and number. Both
    // must survive in each case, even with 0 to keep.
    const QStringList foreign = {"errors-70-2019-01-01-1.txt", "errors-7-notes.txt"};
    struct Case
    {
        int kept;
        QStringList removed;
    } cases[] = {
        {7, {"errors-7-2020-01-01-1.txt", "errors-7-2020-01-01-2.txt"}},
        {-1, {}},
        {9, {}},
        {0, old},
    };
    for (const Case &c : cases) {
        QTemporaryDir temp;
        const QDir dir(temp.path());
        for (const QString &name : old + foreign)
            touch(dir, name);

        ZrLog log(QStringLiteral("errors-7"), temp.path());
        log.setKeptFiles(c.kept);
        log << QStringLiteral("one");
        QStringList expected = old + foreign;
        for (const QString &name : c.removed)
            expected.removeAll(name);
        expected << QStringLiteral("errors-7-%1-1.txt").arg(today());
        expected.sort();
        EXPECT_EQ(files(dir), expected) << c.kept;

        // The file the log writes to survives even when nothing is kept.
        log << QStringLiteral("two");
        EXPECT_EQ(contents(dir, QStringLiteral("errors-7-%1-1.txt").arg(today())).count('\n'), 2) << c.kept;
    }
}

TEST(ZrLog, FirstLineThrowsWhenTheFileCannotBeOpened)
{
    QTemporaryDir temp;
    // The directory doesn't exist and the log isn't expected to create it, so opening the file
    // fails on the first line.
    ZrLog log(QStringLiteral("errors"), temp.filePath(QStringLiteral("missing")));
    try {
        log << QStringLiteral("lost");
        // FAIL() records the failure and returns from the test, so the handler below doesn't catch
        // it.
        FAIL() << "no exception";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Could not open log file!");
    }
    // Only the first failed line throws. Later ones are dropped silently, so a caller gets the
    // error once.
    EXPECT_NO_THROW(log << QStringLiteral("lost too"));
    EXPECT_FALSE(QDir(temp.filePath(QStringLiteral("missing"))).exists());
}

TEST(ZrLog, EmptyDirectoryMeansTheApplicationDataLogs)
{
    QTemporaryDir temp;
    // qgetenv() gives an empty array both for an unset and for an empty variable, so this flag is
    // needed to restore the right one of the two.
    const bool hadPrevious = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", temp.path().toLocal8Bit());
    const ZrLog log(QStringLiteral("errors-7"), QString());
    EXPECT_TRUE(log.fullPath().startsWith(temp.path())) << log.fullPath().toStdString();
    EXPECT_TRUE(log.fullPath().endsWith(QStringLiteral("/Logs/errors-7"))) << log.fullPath().toStdString();
    if (hadPrevious)
        qputenv("XDG_DATA_HOME", previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

TEST(ZrMailAgentTexts, TextsByIdentifierAndLogCode)
{
    // Get() is called without an object, so this check holds only as long as nothing earlier in
    // the process has called Init().
    EXPECT_EQ(ZrMailAgentTexts::Get(3), QStringLiteral("No text found for identifier: 3"));
    ZrMailAgentTexts::Init();
    // A second Init() must leave the texts as they are.
    ZrMailAgentTexts::Init();
    struct Case
    {
        int identifier;
        const char *text;
    } texts[] = {
        {0, "Service has been started."},
        {9, "Converting content failed due to timeour or an unexpected reason."},
        {20, "Sending E-Mail failed with error: %1"},
        {99, "No text found for identifier: 99"},
        {-1, "No text found for identifier: -1"},
    };
    for (const Case &c : texts)
        EXPECT_EQ(ZrMailAgentTexts::Get(c.identifier), QString::fromLatin1(c.text));

    // Log codes have texts of their own: 20 gives the token message here but the pattern with %1
    // from Get(). A code without a text, such as 19 or 21, gives an empty string, not the "No text
    // found" message.
    Case codes[] = {
        {1, "Start working on E-Mail..."},
        {18, "User cancelled this E-Mail..."},
        {19, ""},
        {20, "Sending E-Mail failed because OAuth2 token is invalid or expired."},
        {0, ""},
        {21, ""},
        {-3, ""},
    };
    for (const Case &c : codes)
        EXPECT_EQ(ZrMailAgentTexts::GetLogCode(c.identifier), QString::fromLatin1(c.text)) << c.identifier;
}
