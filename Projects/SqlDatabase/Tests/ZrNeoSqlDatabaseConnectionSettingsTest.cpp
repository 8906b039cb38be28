// Connection settings of the synchronous SQL API: splitting, texts, equality and hash, and the
// registry of settings sources.

#include "ZrNeoSqlDatabaseConnectionSettings.h"

#include "ZrDatabaseConnectionSettings.h"

#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using ZrTest::exceptionText;

// Empties both registry slots after each test.
class ZrNeoSqlSettingsRegistry : public ::testing::Test
{
protected:
    using Function = ZrNeoSqlDatabaseConnectionSettings::GetSqlEnvironmentFunction;

    // The registry is static, so a source left behind would answer in the tests that follow. The
    // empty value is typed as Function to select the function overload, since there is also one
    // that takes an environment pointer.
    void TearDown() override
    {
        ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlDataDatabase, Function());
        ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlFilesDatabase, Function());
    }
};

} // namespace

TEST(ZrNeoSqlSettings, SplitsHostPortAndPathOnlyWhenEveryPartIsValid)
{
    struct Case
    {
        const char *text;
        // Selects the function under test: with a path the text goes to the three-part split,
        // otherwise to the host and port split.
        bool withPath;
        // When this is false the host, port and path of the case are not looked at. Refused are a
        // missing host or port, a second slash, and 70000, which is beyond the 65535 an unsigned
        // short can hold.
        bool splits;
        const char *host;
        unsigned short port;
        // The first colon after the port ends the server part, so the colon of the drive letter in
        // "dbserver/3050:C:\\Data\\main.fdb" stays in the path. An empty path after the colon is
        // accepted.
        const char *path;
    } cases[] = {
        {"dbserver/3050", false, true, "dbserver", 3050, ""},
        {"dbserver", false, false, "", 0, ""},
        {"/3050", false, false, "", 0, ""},
        {"dbserver/", false, false, "", 0, ""},
        {"dbserver/70000", false, false, "", 0, ""},
        {"a/b/3050", false, false, "", 0, ""},
        {"dbserver/3050:C:\\Data\\main.fdb", true, true, "dbserver", 3050, "C:\\Data\\main.fdb"},
        {"dbserver/3050:", true, true, "dbserver", 3050, ""},
        {"dbserver:C:\\main.fdb", true, false, "", 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Recognisable start values show whether a failed split has written to its output
        // arguments.
        QString host = QStringLiteral("untouched");
        unsigned short port = 7;
        QString path = QStringLiteral("untouched");
        const QString text = QString::fromLatin1(c.text);
        const bool split = c.withPath
            ? ZrNeoSqlDatabaseConnectionSettings::SplitHostAndPortAndDatabasePath(text, host, port, path)
            : ZrNeoSqlDatabaseConnectionSettings::SplitHostAndPort(text, host, port);
        EXPECT_EQ(split, c.splits);
        if (c.splits) {
            EXPECT_EQ(host, QString::fromLatin1(c.host));
            EXPECT_EQ(port, c.port);
            if (c.withPath) {
                EXPECT_EQ(path, QString::fromLatin1(c.path));
            }
        } else {
            // A failed split must leave every output as it was, even if the host part alone was
            // readable, as in "dbserver/70000". Callers can thus keep their defaults.
            EXPECT_EQ(host, QStringLiteral("untouched"));
            EXPECT_EQ(port, 7);
            EXPECT_EQ(path, QStringLiteral("untouched"));
        }
    }
}

TEST(ZrNeoSqlSettings, TextsJoinThePartsAndNeverShowThePassword)
{
    const ZrNeoSqlDatabaseConnectionSettings settings(QStringLiteral("dbserver/3050"), QStringLiteral("employee"),
                                                      QStringLiteral("SYSDBA"), QStringLiteral("secret"));
    EXPECT_EQ(settings.getHostAndPort(), QStringLiteral("dbserver/3050"));
    EXPECT_EQ(settings.getHostPortAndDatabase(), QStringLiteral("dbserver/3050:employee"));
    EXPECT_EQ(settings.toString(),
              QStringLiteral("Host: dbserver, Port: 3050, Database: employee, User: SYSDBA, Password: ***"));
    // The stars appear for an empty password too, so the text does not tell whether one is set.
    EXPECT_TRUE(ZrNeoSqlDatabaseConnectionSettings(QStringLiteral("h/1"), {}, {}, {}).toString().endsWith("***"));

    // Text that does not split leaves host and port empty.
    const ZrNeoSqlDatabaseConnectionSettings unsplit(QStringLiteral("dbserver"), QStringLiteral("db"), {}, {});
    // The constructor does not throw for such text; the parts just stay empty, so a caller has to
    // look at the host to notice.
    EXPECT_TRUE(unsplit.getHost().isEmpty());
    EXPECT_EQ(unsplit.getPort(), 0);

    // An IPv6 address keeps its brackets in the connection text.
    const ZrNeoSqlDatabaseConnectionSettings ipv6(QStringLiteral("[::1]/3050"), QStringLiteral("db"), {}, {});
    // The host is kept without brackets. They are added again when the connection text is built,
    // because the colons of the address would otherwise run into the one before the database name.
    EXPECT_EQ(ipv6.getHost(), QStringLiteral("::1"));
    EXPECT_EQ(ipv6.getHostPortAndDatabase(), QStringLiteral("[::1]/3050:db"));
}

TEST(ZrNeoSqlSettings, CaseOfHostAndDatabaseIsIgnoredByEqualityAndHash)
{
    const ZrNeoSqlDatabaseConnectionSettings base(QStringLiteral("dbserver/3050"), QStringLiteral("/data/Main.fdb"),
                                                  QStringLiteral("sysdba"), QStringLiteral("pw"));
    struct Case
    {
        const char *hostAndPort;
        const char *database;
        const char *user;
        const char *password;
        // Host and database ignore letter case, user and password do not: "SYSDBA" against
        // "sysdba" and "PW" against "pw" must both be unequal.
        bool equal;
    } cases[] = {
        {"dbserver/3050", "/data/Main.fdb", "sysdba", "pw", true},
        {"DBSERVER/3050", "/DATA/main.FDB", "sysdba", "pw", true},
        {"dbserver/3051", "/data/Main.fdb", "sysdba", "pw", false},
        {"dbserver/3050", "/data/Other.fdb", "sysdba", "pw", false},
        {"dbserver/3050", "/data/Main.fdb", "SYSDBA", "pw", false},
        {"dbserver/3050", "/data/Main.fdb", "sysdba", "PW", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.hostAndPort) + " " + c.database + " " + c.user + " " + c.password);
        const ZrNeoSqlDatabaseConnectionSettings other(QString::fromLatin1(c.hostAndPort),
                                                       QString::fromLatin1(c.database), QString::fromLatin1(c.user),
                                                       QString::fromLatin1(c.password));
        EXPECT_EQ(base == other, c.equal);
        // Both operators are checked, so they cannot drift apart.
        EXPECT_EQ(base != other, !c.equal);
        if (c.equal) {
            // Equal settings must have equal hashes, or a hash table would miss an entry that
            // differs just in the case of its host or path. Whoever changes the equality has to
            // change the hash with it.
            EXPECT_EQ(base.hash(), other.hash());
        } else {
            // Different settings may share a 32-bit hash in principle. This holds for the fixed
            // values of the table, and a newly added case could collide by chance.
            EXPECT_NE(base.hash(), other.hash());
        }
    }
}

TEST(ZrNeoSqlSettings, HashIsTheChainedThirtyTwoBitMix)
{
    // Worked out by hand from the mixing step: the empty text hashes to 0, "a" to
    // mix(0x9e3779b9 + 0x61).
    auto mix = [](uint32_t x) {
        // The shifts carry high bits down and the multiplications carry low bits up, all in
        // unsigned arithmetic that wraps at 32 bits. The value 0 stays 0.
        x ^= x >> 16;
        x *= 0x21f0aaadU;
        x ^= x >> 15;
        x *= 0x735a2d97U;
        x ^= x >> 15;
        return x;
    };
    // One step of the chain: the hash so far is the seed, and the next value is added together
    // with a constant, so that a zero value still changes the result.
    auto combine = [&](uint32_t seed, uint32_t value) { return mix(seed + 0x9e3779b9U + value); };
    const uint32_t a = combine(0, 'a');
    // host "a", database "", port 1, user "", password "".
    const uint32_t expected = combine(combine(combine(combine(a, 0), 1), 0), 0);
    // The host is given as "A" but the expected value is built from 'a', so the text must be
    // folded to lower case before it is hashed.
    EXPECT_EQ(ZrNeoSqlDatabaseConnectionSettings(QStringLiteral("A/1"), {}, {}, {}).hash(), expected);
}

TEST(ZrNeoSqlSettings, CoreSettingsGiveHostPortDatabaseUserAndPassword)
{
    // Charset and role are filled in although the other class has no place for them. The
    // comparison below shows that they are dropped and do not disturb the four parts that are
    // kept.
    const ZrDatabaseConnectionSettings core(QStringLiteral("dbserver/3050"), QStringLiteral("main"),
                                            QStringLiteral("user"), QStringLiteral("pw"), QStringLiteral("UTF8"),
                                            QStringLiteral("role"), {}, {});
    ZrNeoSqlDatabaseConnectionSettings settings(core);
    EXPECT_EQ(settings, ZrNeoSqlDatabaseConnectionSettings(QStringLiteral("dbserver/3050"), QStringLiteral("main"),
                                                           QStringLiteral("user"), QStringLiteral("pw")));
    ZrNeoSqlDatabaseConnectionSettings swapped;
    swapped.swap(settings);
    EXPECT_EQ(swapped.getDatabase(), QStringLiteral("main"));
    // Compared with a fresh default object and not with an empty text, because the default
    // constructor asks the source registered for ZrNeoSqlDataDatabase. The swap must hand over
    // whatever that gave.
    EXPECT_EQ(settings.getDatabase(), ZrNeoSqlDatabaseConnectionSettings().getDatabase());
}

TEST_F(ZrNeoSqlSettingsRegistry, SourcesAreAskedPerIdAndReplaceable)
{
    // Nothing registered: empty settings.
    const ZrNeoSqlDatabaseConnectionSettings none(ZrNeoSqlFilesDatabase);
    EXPECT_TRUE(none.getHost().isEmpty());
    EXPECT_EQ(none.getPort(), 0);

    ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(
        ZrNeoSqlDataDatabase, [](ZrNeoSqlDatabase id, QString &host, unsigned short &port, QString &path,
                                 QString &user, QString &password) {
            host = QStringLiteral("data");
            port = 3050;
            // Writes the id it was called with into the path, so the text "data/3050:0" below
            // proves which slot was asked.
            path = QString::number(int(id));
            user = QStringLiteral("u");
            password = QStringLiteral("p");
        });
    // The default constructor asks the slot of ZrNeoSqlDataDatabase. The source is called while
    // the object is built and the values are kept in it.
    const ZrNeoSqlDatabaseConnectionSettings before;
    EXPECT_EQ(before.getHostPortAndDatabase(), QStringLiteral("data/3050:0"));
    // The slots are separate: a source for one id does not answer for the other.
    EXPECT_TRUE(ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlFilesDatabase).getHost().isEmpty());

    // A registered copy of core settings is not affected by later changes of the original.
    ZrDatabaseConnectionSettings core(QStringLiteral("files/3051"), QStringLiteral("files.fdb"), {}, {}, {}, {}, {},
                                      {});
    ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(ZrNeoSqlDataDatabase, core);
    core = ZrDatabaseConnectionSettings();
    EXPECT_EQ(ZrNeoSqlDatabaseConnectionSettings().getHostPortAndDatabase(), QStringLiteral("files/3051:files.fdb"));
    // The older object still has the values of the first source, because replacing a source
    // affects only objects built afterwards.
    EXPECT_EQ(before.getHostPortAndDatabase(), QStringLiteral("data/3050:0"));

    // An id outside the known ones throws, both when settings are built and when a source is
    // registered, even if that source is empty.
    EXPECT_EQ(exceptionText([] { ZrNeoSqlDatabaseConnectionSettings settings(ZrNeoSqlDatabase(2)); }), "Unknown database");
    EXPECT_EQ(exceptionText([] {
                  ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(
                      ZrNeoSqlDatabase(2), ZrNeoSqlDatabaseConnectionSettings::GetSqlEnvironmentFunction());
              }),
              "Unknown database");
    // The cast chooses the overload for an environment pointer. Null is an error there, unlike an
    // empty function, which clears the slot.
    EXPECT_EQ(exceptionText([] {
                  ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(
                      ZrNeoSqlFilesDatabase, static_cast<const ZrIEnvironment *>(nullptr));
              }),
              "Environment must not be null");
    // The slot kept its source.
    EXPECT_EQ(ZrNeoSqlDatabaseConnectionSettings(ZrNeoSqlFilesDatabase).getPort(), 0);

    // A throwing source throws out of the constructor.
    ZrNeoSqlDatabaseConnectionSettings::SetGetSqlEnvironmentFunction(
        ZrNeoSqlFilesDatabase,
        [](ZrNeoSqlDatabase, QString &, unsigned short &, QString &, QString &, QString &) {
            throw std::runtime_error("no configuration");
        });
    // The text arrives unchanged, so the constructor neither swallows the error nor wraps it in a
    // message of its own.
    EXPECT_EQ(exceptionText([] { ZrNeoSqlDatabaseConnectionSettings settings(ZrNeoSqlFilesDatabase); }), "no configuration");
}
