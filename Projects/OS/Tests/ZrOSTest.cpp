/*
 * The results of the ZrOS functions are compared with sources that do not depend on them: tables
 * of literals for command lines and shell folders, the tools df, findmnt and id, and the entries
 * under /proc/self. Versions make a round trip, written through ZrVersionResource and read back
 * through ZrOS. Failure is tested as well: the functions then answer false, an empty optional or a
 * null string, and output arguments keep what they held. The tests that use tools need them on the
 * PATH.
 */
#include "ZrOS.h"

#include "ZrTestSupport.h"
#include "ZrVersionResource.h"
#include "ZrWindowsError.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

// Waits at most QProcess's default of 30 seconds. A program that cannot start gives an empty
// string, which then fails the caller's comparison. Trimming removes the newline that the tools
// print at the end.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

} // namespace

// Raw strings show each backslash as the splitter sees it. Before a quote, backslashes halve; with
// an odd number the last one makes the quote literal. So a\\\"b has three: one pair gives a
// backslash, the third escapes the quote, and the result is a\"b. With the two in a\\"b c" the
// quote opens a quoted part instead, giving a\b c.
TEST(ZrOS, CommandLineToArgVSplitsByTheWindowsRules)
{
    struct Case
    {
        const char *line;
        QStringList expected;
    } cases[] = {
        {R"(a "b c" d)", {"a", "b c", "d"}},
        {R"(prog)", {"prog"}},
        {R"(prog   )", {"prog"}},
        {R"(prog  one	two)", {"prog", "one", "two"}},
        {R"(prog "")", {"prog", ""}},
        {R"(prog "" x)", {"prog", "", "x"}},
        // The program name knows no escapes: it ends at the next quote.
        {R"("C:\Program Files\a.exe" x)", {R"(C:\Program Files\a.exe)", "x"}},
        {R"("C:\dir\"x y)", {R"(C:\dir\)", "x", "y"}},
        {R"("a"b c)", {"a", "b", "c"}},
        {R"(C:\dir\"x y)", {R"(C:\dir\"x)", "y"}},
        // Leading blanks give an empty program name.
        {R"(  a b)", {"", "a", "b"}},
        // Backslashes are literal unless a quote follows them.
        {R"(p a\b a\\b)", {"p", R"(a\b)", R"(a\\b)"}},
        {R"(p a\"b)", {"p", R"(a"b)"}},
        {R"(p a\\"b c")", {"p", R"(a\b c)"}},
        {R"(p a\\\"b)", {"p", R"(a\"b)"}},
        {R"(p "a\\")", {"p", R"(a\)"}},
        // A doubled quote inside quotes is a quote and ends the quoted part.
        {R"(p "a""b c")", {"p", R"(a"b)", "c"}},
        {R"(p """a b""")", {"p", R"("a)", R"(b")"}},
        {R"(p "unterminated arg)", {"p", "unterminated arg"}},
        {R"(p x"y z"w)", {"p", "xy zw"}},
    };
    for (const Case &c : cases) {
        // The entry put in first shows that the arguments are appended and the list is not
        // cleared.
        QStringList arguments{QStringLiteral("kept")};
        EXPECT_TRUE(ZrOS::ZrCommandLineToArgV(QString::fromUtf8(c.line), arguments)) << c.line;
        EXPECT_EQ(arguments, QStringList{QStringLiteral("kept")} + c.expected) << c.line << " gave "
                                                                               << arguments.join(QLatin1Char('|')).toStdString();
    }
    QStringList untouched{QStringLiteral("kept")};
    // A null line is a failure, unlike a line of blanks, and must not touch the list.
    EXPECT_FALSE(ZrOS::ZrCommandLineToArgV(QString(), untouched));
    EXPECT_EQ(untouched, QStringList{QStringLiteral("kept")});
}

TEST(ZrOS, OwnCommandLineSplitsIntoTheProgramsArguments)
{
    QFile file(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray data = file.readAll();
    // The kernel ends every argument with a zero byte, the last one too; without the chop the
    // split would yield an extra empty argument.
    data.chop(1);
    QStringList expected;
    for (const QByteArray &argument : data.split('\0'))
        expected += QString::fromLocal8Bit(argument);
    QStringList arguments;
    ASSERT_TRUE(ZrOS::ZrCommandLineToArgV(arguments));
    EXPECT_EQ(arguments, expected);
}

TEST(ZrOS, DiskSpaceAndMountPointAgreeWithDfAndFindmnt)
{
    QTemporaryDir dir;
    // With -B1 the sizes come in bytes, and the chosen columns leave just two numbers under the
    // heading.
    const QString available = run(QStringLiteral("df"), {QStringLiteral("-B1"), QStringLiteral("--output=avail,size"), dir.path()});
    const auto space = ZrOS::ZrGetDiskFreeSpace(dir.path());
    ASSERT_TRUE(space.has_value());
    // The last line skips the heading, and simplified() shrinks the column padding to single
    // blanks so that the split gives exactly two parts.
    const QStringList numbers = available.split(QLatin1Char('\n')).last().simplified().split(QLatin1Char(' '));
    ASSERT_EQ(numbers.size(), 2) << available.toStdString();
    // Other programs write meanwhile: allow 64 MiB of drift.
    EXPECT_NEAR(static_cast<double>(space->freeBytesAvailable), numbers[0].toDouble(), 64.0 * 1024 * 1024);
    // The size does not drift as the free space does, so it has to match exactly.
    EXPECT_EQ(space->totalBytes, numbers[1].toULongLong());
    // Blocks reserved for root count as free but not as available to an ordinary user, so the
    // first number may be larger.
    EXPECT_GE(space->totalFreeBytes, space->freeBytesAvailable);

    const QString mountPoint = run(QStringLiteral("findmnt"), {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("TARGET"), QStringLiteral("-T"), dir.path()});
    // Volume paths end in a slash, which findmnt prints only for the root: /tmp becomes /tmp/,
    // while / stays as it is.
    const QString expected = mountPoint.endsWith(QLatin1Char('/')) ? mountPoint : mountPoint + QLatin1Char('/');
    EXPECT_EQ(ZrOS::ZrGetVolumePathName(dir.path()), expected);
    // A path that does not exist yet lies on its nearest existing folder's volume.
    EXPECT_EQ(ZrOS::ZrGetVolumePathName(dir.filePath(QStringLiteral("not/yet"))), expected);
    EXPECT_EQ(ZrOS::ZrGetVolumePathName(QStringLiteral("/")), QStringLiteral("/"));

    const auto volume = ZrOS::ZrGetVolumeInformation(expected);
    ASSERT_TRUE(volume.has_value());
    EXPECT_EQ(volume->fileSystemName,
              run(QStringLiteral("findmnt"), {QStringLiteral("-n"), QStringLiteral("-o"), QStringLiteral("FSTYPE"), QStringLiteral("-T"), dir.path()}));
    EXPECT_GT(volume->maximumComponentLength, 0u);
}

TEST(ZrOS, MissingPathsGiveNoSpaceAndLeaveTheError)
{
    // Cleared first, so that a code left by an earlier call cannot satisfy the check below.
    ZrWindowsError::setLastError(0);
    EXPECT_FALSE(ZrOS::ZrGetDiskFreeSpace(QStringLiteral("/no/such/folder")).has_value());
    EXPECT_EQ(ZrOS::ZrGetLastError(), ZrWindowsError::makeErrorCode(ZrWindowsError::PathNotFound));
    EXPECT_FALSE(ZrOS::ZrGetVolumeInformation(QStringLiteral("/no/such/folder")).has_value());
    // Null is asked for, not merely empty, so callers can tell failure by isNull().
    EXPECT_TRUE(ZrOS::ZrGetVolumePathName(QString()).isNull());
}

TEST(ZrOS, ProgramAndUserAreThisProcesssOwn)
{
    // Filled beforehand, so a call that reports success without setting the path is caught.
    QString path = QStringLiteral("unchanged");
    ASSERT_TRUE(ZrOS::ZrGetModuleFileName(path));
    EXPECT_EQ(path, QFile::symLinkTarget(QStringLiteral("/proc/self/exe")));
    QString user;
    ASSERT_TRUE(ZrOS::ZrGetUserName(user));
    EXPECT_EQ(user, run(QStringLiteral("id"), {QStringLiteral("-un")}));
}

TEST(ZrOS, ShellFoldersMapToLinuxPlaces)
{
    QTemporaryDir dir;
    // With HOME in a temporary folder the fallback below it is known, whoever runs the test.
    const ZrTest::ScopedEnvironment home("HOME", QFile::encodeName(dir.path()));
    struct Case
    {
        // An empty value counts as unset, and a relative one is ignored as the XDG rules demand;
        // both fall back to .local/share under HOME.
        QByteArray xdgDataHome;
        int folder;
        QString expected;
    } cases[] = {
        {"/srv/data", ZrOS::ZrFolderAppData, QStringLiteral("/srv/data")},
        {"", ZrOS::ZrFolderAppData, dir.path() + QStringLiteral("/.local/share")},
        {"relative/ignored", ZrOS::ZrFolderAppData, dir.path() + QStringLiteral("/.local/share")},
        {"", ZrOS::ZrFolderCommonAppData, QStringLiteral("/var/lib")},
        {"", 38, QStringLiteral("/opt")}, // program files
        {"", 46, QStringLiteral("/var/lib")}, // common documents
    };
    for (const Case &c : cases) {
        // Set inside the loop, so each row looks up its folder under its own value.
        const ZrTest::ScopedEnvironment data("XDG_DATA_HOME", c.xdgDataHome);
        QString path;
        EXPECT_TRUE(ZrOS::ZrSHGetFolderPath(static_cast<ZrOS::ZrSHGetFolderPathID>(c.folder), path)) << c.folder;
        EXPECT_EQ(path, c.expected) << c.folder;
    }
    QString untouched = QStringLiteral("kept");
    // An id that maps to no folder gives false and leaves the string alone.
    EXPECT_FALSE(ZrOS::ZrSHGetFolderPath(static_cast<ZrOS::ZrSHGetFolderPathID>(9999), untouched));
    EXPECT_EQ(untouched, QStringLiteral("kept"));
}

TEST(ZrOS, ApplicationVersionComesFromTheVersionResource)
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("CorvellaTool"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(program).open(QIODevice::WriteOnly);
    ZrVersionResource resource;
    resource.fileVersion = {7, 4, 0, 9};
    ASSERT_EQ(ZrVersionResource::write(program, resource), 0u);
    EXPECT_EQ(ZrOS::GetApplicationVersionInfo(program), std::make_tuple(short(7), short(4), short(0), short(9)));

    // The parts come back as signed 16-bit numbers, so values above 32767 wrap: 40000 - 65536 is
    // -25536, and 65535 becomes -1. A caller who wants the original number must cast to unsigned
    // short.
    resource.fileVersion = {40000, 1, 65535, 2};
    ASSERT_EQ(ZrVersionResource::write(program, resource), 0u);
    EXPECT_EQ(ZrOS::GetApplicationVersionInfo(program), std::make_tuple(short(-25536), short(1), short(-1), short(2)));

    const QString bare = dir.filePath(QStringLiteral("Bare"));
    QFile(bare).open(QIODevice::WriteOnly);
    EXPECT_FALSE(ZrOS::GetApplicationVersionInfo(bare).has_value());
    EXPECT_FALSE(ZrOS::GetApplicationVersionInfo(dir.filePath(QStringLiteral("Missing"))).has_value());

    // The same program gets a resource that cannot be parsed; the answer must be no version, not
    // one made of zeros.
    QFile broken(ZrVersionResource::resourceFile(bare));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("{ not json");
    broken.close();
    EXPECT_FALSE(ZrOS::GetApplicationVersionInfo(bare).has_value());
}
