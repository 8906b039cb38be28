/*
 * Checks which path ZrSystemInfo::specialFolder answers for a shell folder number, first with
 * ZR_PLATFORM_ROOT naming a folder, then with it empty. Both tests point HOME and two XDG
 * variables into a temporary folder before they ask, so the expected paths do not depend on the
 * account running them. The variables belong to the whole process, so they have to be set before
 * the first lookup.
 */
#include "ZrSystemInfo.h"

#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Shell folder numbers.
enum : int {
    Desktop = 0x00,
    Programs = 0x02,
    Personal = 0x05,
    DesktopDirectory = 0x10,
    CommonPrograms = 0x17,
    CommonDesktopDirectory = 0x19,
    AppData = 0x1a,
    LocalAppData = 0x1c,
    CommonAppData = 0x23,
    ProgramFiles = 0x26,
    Profile = 0x28,
    ProgramFilesX86 = 0x2a,
    CommonProgramFiles = 0x2b,
    CommonDocuments = 0x2e,
};

// Declared after the temporary folder in each test, so it is destroyed while that folder still
// exists.
struct Environment
{
    // Puts three names into the environment without making the folders behind them.
    explicit Environment(const QTemporaryDir &dir)
        : home("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))))
        , config("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral("config"))))
        , data("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("data"))))
    {
    }
    ZrTest::ScopedEnvironment home;
    ZrTest::ScopedEnvironment config;
    ZrTest::ScopedEnvironment data;
};

} // namespace

TEST(ZrSystemInfo, SandboxRootHoldsEveryShellFolderAndMakesNone)
{
    QTemporaryDir dir;
    const Environment environment(dir);
    // A trailing separator in the variable does not double.
    const ZrTest::ScopedEnvironment root("ZR_PLATFORM_ROOT", QFile::encodeName(dir.filePath(QStringLiteral("box"))) + "/");
    const QString box = dir.filePath(QStringLiteral("box"));
    // The personal part is keyed by the effective user id, not by HOME: user 1000 gets
    // box/users/1000.
    const QString home = box + QStringLiteral("/users/") + QString::number(::geteuid());
    const struct
    {
        int csidl;
        QString expected;
    } cases[] = {
        {ProgramFiles, box + "/opt"},
        {ProgramFilesX86, box + "/opt"},
        {CommonProgramFiles, box + "/opt"},
        {CommonAppData, box + "/ProgramData"},
        {CommonDocuments, box + "/Documents"},
        {CommonDesktopDirectory, box + "/Desktop"},
        {CommonPrograms, box + "/Start Menu/Programs"},
        {Profile, home},
        {Desktop, home + "/Desktop"},
        {DesktopDirectory, home + "/Desktop"},
        {Personal, home + "/Documents"},
        {AppData, home + "/.local/share"},
        {LocalAppData, home + "/.local/share"},
        {Programs, home + "/.local/share/applications"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ZrSystemInfo::specialFolder(c.csidl), c.expected) << c.csidl;
    // Lookups must leave the disk alone: after fourteen of them the root itself is still absent.
    EXPECT_FALSE(QFileInfo::exists(box));
}

TEST(ZrSystemInfo, WithoutRootTheCommonDesktopIsTheUsersOwn)
{
    QTemporaryDir dir;
    const Environment environment(dir);
    // An empty value counts as no root, so the answers come from HOME, XDG_DATA_HOME or fixed
    // system paths.
    const ZrTest::ScopedEnvironment root("ZR_PLATFORM_ROOT", "");
    const QString desktop = dir.filePath(QStringLiteral("home/Desktop"));
    EXPECT_EQ(ZrSystemInfo::specialFolder(DesktopDirectory), desktop);
    EXPECT_EQ(ZrSystemInfo::specialFolder(CommonDesktopDirectory), desktop);
    EXPECT_EQ(ZrSystemInfo::specialFolder(AppData), dir.filePath(QStringLiteral("data")));
    EXPECT_EQ(ZrSystemInfo::specialFolder(CommonPrograms), QStringLiteral("/usr/local/share/applications"));
    EXPECT_EQ(ZrSystemInfo::specialFolder(CommonDocuments), QStringLiteral("/var/lib"));
    EXPECT_FALSE(ZrSystemInfo::specialFolder(0x18)); // common start-up folder: no place
}
