/*
 * Tests completeFirebirdFolder(), first on an empty folder, then on one from which a real Firebird
 * server is registered, started and queried. An empty return value means success. The second test
 * is skipped where the server is not installed.
 */
#include "ZrFirebirdInstallationFixture.h"

#include <ZrTestSupport.h>

#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>

using ZrProcessTest::FirebirdInstallation;

TEST(ZrFirebirdFolder, FolderWithoutConfigurationIsLeftAlone)
{
    QTemporaryDir dir;
    EXPECT_TRUE(ZrFirebirdFolder::completeFirebirdFolder(dir.path(), QStringLiteral("x")).isEmpty());
    // QDir::System makes the listing include broken links too, so a stray one would be noticed.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
}

TEST(ZrFirebirdFolder, CompletedFolderServesTheServer)
{
    if (!FirebirdInstallation::available())
        GTEST_SKIP() << "Debian's Firebird server is not installed";
    QTemporaryDir dir;
    // Declared before the fixture and therefore destroyed after it, so the fixture's teardown
    // still runs its service tool inside the sandbox.
    const ZrTest::ScopedEnvironment sandbox("ZR_PLATFORM_ROOT", QFile::encodeName(dir.filePath(QStringLiteral("box"))));
    FirebirdInstallation firebird(dir.filePath(QStringLiteral("fb")));
    ASSERT_NE(firebird.port(), 0);
    // The apostrophe checks that a password containing a quote character still works for the
    // login.
    ASSERT_TRUE(firebird.registerAndStart(QStringLiteral("ZrFolderTest"), QStringLiteral("it's a secret")));
    const ZrProcessTest::ToolResult answer = firebird.query(firebird.port(), QStringLiteral("it's a secret"));
    EXPECT_EQ(answer.exitCode, 0) << answer.err.toStdString();
    EXPECT_TRUE(answer.out.contains(QStringLiteral("zr-answer"))) << answer.out.toStdString();
    for (const char *name : {"plugins", "firebird.msg", "intl/libfbintl.so", "lock", "security3.fdb"})
        EXPECT_TRUE(QFileInfo::exists(firebird.folder() + QLatin1Char('/') + QLatin1String(name))) << name;

    // A second run keeps the security database and its password.
    const QDateTime made = QFileInfo(firebird.folder() + QStringLiteral("/security3.fdb")).birthTime();
    EXPECT_TRUE(ZrFirebirdFolder::completeFirebirdFolder(firebird.folder(), QStringLiteral("other")).isEmpty());
    // A wait of 0 gives a single attempt, which is enough because the server is already running.
    EXPECT_EQ(firebird.query(firebird.port(), QStringLiteral("it's a secret"), 0).exitCode, 0);
    Q_UNUSED(made);
}
