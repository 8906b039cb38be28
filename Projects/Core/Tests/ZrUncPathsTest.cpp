/*
 * Checks how UNC paths are recognised, split and translated to and from local paths, how share
 * names are found, and how a server name is turned into an address. The splitting and address
 * tests need no shares, while the fixture tests first register two nested folders of a temporary
 * directory in the share table. Each of these then runs a table of inputs through both the wide
 * function, whose result is an allocated buffer, and the ZrString form. Both forms must agree,
 * also on input that cannot be translated.
 */
#include "ZrUncPaths.h"

#include "ZrShareTable.h"
#include "ZrString.h"
#include "ZrSystemInfo.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace {

// Pairs with take(): the wide functions hand their caller a buffer that has to be released with
// std::free, so a plain unique_ptr, which uses delete, would not match.
struct FreeDeleter
{
    void operator()(wchar_t *text) const { std::free(text); }
};

// The result of a wide function as a text; "<null>" for null.
QString take(wchar_t *text)
{
    // Owns the buffer until the return value has been built from it, so every caller of take() is
    // spared the release. A null pointer is held without the deleter running.
    std::unique_ptr<wchar_t, FreeDeleter> owned(text);
    return text ? QString::fromWCharArray(text) : QStringLiteral("<null>");
}

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

class ZrUncPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Data2 begins with the same letters as Data but is a sibling of it, and Other is never
        // shared. Both serve as folders that must not be translated.
        for (const char *folder : {"Data/Sub/Deep", "Data2", "Other"})
            ASSERT_TRUE(QDir().mkpath(m_dir.filePath(folder)));
        // Data contains the folder of Nested, so a path below Data/Sub lies in two shares at once
        // and the tests can see which one is picked. A result of 0 means the share was added.
        ASSERT_EQ(ZrShareTable::add({"Data", m_dir.filePath("Data"), "", {}}), 0u);
        ASSERT_EQ(ZrShareTable::add({"Nested", m_dir.filePath("Data/Sub"), "", {}}), 0u);
        m_computer = ZrSystemInfo::computerName().value_or(QString());
        // An empty name would make unc() build paths without a server, and the later comparisons
        // would mean nothing.
        ASSERT_FALSE(m_computer.isEmpty());
    }

    QString local(const QString &relative) const { return m_dir.filePath(relative); }
    QString unc(const QString &rest) const { return QStringLiteral("\\\\") + m_computer + QLatin1Char('\\') + rest; }

    // Must stay above m_root, whose initialiser reads the path of this directory. Both are ready
    // before SetUp() adds the shares, so the table is already working with the redirected root.
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.path() + "/platform")};
    QString m_computer;
};

} // namespace

TEST(ZrUncPaths, RecognisesAndSplitsUncPaths)
{
    struct Case
    {
        QString path;
        bool unc;
        QString server;
        QString share;
        QString rest;
    } cases[] = {
        {"\\\\", false, "", "", ""},
        {"\\\\a", true, "a", "", ""},
        {"\\\\server", true, "server", "", ""},
        {"\\\\server\\share", true, "server", "share", ""},
        {"\\\\server\\share\\", true, "server", "share", ""},
        {"\\\\server\\share\\dir\\file.txt", true, "server", "share", "dir\\file.txt"},
        {"//server/share/dir/file.txt", true, "server", "share", "dir/file.txt"},
        {"\\/server/share", true, "server", "share", ""},
        {"\\server\\share", false, "", "", ""},
        {"C:\\Data", false, "", "", ""},
        {"/srv/data", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case &c : cases) {
        const std::wstring path = wide(c.path);
        EXPECT_EQ(IsUNCPathW(path.c_str()), c.unc) << c.path.toStdString();
        EXPECT_EQ(IsUNCPathA(c.path.toUtf8().constData()), c.unc) << c.path.toStdString();
        // The buffers start with a text, so an expected empty part proves that the function really
        // cleared it, also for paths that are not UNC paths.
        wchar_t server[ZrUncPathBufferSize] = L"x";
        wchar_t share[ZrUncPathBufferSize] = L"x";
        wchar_t rest[ZrUncPathBufferSize] = L"x";
        SplitUNCPath(path.c_str(), server, share, rest);
        EXPECT_EQ(QString::fromWCharArray(server), c.server) << c.path.toStdString();
        EXPECT_EQ(QString::fromWCharArray(share), c.share) << c.path.toStdString();
        // The rest keeps the separators of the input: "//server/share/dir/file.txt" yields
        // "dir/file.txt", not "dir\file.txt".
        EXPECT_EQ(QString::fromWCharArray(rest), c.rest) << c.path.toStdString();
    }
    EXPECT_FALSE(IsUNCPathW(nullptr));
    EXPECT_FALSE(IsUNCPathA(nullptr));

    // Parts longer than the buffers are cut, never written past them.
    const std::wstring longPath = L"\\\\" + std::wstring(400, L's') + L"\\share";
    wchar_t server[ZrUncPathBufferSize];
    wchar_t share[ZrUncPathBufferSize];
    wchar_t rest[ZrUncPathBufferSize];
    SplitUNCPath(longPath.c_str(), server, share, rest);
    // Of the 400 letters one less than the buffer size remains, since the last place is taken by
    // the terminator. The share after it is still found whole, so cutting one part does not shift
    // the next.
    EXPECT_EQ(std::wstring(server), std::wstring(ZrUncPathBufferSize - 1, L's'));
    EXPECT_EQ(std::wstring(share), L"share");
}

TEST_F(ZrUncPathsTest, LocalPathsInSharedFoldersBecomeUncPaths)
{
    struct Case
    {
        QString path;
        QString expected;
    } cases[] = {
        {local("Data/Other/File.txt"), unc("Data\\Other\\File.txt")},
        {local("Data"), unc("Data")},
        {local("Data/"), unc("Data")},
        // The share with the longest folder wins.
        {local("Data/Sub/Deep/x.fdb"), unc("Nested\\Deep\\x.fdb")},
        // Whole components only: Data does not hold Data2.
        {local("Data2/File.txt"), local("Data2/File.txt")},
        {local("Other/File.txt"), local("Other/File.txt")},
        {"relative/Data/File.txt", "relative/Data/File.txt"},
        {"\\\\server\\share\\x", "\\\\server\\share\\x"},
        {"C:\\Data\\x", "C:\\Data\\x"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(take(PathToUNCPathW(wide(c.path).c_str())), c.expected) << c.path.toStdString();
        ZrString result;
        // The result is 1 even for paths that come back unchanged, so it does not tell whether a
        // share was found.
        EXPECT_EQ(PathToUNCPath(result, c.path), 1);
        EXPECT_EQ(result, c.expected) << c.path.toStdString();
    }
    EXPECT_EQ(PathToUNCPathW(nullptr), nullptr);
}

TEST_F(ZrUncPathsTest, UncPathsOnThisComputerBecomeLocalPaths)
{
    // Differs from the registered share in two ways, forward slashes and a small "data", and must
    // still lead to the folder Data.
    const QString slashed = QStringLiteral("//") + m_computer + QStringLiteral("/data/Sub/x.fdb");
    // Dot segments are judged by where they end. "Nested\Deep\..\.." climbs from Data/Sub/Deep to
    // Data, above the shared Data/Sub, so the path stays as it is. "Data\Sub\..\ok" ends at
    // Data/ok, still inside the share, and is translated.
    struct Case
    {
        QString path;
        QString expected;
    } cases[] = {
        {unc("Data\\Sub\\x.fdb"), local("Data/Sub/x.fdb")},
        {slashed, local("Data/Sub/x.fdb")},
        {unc("Data"), local("Data")},
        {unc("Data\\"), local("Data")},
        {unc("Nested\\Deep"), local("Data/Sub/Deep")},
        {QStringLiteral("\\\\localhost\\Data\\a"), local("Data/a")},
        {unc("Missing\\x"), unc("Missing\\x")},
        // Only this computer's shares are known here.
        {QStringLiteral("\\\\elsewhere-host\\Data\\a"), QStringLiteral("\\\\elsewhere-host\\Data\\a")},
        // A rest may not lead out of the shared folder.
        {unc("Data\\..\\Other\\secret"), unc("Data\\..\\Other\\secret")},
        {unc("Nested\\Deep\\..\\..\\x"), unc("Nested\\Deep\\..\\..\\x")},
        {unc("Data\\Sub\\..\\ok"), local("Data/ok")},
        {local("Data/x"), local("Data/x")},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(take(UNCPathToPathW(wide(c.path).c_str())), c.expected) << c.path.toStdString();
        ZrString result;
        EXPECT_EQ(UNCPathToPath(result, c.path), 1);
        EXPECT_EQ(result, c.expected) << c.path.toStdString();
    }
    EXPECT_EQ(UNCPathToPathW(nullptr), nullptr);
}

TEST_F(ZrUncPathsTest, ShareNamesOfUncPathsAndSharedFolders)
{
    // A UNC path gives its last component without the extension, so a deeper path yields "file"
    // rather than "share". A local path gives a name only if it is itself a registered folder.
    struct Case
    {
        QString path;
        QString expected;
    } cases[] = {
        {"\\\\server\\Projects", "Projects"},
        {"//server/Projects", "Projects"},
        {"\\\\server\\share\\dir\\file.txt", "file"},
        {local("Data"), "Data"},
        {local("Data/Sub"), "Nested"},
        // Exactly the shared folder: no trailing separator, nothing below it.
        {local("Data/"), "<null>"},
        {local("Data/Sub/Deep"), "<null>"},
        {local("Other"), "<null>"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(take(GetNetShareNameW(wide(c.path).c_str())), c.expected) << c.path.toStdString();
        // The preset text shows that a failed lookup leaves the output alone. The overload that
        // returns its result has no such flag and reports failure as an empty string.
        ZrString result(QStringLiteral("untouched"));
        const bool found = GetNetShareName(result, c.path);
        EXPECT_EQ(found, c.expected != "<null>") << c.path.toStdString();
        EXPECT_EQ(result, found ? c.expected : QStringLiteral("untouched"));
        EXPECT_EQ(GetNetShareName(ZrString(c.path)), found ? c.expected : QString());
    }
    EXPECT_EQ(GetNetShareNameW(nullptr), nullptr);
}

TEST(ZrUncPaths, HostNameToIpReplacesTheServerByItsAddress)
{
    ZrString result(QStringLiteral("untouched"));
    EXPECT_EQ(HostNameToIP(result, QStringLiteral("/srv/data/file.txt")), 0);
    EXPECT_EQ(HostNameToIP(result, QStringLiteral("C:\\Data\\file.txt")), 0);
    // Names below .invalid are reserved and never resolve, so this reaches the failed lookup
    // without depending on a real host.
    EXPECT_EQ(HostNameToIP(result, QStringLiteral("\\\\no-such-host.invalid\\share\\x")), 0);
    // One check covers the three calls above, as none of them may write to the result when it
    // returns 0.
    EXPECT_EQ(result, "untouched");

    EXPECT_EQ(HostNameToIP(result, QStringLiteral("\\\\127.0.0.1\\share\\dir\\file.txt")), 1);
    EXPECT_EQ(result, "\\\\127.0.0.1\\share\\dir\\file.txt");

    ASSERT_EQ(HostNameToIP(result, QStringLiteral("//localhost/share/dir")), 1);
    // Either loopback address may come first for localhost, depending on the system. The IPv4 form
    // also shows that the forward slashes of the input come out as backslashes.
    EXPECT_TRUE(result == "\\\\127.0.0.1\\share\\dir" || result.startsWith("\\\\[::1]") || result.startsWith("\\\\::1"))
        << result.toStdString();
}
