/*
 * Checks how a command line is parsed, queried and rewritten in slash and dash notation, and how
 * one program instance passes its arguments to another through a window message. The parsing tests
 * run tables of cases against objects built in memory. The distributor tests widen step by step:
 * first the decoder alone, then a send to a window of the same process, then a send to a second
 * process. Receiving needs a marked main window and a copy-data handler; the handler is shared by
 * the whole process, so the tests that install one clear it and withdraw the endpoint before they
 * end.
 */
#include "ZrCommandLine.h"

#include "ZrProcessWindows.h"
#include "ZrTestSupport.h"
#include "ZrWindowEndpoint.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDataStream>
#include <QFileInfo>
#include <QProcess>
#include <QRegExp>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

namespace {

using Syntax = ZrCommandLine::CommandSyntax;

// Four slots with a null at position 2 give three parameters, so the entry behind the gap moves up
// to index 2. The program path stays in the list as parameter 0, and currentProgram() remains
// empty.
TEST(ZrCommandLine, VectorConstructorKeepsProgramPathAndSkipsNullEntries)
{
    char program[] = "/opt/app/prog";
    char first[] = "/P=x";
    char second[] = "\xc3\xa4";
    char *argv[] = {program, first, nullptr, second};
    const ZrCommandLine line(4, argv, ZrCommandLine::SlashSyntax);
    EXPECT_EQ(line.parameterCount(), 3);
    EXPECT_EQ(line.parameter(0), QStringLiteral("/opt/app/prog"));
    EXPECT_EQ(line.parameter(2), QString::fromUtf8("\xc3\xa4"));
    EXPECT_TRUE(line.currentProgram().isEmpty());
}

// Presence ignores case in both notations, but a value lookup in dash notation does not:
// "--name=1" asked as "--NAME" is present with an empty value. The value starts after the first
// equals sign, so "/DPI=a=b" gives "a=b", and a prefixed switch without one returns itself, as
// "/P" does. In slash notation the prefix is optional; in dash notation the dashes belong to the
// name, so "name" does not find "--name=1".
TEST(ZrCommandLine, SwitchQueriesInBothNotations)
{
    struct Case {
        Syntax syntax;
        QString argument;
        QString name;
        int has;
        QString value;
    } cases[] = {
        {ZrCommandLine::SlashSyntax, "/P=C:\\x", "P", 1, "C:\\x"},
        {ZrCommandLine::SlashSyntax, "/P=C:\\x", "p", 1, "C:\\x"},
        {ZrCommandLine::SlashSyntax, "/P", "P", 1, "/P"},
        {ZrCommandLine::SlashSyntax, "P", "P", 1, ""},
        {ZrCommandLine::SlashSyntax, " /P = x", "P", 1, " x"},
        {ZrCommandLine::SlashSyntax, "/P=", "P", 1, ""},
        {ZrCommandLine::SlashSyntax, "/DPI=a=b", "dpi", 1, "a=b"},
        {ZrCommandLine::SlashSyntax, "/Q=1", "P", 0, ""},
        {ZrCommandLine::SlashSyntax, "-P=1", "P", 0, ""},
        {ZrCommandLine::DashSyntax, "--name=1", "--name", 1, "1"},
        {ZrCommandLine::DashSyntax, "--name=1", "name", 0, ""},
        {ZrCommandLine::DashSyntax, "--name=1", "--NAME", 1, ""},
        {ZrCommandLine::DashSyntax, "name=\"a b\"", "name", 1, "a b"},
        {ZrCommandLine::DashSyntax, "-x", "-x", 1, "-x"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.argument.toStdString() + " / " + c.name.toStdString());
        const ZrCommandLine line(QStringList {QStringLiteral("prog"), c.argument}, c.syntax);
        EXPECT_EQ(line.hasParameter(c.name), c.has);
        EXPECT_EQ(line.parameterValue(c.name), c.value);
        // The marker text shows that this overload overwrites its output even when it returns 0:
        // an absent or empty value clears the string.
        ZrString value(QStringLiteral("untouched"));
        EXPECT_EQ(line.parameterValue(c.name, value), c.value.isEmpty() ? 0 : 1);
        EXPECT_EQ(value, c.value);
    }
}

TEST(ZrCommandLine, RemoveParameterIsCaseSensitive)
{
    ZrCommandLine line(QStringList {QStringLiteral("/P=1"), QStringLiteral("/P=2")},
                       ZrCommandLine::SlashSyntax);
    // Two switches match here and the result is still 1, so it answers yes or no and is not a
    // count.
    EXPECT_EQ(line.hasParameter(QStringLiteral("p")), 1);
    EXPECT_EQ(line.removeParameter(QStringLiteral("p")), 0);
    EXPECT_EQ(line.parameterCount(), 2);
    // One call removes one occurrence, the first; "/P=2" stays.
    EXPECT_EQ(line.removeParameter(QStringLiteral("P")), 1);
    EXPECT_EQ(line.parameters(), QStringList {QStringLiteral("/P=2")});
}

// In dash notation a one-letter name gets one dash and a longer one gets two. An empty value
// leaves out the equals sign, and an empty name returns 0 and appends nothing. The value "%1" must
// arrive unchanged, which would fail if it were taken for a placeholder while the text is put
// together.
TEST(ZrCommandLine, WritingSwitches)
{
    struct Case {
        Syntax syntax;
        QString name;
        QString value;
        int result;
        QStringList arguments;
    } cases[] = {
        {ZrCommandLine::SlashSyntax, "P", "x", 1, {"/P=x"}},
        {ZrCommandLine::SlashSyntax, "Name", "", 1, {"/Name"}},
        {ZrCommandLine::DashSyntax, "name", "1", 1, {"--name=1"}},
        {ZrCommandLine::DashSyntax, "x", "", 1, {"-x"}},
        {ZrCommandLine::DashSyntax, "x", "%1", 1, {"-x=%1"}},
        {ZrCommandLine::DashSyntax, "", "1", 0, {}},
        {ZrCommandLine::SlashSyntax, "", "", 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ZrCommandLine line(QStringList {}, c.syntax);
        EXPECT_EQ(line.addValue(c.name, c.value), c.result);
        EXPECT_EQ(line.parameters(), c.arguments);
    }
    // Writing adds the dashes but reading does not, so a value added as "name" has to be asked for
    // as "--name".
    ZrCommandLine line(QStringList {}, ZrCommandLine::DashSyntax);
    line.addValue(QStringLiteral("name"), QStringLiteral("1"));
    EXPECT_EQ(line.parameterValue(QStringLiteral("--name")), QStringLiteral("1"));
    EXPECT_TRUE(line.parameterValue(QStringLiteral("name")).isEmpty());
}

TEST(ZrCommandLine, IndexOutsideTheArgumentsAndCopies)
{
    // This constructor takes its string as the current program, not as a parameter, so the switch
    // added next has index 0 and the indexes -1 and 1 lie just outside the list.
    ZrCommandLine line(ZrString(QStringLiteral("prog")), ZrCommandLine::SlashSyntax);
    line.addParameter(QStringLiteral("A"));
    ZrString argument(QStringLiteral("untouched"));
    for (int index : {-1, 1}) {
        EXPECT_TRUE(line.parameter(index).isEmpty());
        EXPECT_EQ(line.parameter(index, argument), 0);
        // Unlike the lookup by name, a failed lookup by index leaves the output string as it was.
        EXPECT_EQ(argument, QStringLiteral("untouched"));
    }
    EXPECT_EQ(line.parameter(0, argument), 1);
    EXPECT_EQ(argument, QStringLiteral("/A"));

    // Starts with the other notation so that the assignment has to replace the syntax as well as
    // the parameters and the program.
    ZrCommandLine copy(QStringList {}, ZrCommandLine::DashSyntax);
    copy = line;
    EXPECT_EQ(copy.syntax(), ZrCommandLine::SlashSyntax);
    EXPECT_EQ(copy.parameters(), line.parameters());
    ZrString program;
    copy.currentProgram(program);
    EXPECT_EQ(program, QStringLiteral("prog"));
    EXPECT_EQ(ZrCommandLine::createObject(), nullptr);
}

// A message as the window endpoint delivers it.
struct Message {
    // The record points into this object's own byte array and the message points at its own
    // record. A copy would still refer to the source object, so keep a Message where it was built
    // for as long as its MSG is used.
    Message(ULONG_PTR identifier, const QByteArray &bytes) : data(bytes)
    {
        record.dwData = identifier;
        record.cbData = DWORD(data.size());
        record.lpData = data.isEmpty() ? nullptr : data.data();
        message.message = WM_COPYDATA;
        message.lParam = reinterpret_cast<LPARAM>(&record);
    }
    QByteArray data;
    COPYDATASTRUCT record;
    MSG message;
};

// Copies two bytes per UTF-16 unit without a closing zero, so "a" becomes 2 bytes. The bytes are
// copied, so the text may be a temporary.
QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// The result says whether the message was recognised, not whether it held arguments: with
// identifier 1135 a single byte or no data still gives true, but the list keeps its old content.
// Zero characters separate the arguments, so the four units a, 0, 0, b become "a", "" and "b".
TEST(ZrCommandLineDistributor, ReceiveRecognisesOnlyCommandLineMessages)
{
    const QStringList before {QStringLiteral("old")};
    struct Case {
        ULONG_PTR identifier;
        QByteArray data;
        bool result;
        QStringList arguments;
    } cases[] = {
        {1135, utf16(QStringLiteral("a")), true, {"a"}},
        {1135, utf16(QString::fromUtf16(u"a\0\0b", 4)), true, {"a", "", "b"}},
        {1135, QByteArray("x", 1), true, before},
        {1135, QByteArray(), true, before},
        {1136, utf16(QStringLiteral("a")), false, before},
    };
    for (const Case &c : cases) {
        Message message(c.identifier, c.data);
        QStringList arguments = before;
        // A marker value: the decoder must leave the message result alone whether it accepts the
        // message or refuses it.
        long result = 7;
        EXPECT_EQ(ZrCommandLineDistributor::receiveCommandLine(&message.message, &result, arguments), c.result);
        EXPECT_EQ(arguments, c.arguments);
        EXPECT_EQ(result, 7);
    }
    QStringList arguments = before;
    EXPECT_FALSE(ZrCommandLineDistributor::receiveCommandLine(nullptr, nullptr, arguments));
    Message other(1135, utf16(QStringLiteral("a")));
    // Identifier and data are valid here, so the refusal can come only from the message number.
    other.message.message = WM_COPYDATA + 1;
    EXPECT_FALSE(ZrCommandLineDistributor::receiveCommandLine(&other.message, nullptr, arguments));
    EXPECT_EQ(arguments, before);
}

TEST(ZrCommandLineDistributor, SendToAWindowOfThisProcessArrivesWithEmptyArguments)
{
    QTemporaryDir runtime;
    // The folder and the variable are declared before the application, so they are undone after it
    // has been destroyed.
    ZrTest::ScopedEnvironment environment {"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    // QApplication keeps references to argc and argv, so these locals must outlive it. The minimal
    // platform lets the test run without a display.
    int argc = 3;
    char name[] = "test";
    char option[] = "-platform";
    char platform[] = "minimal";
    char *argv[] = {name, option, platform, nullptr};
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    ASSERT_TRUE(MarkAsApplicationMainWindow(&window));

    QStringList received;
    ZrWindowEndpoint::setCopyDataHandler([&](const MSG &message, LRESULT *) {
        return ZrCommandLineDistributor::receiveCommandLine(&message, nullptr, received);
    });
    // The empty entries in the middle and at the end check that no argument is lost between the
    // separators.
    const QStringList sent {QStringLiteral("/opt/prog"), QString(), QStringLiteral("/P=ä ß"), QString()};
    EXPECT_TRUE(ZrCommandLineDistributor::sendCommandLine(GetHWNDForWidget(&window), sent));
    // No event loop runs between sending and this check, so the handler must have been called
    // before sendCommandLine returned.
    EXPECT_EQ(received, sent);

    // A lone empty argument is sent successfully, yet the receiver keeps its list, just as it does
    // for a message without data.
    received = QStringList {QStringLiteral("kept")};
    EXPECT_TRUE(ZrCommandLineDistributor::sendCommandLine(GetHWNDForWidget(&window), {QString()}));
    EXPECT_EQ(received, QStringList {QStringLiteral("kept")});

    // With a text instead of a window, the target is searched by pattern; an empty pattern and one
    // that matches nothing both return false.
    EXPECT_FALSE(ZrCommandLineDistributor::sendCommandLine(QString(), sent));
    EXPECT_FALSE(ZrCommandLineDistributor::sendCommandLine(QStringLiteral("no-such-program-\\d+"), sent));
    // The handler refers to a local list, so it has to be removed before that list goes out of
    // scope.
    ZrWindowEndpoint::setCopyDataHandler({});
    ZrWindowEndpoint::withdraw();
}

// The first instance of the cross-process test: this program run again with the variable set to
// a file; it marks its main window and writes the first command line it receives to the file.
constexpr char kFirstInstance[] = "ZR_TEST_COMMAND_LINE_RECEIVER";

// Skipped in a normal run, where the variable is unset; SecondInstanceHandsItsArgumentsToTheFirst
// starts it in a process of its own.
TEST(ZrCommandLineDistributorChild, ReceivesOneCommandLine)
{
    const QString outputPath = QFile::decodeName(qgetenv(kFirstInstance));
    if (outputPath.isEmpty())
        GTEST_SKIP() << "the first instance of the cross-process test";
    int argc = 3;
    char name[] = "first";
    char option[] = "-platform";
    char platform[] = "minimal";
    char *argv[] = {name, option, platform, nullptr};
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    ASSERT_TRUE(MarkAsApplicationMainWindow(&window));
    ZrWindowEndpoint::setCopyDataHandler([&](const MSG &message, LRESULT *) {
        QStringList arguments;
        if (!ZrCommandLineDistributor::receiveCommandLine(&message, nullptr, arguments))
            return false;
        QFile output(outputPath);
        if (output.open(QIODevice::WriteOnly)) {
            QDataStream stream(&output);
            stream << arguments;
        }
        // Quitting is put off to the event loop so that the handler can first return its answer to
        // the sender.
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
        return true;
    });
    // Ends the process if no command line comes within 30 seconds; code 3 then fails the check on
    // exec().
    QTimer::singleShot(30000, &application, [&] { application.exit(3); });
    // The parent waits for this text before it sends, so it must follow the marking of the window
    // and the handler's installation. Output to a pipe is buffered, hence the flush.
    fputs("window-ready\n", stdout);
    fflush(stdout);
    EXPECT_EQ(application.exec(), 0);
    ZrWindowEndpoint::setCopyDataHandler({});
    ZrWindowEndpoint::withdraw();
}

TEST(ZrCommandLineDistributor, SecondInstanceHandsItsArgumentsToTheFirst)
{
    QTemporaryDir runtime;
    ZrTest::ScopedEnvironment environment {"XDG_RUNTIME_DIR", QFile::encodeName(runtime.path())};
    int argc = 3;
    char name[] = "second";
    char option[] = "-platform";
    char platform[] = "minimal";
    char *argv[] = {name, option, platform, nullptr};
    QApplication application(argc, argv);

    const QString outputPath = runtime.filePath(QStringLiteral("received"));
    QProcess first;
    // Read after the runtime folder was set, so both processes share that folder.
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert(QString::fromLatin1(kFirstInstance), outputPath);
    first.setProcessEnvironment(childEnvironment);
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ZrCommandLineDistributorChild.*")});
    QByteArray said;
    // Output arrives in pieces and mixed with the test framework's own lines, so it is collected
    // until the marker appears. The 20 seconds apply to each wait, not to the whole loop.
    while (!said.contains("window-ready\n")) {
        ASSERT_TRUE(first.waitForReadyRead(20000)) << "the first instance did not start";
        said += first.readAllStandardOutput();
    }

    // The target is given as a regular expression, so special characters in the file name are
    // escaped. Escaping puts backslashes before punctuation only, so the upper-casing below leaves
    // the escapes intact and checks that the match ignores case.
    const QString pattern = QRegExp::escape(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    const QStringList sent {QStringLiteral("/opt/prog"), QString(), QStringLiteral("/P=ä «x»")};
    EXPECT_TRUE(ZrCommandLineDistributor::sendCommandLine(pattern.toUpper(), sent));
    // The file is read after the first instance has ended, when its content is complete.
    ASSERT_TRUE(first.waitForFinished(20000));
    EXPECT_EQ(first.exitCode(), 0);
    QFile output(outputPath);
    ASSERT_TRUE(output.open(QIODevice::ReadOnly));
    QDataStream stream(&output);
    QStringList received;
    stream >> received;
    EXPECT_EQ(received, sent);
    ZrWindowEndpoint::withdraw();
}

} // namespace
