#include "ZrConfigFileDatabaseConfigurations.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrCrypt.h"
#include "ZrCustomDatabaseConfigurations.h"
#include "ZrDatabaseConnectionSettings.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrEnvironment.h"
#include "ZrEnvironmentDatabaseConfigurations.h"
#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <functional>

namespace {

ZrDatabaseConnectionSettings sample()
{
    return {"Server/3050", "/srv/Data/Main.fdb", "Admin", "Secret", "UTF8", "Reader", "PAGE_SIZE 8192",
            "/opt/lib/libfbclient.so"};
}

std::shared_ptr<ZrDatabaseConfigurations> custom(const QString &main, const QString &user, const QString &password)
{
    return std::make_shared<ZrCustomDatabaseConfigurations>(ZrHostAndDatabaseConnectionString(main),
                                                            ZrHostAndDatabaseConnectionString("files/3050:/f.fdb"),
                                                            user, password);
}

} // namespace

TEST(ZrDatabaseConnectionSettings, EqualityAndHashIgnoreCaseExceptForUserAndPassword)
{
    using Field = std::function<void(QString *fields)>;
    struct Case
    {
        const char *name;
        Field change;
        bool equal;
    } cases[] = {
        {"host", [](QString *f) { f[0] = "SERVER/3050"; }, true},
        {"database", [](QString *f) { f[1] = "/SRV/data/main.FDB"; }, true},
        {"character set", [](QString *f) { f[4] = "utf8"; }, true},
        {"role", [](QString *f) { f[5] = "reader"; }, true},
        {"create params", [](QString *f) { f[6] = "page_size 8192"; }, true},
        {"library", [](QString *f) { f[7] = "/OPT/LIB/LIBFBCLIENT.SO"; }, true},
        // U+017F folds to "s" but lower-cases to itself: equal, so the hash must agree too.
        {"long s", [](QString *f) { f[1] = QString::fromUtf8("/\xc5\xbfrv/Data/Main.fdb"); }, true},
        {"user", [](QString *f) { f[2] = "admin"; }, false},
        {"password", [](QString *f) { f[3] = "secret"; }, false},
        {"port", [](QString *f) { f[0] = "Server/3051"; }, false},
        {"database text", [](QString *f) { f[1] = "/srv/Data/Other.fdb"; }, false},
    };
    const ZrDatabaseConnectionSettings base = sample();
    for (const Case &c : cases) {
        QString fields[] = {"Server/3050", "/srv/Data/Main.fdb", "Admin", "Secret", "UTF8", "Reader",
                            "PAGE_SIZE 8192", "/opt/lib/libfbclient.so"};
        c.change(fields);
        const ZrDatabaseConnectionSettings other(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5],
                                                 fields[6], fields[7]);
        EXPECT_EQ(base == other, c.equal) << c.name;
        EXPECT_EQ(base != other, !c.equal) << c.name;
        if (c.equal)
            EXPECT_EQ(base.hash(), other.hash()) << c.name;
        else
            EXPECT_NE(base.hash(), other.hash()) << c.name;
    }
    QSet<ZrDatabaseConnectionSettings> cache{base};
    cache.insert({"server/3050", "/SRV/DATA/MAIN.FDB", "Admin", "Secret", "utf8", "READER", "page_size 8192",
                  "/opt/lib/libfbclient.so"});
    EXPECT_EQ(cache.size(), 1);
}

TEST(ZrDatabaseConnectionSettings, HashOfEmptySettingsMixesSevenEmptyFields)
{
    const auto mix = [](uint32_t x) {
        x ^= x >> 16;
        x *= 0x21F0AAADu;
        x ^= x >> 15;
        x *= 0x735A2D97u;
        x ^= x >> 15;
        return x;
    };
    uint32_t expected = 0;
    for (int i = 0; i < 7; ++i)
        expected = mix(expected + 0x9E3779B9u);
    EXPECT_EQ(ZrDatabaseConnectionSettings().hash(), expected);
    EXPECT_NE(sample().hash(), expected);
}

TEST(ZrDatabaseConnectionSettings, DerivedPartsAndMaskedText)
{
    struct Case
    {
        QString hostAndPort;
        QString host;
        unsigned short port;
    } cases[] = {
        {"server/3050", "server", 3050},
        {"server", "server", 0},
        {"3050", "3050", 3050},
        {"server/70000", "server", 0},
        {"server/65535", "server", 65535},
        {"server/", "server", 0},
        {"[::1]/3051", "[::1]", 3051},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        ZrDatabaseConnectionSettings settings(c.hostAndPort, "", "", "", "", "", "", "");
        EXPECT_EQ(settings.host(), c.host) << c.hostAndPort.toStdString();
        EXPECT_EQ(settings.port(), c.port) << c.hostAndPort.toStdString();
    }

    ZrDatabaseConnectionSettings settings("server/3050", "C:\\Data\\main.fdb", "SYSDBA", "", "UTF8", "", "", "lib");
    EXPECT_EQ(settings.hostPortAndDatabase(), "server/3050:C:\\Data\\main.fdb");
    EXPECT_EQ(settings.toString(), "Host&Port: server/3050, Database: C:\\Data\\main.fdb, User: SYSDBA, "
                                   "Password: ******, CharacterSet: UTF8, Role: , CreateParams: , LibPath: lib");
    EXPECT_FALSE(settings.isLoaded());
    ZrDatabaseConnectionSettings full = sample();
    EXPECT_TRUE(full.isLoaded());
    EXPECT_FALSE(full.toString().contains("Secret"));

    ZrDatabaseConnectionSettings literal("127.0.0.1/3050", "main.fdb", "", "", "", "", "", "");
    EXPECT_EQ(literal.ipAndPort(), "127.0.0.1/3050");
    EXPECT_EQ(literal.ipPortAndDatabase(), "127.0.0.1/3050:main.fdb");
}

TEST(ZrDatabaseEnvironment, DefaultsApplyWhenTheSourceGivesNothing)
{
    ZrDatabaseEnvironment environment(custom("server/3050:/srv/main.fdb", "", ""), "/opt/libfbclient.so", "");
    ZrDatabaseConnectionSettings settings = environment.dataConnectionSettings();
    EXPECT_EQ(settings.hostAndPort(), "server/3050");
    EXPECT_EQ(settings.database(), "/srv/main.fdb");
    EXPECT_EQ(settings.user(), "SYSDBA");
    EXPECT_EQ(settings.password(), "plumbgate");
    EXPECT_EQ(settings.characterSet(), "UTF8");
    EXPECT_EQ(settings.role(), "");
    EXPECT_EQ(settings.createParams(), "");
    EXPECT_EQ(settings.libPath(), "/opt/libfbclient.so");
    EXPECT_TRUE(settings.isLoaded());

    ZrDatabaseConnectionSettings files = environment.filesConnectionSettings();
    EXPECT_EQ(files.hostPortAndDatabase(), "files/3050:/f.fdb");

    // A bare path does not parse: host and database stay empty, the rest is filled.
    ZrDatabaseConnectionSettings bare = environment.databaseConnectionSettings("C:\\Data\\main.fdb");
    EXPECT_EQ(bare.hostAndPort(), "");
    EXPECT_EQ(bare.database(), "");
    EXPECT_EQ(bare.user(), "SYSDBA");
    EXPECT_FALSE(bare.isLoaded());

    {
        ZrTest::ScopedEnvironment configured("ZR_DEFAULT_DATABASE_PASSWORD", "site-default");
        EXPECT_EQ(environment.dataConnectionSettings().password(), "site-default");
    }
    EXPECT_EQ(environment.dataConnectionSettings().password(), "plumbgate");
}

TEST(ZrDatabaseEnvironment, StoredPasswordIsDecryptedWithTheUserName)
{
    const QString forSysdba = ZrCrypt::Encrypt(QStringLiteral("s3cr\u00e9t"), QStringLiteral("SYSDBA"));
    const QString forAlice = ZrCrypt::Encrypt(QStringLiteral("alice-pw"), QStringLiteral("alice"));
    ASSERT_FALSE(forSysdba.isEmpty());
    struct Case
    {
        QString user;
        QString stored;
        QString password;
    } cases[] = {
        {"", forSysdba, QStringLiteral("s3cr\u00e9t")},
        {"alice", forAlice, "alice-pw"},
        // Wrong key or damaged text: no password, no exception.
        {"bob", forAlice, ""},
        {"", "bm90IGVuY3J5cHRlZA==", ""},
    };
    for (const Case &c : cases) {
        ZrDatabaseEnvironment environment(custom("h/1:db", c.user, c.stored), "", "WIN1252");
        ZrDatabaseConnectionSettings settings = environment.dataConnectionSettings();
        EXPECT_EQ(settings.password(), c.password) << c.user.toStdString();
        EXPECT_EQ(settings.user(), c.user.isEmpty() ? "SYSDBA" : c.user);
        EXPECT_EQ(settings.characterSet(), "WIN1252");
    }
}

TEST(ZrDatabaseEnvironment, EnvironmentSourceIsAskedOnEveryCall)
{
    ZrEnvironment environment;
    environment.setAttribute(eiMainDatabase, QStringLiteral("one/3050:/a.fdb"));
    environment.setAttribute(eiDatabaseUserName, QStringLiteral("carol"));
    environment.setAttribute(eiDatabasePassword, ZrCrypt::Encrypt(QStringLiteral("pw"), QStringLiteral("carol")));
    ZrDatabaseEnvironment database(&environment, "", "");
    const ZrDatabaseEnvironment copy = database;
    EXPECT_EQ(database.dataConnectionSettings().hostPortAndDatabase(), "one/3050:/a.fdb");
    EXPECT_EQ(database.dataConnectionSettings().password(), "pw");

    environment.setAttribute(eiMainDatabase, QStringLiteral("two/3050:/b.fdb"));
    environment.setAttribute(eiDatabasePassword, QString());
    ZrDatabaseEnvironment fromCopy = copy;
    EXPECT_EQ(fromCopy.dataConnectionSettings().hostPortAndDatabase(), "two/3050:/b.fdb");
    EXPECT_EQ(fromCopy.dataConnectionSettings().user(), "carol");
    EXPECT_EQ(fromCopy.dataConnectionSettings().password(), "plumbgate");
}

TEST(ZrDatabaseEnvironment, ConfigurationFileNeverSuppliesUserOrPassword)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Workstation.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Directories]\nDocuments=main/3050:/m.fdb\nFiles=files/3050:/f.fdb\n"
               "[Firebird]\nUserName=alice\nPassword=stored\n");
    file.close();
    ZrCorvellaConfigFile config;
    ASSERT_TRUE(config.open(path));

    ZrConfigFileDatabaseConfigurations configurations(config);
    EXPECT_EQ(configurations.mainDatabasePath(), "main/3050:/m.fdb");
    EXPECT_EQ(configurations.filesDatabasePath(), "files/3050:/f.fdb");
    EXPECT_EQ(configurations.databaseUsername(), "");
    EXPECT_EQ(configurations.databasePassword(), "");

    ZrDatabaseEnvironment environment(config, "", "");
    ZrDatabaseConnectionSettings files = environment.filesConnectionSettings();
    EXPECT_EQ(files.hostPortAndDatabase(), "files/3050:/f.fdb");
    EXPECT_EQ(files.user(), "SYSDBA");
    EXPECT_EQ(files.password(), "plumbgate");
}
