/*
 * Tests how the database password is generated, stored in a program folder's ini and read back.
 * Storing returns an error text, empty on success, and the stored form decrypts with the user
 * name; reading prefers it to the fallback from the environment. File modes are checked alongside
 * the content, since the ini has to end up readable by its owner alone.
 */
#include "ZrDatabaseLogin.h"

#include "ZrFileFormatsTestSupport.h"

#include "ZrCrypt.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrEnvironment.h"
#include "ZrSettingsFiles.h"

#include <ZrTestSupport.h>

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ZrFileFormatsTest;

namespace {

// Uses lstat, so a link is judged itself and not its target. A failure gives 07777, a mode no test
// here expects.
mode_t modeOf(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : mode_t(07777);
}

} // namespace

TEST(ZrDatabaseLogin, GeneratedPasswordsAreLongLettersAndDigitsAndDiffer)
{
    const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{24}$"));
    QSet<QString> seen;
    QSet<QChar> characters;
    for (int i = 0; i < 500; ++i) {
        const QString password = ZrDatabaseLogin::generatePassword();
        ASSERT_TRUE(plain.match(password).hasMatch()) << password.toStdString();
        seen.insert(password);
        for (const QChar c : password)
            characters.insert(c);
    }
    EXPECT_EQ(seen.size(), 500);
    // 26 + 26 + 10 = 62 characters. With 500 * 24 = 12000 drawn, a missing one points to a
    // generator that cannot pick it.
    EXPECT_EQ(characters.size(), 62);
}

// The stored form is what the suite's programs read: the database environment over the
// installation's environment decrypts it; the file stays the owner's through later rewrites.
TEST(ZrDatabaseLogin, StoredPasswordIsTheOwnersAndReachesTheDatabaseEnvironment)
{
    QTemporaryDir dir;
    const QString program = dir.path();
    const QString ini = ZrDatabaseLogin::productIni(program);
    writeFile(ini, "[General]\r\nName=kept\r\n");
    // Starts from a mode that lets others read, so the 0600 found below must come from
    // storePassword.
    ASSERT_EQ(::chmod(QFile::encodeName(ini).constData(), 0644), 0);
    const ZrTest::ScopedEnvironment fallback("ZR_DEFAULT_DATABASE_PASSWORD", "site-default");
    EXPECT_EQ(ZrDatabaseLogin::password(program), QStringLiteral("site-default"));

    const QString password = QStringLiteral("Abc123def456ghi789jkl012");
    ASSERT_EQ(ZrDatabaseLogin::storePassword(program, password), QString());
    EXPECT_EQ(modeOf(ini), mode_t(0600));
    const QByteArray text = readFile(ini);
    EXPECT_FALSE(text.contains(password.toLatin1())) << text.toStdString();
    EXPECT_TRUE(text.contains("Name=kept")) << text.toStdString();
    EXPECT_EQ(ZrDatabaseLogin::storedUserName(program), QStringLiteral("SYSDBA"));
    EXPECT_EQ(ZrCrypt::Decrypt(ZrDatabaseLogin::storedPassword(program), QStringLiteral("SYSDBA")), password);
    // The fallback variable is still set here, so this shows that the stored password wins.
    EXPECT_EQ(ZrDatabaseLogin::password(program), password);

    ZrEnvironment environment;
    ZrDatabaseLogin::applyTo(&environment, program);
    EXPECT_EQ(ZrDatabaseEnvironment(&environment, QString(), QString()).dataConnectionSettings().password(), password);

    // Rewrites an unrelated key through the general ini writer, which must carry the 0600 over.
    ASSERT_TRUE(WriteIniProfileString(QStringLiteral("General"), QStringLiteral("VersionGUID"), QStringLiteral("{x}"), ini));
    EXPECT_EQ(modeOf(ini), mode_t(0600));
    EXPECT_EQ(ZrDatabaseLogin::password(program), password);
}

TEST(ZrDatabaseLogin, LinkAtTheProductIniOrNoProgramFolderIsRefused)
{
    QTemporaryDir dir;
    const QString outside = dir.filePath(QStringLiteral("outside.ini"));
    writeFile(outside, "[General]\nName=outside\n");
    ASSERT_EQ(::chmod(QFile::encodeName(outside).constData(), 0644), 0);
    const QString program = dir.filePath(QStringLiteral("Program"));
    ASSERT_TRUE(QDir().mkpath(program));
    // Writing through this link would change the outside file or its mode, so both are compared
    // below.
    ASSERT_TRUE(QFile::link(outside, ZrDatabaseLogin::productIni(program)));

    EXPECT_NE(ZrDatabaseLogin::storePassword(program, QStringLiteral("secret")), QString());
    EXPECT_EQ(readFile(outside), QByteArray("[General]\nName=outside\n"));
    EXPECT_EQ(modeOf(outside), mode_t(0644));
    EXPECT_NE(ZrDatabaseLogin::storePassword(QString(), QStringLiteral("secret")), QString());
}
