/*
 * Checks how a traced call is turned into text and logged. The plain tests compare the text of
 * single values, typed arguments and joined argument lists, while the fixture tests send real
 * calls through the tracer and read its log lines. The fixture hooks a queue appender onto the
 * logger's category, the test makes its calls, and collect() moves the queued messages into
 * s_lines for the expectations. So collect() has to run after the calls and before s_lines is
 * looked at.
 */
#include "ZrCallTrace.h"

#include "ZrProcessRunner.h"
#include "ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/Priority.hh>
#include <log4cpp/StringQueueAppender.hh>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

// Made from the same label and __FILE__ as the name in category(); the two have to stay in step,
// or the appender sits on a category this logger doesn't write to.
const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

// Shared by the tests of this file, so SetUp() empties it; otherwise the size checks would count
// lines of an earlier test.
std::vector<QString> s_lines;

struct Unprintable
{
    int field = 0;
};

// A scoped enumeration doesn't convert to int by itself, so it is expected as "not-printable" and
// not as 0.
enum class Code { Ok };

// Captures the messages of the file's logger (without "{label-line} "), debug output on or off.
class ZrCallTraceTest : public ::testing::Test
{
protected:
    static log4cpp::Category &category()
    {
        // getInstance() hands back the same category for the same name, so priority and appender
        // can be set in separate calls.
        return log4cpp::Category::getInstance(ZrLogger::makeLoggerCategoryName("CorvellaInstaller", __FILE__));
    }
    void setDebug(bool on) { category().setPriority(on ? log4cpp::Priority::DEBUG : log4cpp::Priority::INFO); }
    void SetUp() override
    {
        s_lines.clear();
        auto *layout = new log4cpp::PatternLayout;
        // Message text alone, without time or line end, so that whole lines can be compared.
        layout->setConversionPattern("%m");
        m_appender->setLayout(layout);
        // Passing a pointer gives the category ownership of the appender, just as the appender
        // owns its layout.
        category().addAppender(m_appender);
        setDebug(true);
    }
    void TearDown() override
    {
        setDebug(false);
        // Also deletes the appender, which the category owns; m_appender must not be used after
        // this.
        category().removeAppender(m_appender);
    }
    // The messages logged so far, each without its "{label-line} " prefix.
    void collect()
    {
        auto &queue = m_appender->getQueue();
        // Popping empties the queue, so a second collect() adds only messages logged since the
        // first.
        for (; !queue.empty(); queue.pop()) {
            const QString text = QString::fromStdString(queue.front());
            // Cuts at the first "} ", so the same characters later in an argument survive. For
            // "{x-12} calling" the match is at 5, and the text from 7 on is "calling".
            s_lines.push_back(text.mid(text.indexOf(QLatin1String("} ")) + 2));
        }
    }

    // A new one is needed for each test, since TearDown() gives the old one up; gtest builds a
    // fresh fixture object per test.
    log4cpp::StringQueueAppender *m_appender = new log4cpp::StringQueueAppender("capture");
};

int makeDirectory(const char *path)
{
    return ::mkdir(path, 0777);
}

} // namespace

TEST(ZrTracedValueText, ValueKinds)
{
    const char array[4] = {'a', 'b', 'c', 'd'}; // no terminator
    const char *nullText = nullptr;
    Unprintable record;
    Unprintable *nullRecord = nullptr;
    // The texts are made while the table is initialised; the loop only compares them. In the
    // password row the item after -PAS, -p and -Password turns into ***, but the one after -pa
    // stays readable. The byte 0xe4 has to come out as U+00E4, which means bytes are read as
    // Latin-1, and the four-character array has to be limited by its size, as no terminator ends
    // it.
    struct Case
    {
        const char *name;
        QString text;
        QString expected;
    } cases[] = {
        {"empty list", tracedValueText(QStringList()), "{}"},
        {"one empty item", tracedValueText(QStringList{""}), "{\"\"}"},
        {"switches", tracedValueText(QStringList{"-g", "-n"}), "{\"-g\", \"-n\"}"},
        {"password values", tracedValueText(QStringList{"-user", "SYSDBA", "-PAS", "a", "-p", "b", "-Password", "c", "-pa", "d"}),
         "{\"-user\", \"SYSDBA\", \"-PAS\", \"***\", \"-p\", \"***\", \"-Password\", \"***\", \"-pa\", \"d\"}"},
        {"long -1", tracedValueText(-1L), "-1"},
        {"int", tracedValueText(42), "42"},
        {"unsigned", tracedValueText(4294967295u), "4294967295"},
        {"true", tracedValueText(true), "1"},
        {"QString", tracedValueText(QString("x y")), "\"x y\""},
        {"QByteArray Latin-1", tracedValueText(QByteArray("\xe4")), QString("\"") + QChar(0xe4) + "\""},
        {"null QByteArray", tracedValueText(QByteArray()), "nullptr"},
        {"std::string", tracedValueText(std::string("s")), "\"s\""},
        {"unterminated array", tracedValueText(array), "\"abcd\""},
        {"C string", tracedValueText("lit"), "\"lit\""},
        {"null C string", tracedValueText(nullText), "nullptr"},
        {"record pointer", tracedValueText(&record), "&not-printable"},
        {"null record pointer", tracedValueText(nullRecord), "nullptr"},
        {"record", tracedValueText(record), "not-printable"},
        {"enumeration", tracedValueText(Code::Ok), "not-printable"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.text, c.expected) << c.name;
}

TEST(ZrTracedValueText, FormattedArgumentsCarryTheirTypeAndJoin)
{
    char path[260] = "/x";
    // The array arrives with its full type, not as a plain char pointer, yet its text ends at the
    // terminator: 260 bytes give just "/x".
    EXPECT_EQ(formatTracedArgument(path), "(char [260])\"/x\"");
    EXPECT_EQ(formatTracedArgument(QStringList()), "(QStringList)"
                                                   "{}");
    EXPECT_EQ(joinTracedArguments(), QString());
    EXPECT_EQ(joinTracedArguments(QString("a")), "a");
    EXPECT_EQ(joinTracedArguments(QString("a"), QString("b"), QString("c")), "a, b, c");
}

// Tracing must not change the call itself: with debug output off, add still runs exactly once and
// its result, 2 + 3 = 5, comes through.
TEST_F(ZrCallTraceTest, DebugOffCallsOnceWithoutALine)
{
    setDebug(false);
    int calls = 0;
    auto add = [&calls](int a, int b) {
        ++calls;
        return a + b;
    };
    EXPECT_EQ(ZR_TRACED_CALL(s_logger, "Test::run", add, 2, 3), 5);
    EXPECT_EQ(calls, 1);
    collect();
    EXPECT_TRUE(s_lines.empty());
}

TEST_F(ZrCallTraceTest, MkdirOfAnExistingFolderKeepsErrno)
{
    QTemporaryDir dir;
    char path[260] = {};
    // Copies at most 259 bytes into the zeroed array, so the last byte stays a terminator.
    std::strncpy(path, QFile::encodeName(dir.path()).constData(), sizeof path - 1);
    // Cleared so that an EEXIST left by earlier code can't pass for the result of this call.
    errno = 0;
    const int result = ZR_TRACED_CALL(s_logger, "ZrTarFileExtractor::tarExtractDir", makeDirectory, path);
    // Saved at once, because the expectations and collect() below may change errno. The tracer
    // logs its second line after mkdir has failed, so it has to preserve the value across that.
    const int error = errno;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(error, EEXIST);
    collect();
    ASSERT_EQ(s_lines.size(), 2u);
    const QString arguments = QString("(char [260])\"%1\"").arg(dir.path());
    EXPECT_EQ(s_lines[0], QString("calling function makeDirectory(%1)").arg(arguments));
    EXPECT_EQ(s_lines[1], QString("returned from function makeDirectory(%1) -> (int)-1").arg(arguments));
}

TEST_F(ZrCallTraceTest, ExceptionsAreLoggedAndRethrownAsTheSameObject)
{
    const std::exception_ptr thrown = std::make_exception_ptr(std::runtime_error("abc"));
    const std::exception *original = nullptr;
    try {
        std::rethrow_exception(thrown);
    } catch (const std::exception &error) {
        // The address is the identity to compare with. It stays valid after the handler because
        // thrown keeps the exception object alive.
        original = &error;
    }
    const std::exception *caught = nullptr;
    try {
        // The cast gives the null argument the type const char *, which the log line shows; a bare
        // nullptr would have a type of its own.
        ZrCallTrace(s_logger, ZrLogger::Debug, "Test::run", 1, "fails",
                    [&](const char *) { std::rethrow_exception(thrown); }, static_cast<const char *>(nullptr));
    } catch (const std::runtime_error &error) {
        caught = &error;
        EXPECT_STREQ(error.what(), "abc");
    }
    EXPECT_EQ(caught, original);
    // An int has no what(), so its line ends in "with exception" without a text, and it still has
    // to leave the tracer as an int.
    EXPECT_THROW(ZrCallTrace(s_logger, ZrLogger::Debug, "Test::run", 2, "odd", [] { throw 7; }), int);
    collect();
    ASSERT_EQ(s_lines.size(), 4u);
    EXPECT_EQ(s_lines[0], "calling function fails((char const*)nullptr)");
    EXPECT_EQ(s_lines[1], "returned from function fails((char const*)nullptr) with std::exception(\"abc\")");
    EXPECT_EQ(s_lines[2], "calling function odd()");
    EXPECT_EQ(s_lines[3], "returned from function odd() with exception");
}

TEST_F(ZrCallTraceTest, TracedProcessRunHidesSecrets)
{
    ZrToolsTest::application();
    QProcessEnvironment secret;
    secret.insert("ISC_PASSWORD", "s3cret");
    using Run = executeProcessResult (*)(const QString &, const QStringList &, const QProcessEnvironment &);
    // The cast to Run picks one signature, as a template can't deduce its parameter from an
    // overloaded name. For sh, the items after the command string are only $0 and $1, so
    // "-password" and "hidden" reach the log without affecting "exit 0".
    const executeProcessResult result =
        ZrCallTrace(s_logger, ZrLogger::Debug, "Test::run", 3, "startProcessAndWait", static_cast<Run>(startProcessAndWait),
                    QString("sh"), QStringList{"-c", "exit 0", "-password", "hidden"}, secret);
    EXPECT_EQ(result.exitCode, 0);
    collect();
    ASSERT_EQ(s_lines.size(), 2u);
    EXPECT_EQ(s_lines[0], "calling function startProcessAndWait((QString)\"sh\", "
                          "(QStringList){\"-c\", \"exit 0\", \"-password\", \"***\"}, (QProcessEnvironment)not-printable)");
    // Covers the return line as well, which isn't compared as a whole above.
    for (const QString &line : s_lines) {
        EXPECT_FALSE(line.contains("s3cret")) << line.toStdString();
        EXPECT_FALSE(line.contains("hidden")) << line.toStdString();
    }
}
