/*
 * Checks splitting and joining of connection texts of the form host/port:path. The static split
 * functions hand out views, and their numeric overloads also need the port to read as a number, so
 * a text can split while its port is rejected. An object keeps the whole text and exposes the same
 * parts, which are empty if the text does not split. Joining puts brackets around an IPv6 host and
 * splitting takes them off again.
 */
#include "ZrHostAndDatabaseConnectionString.h"

#include <gtest/gtest.h>

using Cs = ZrHostAndDatabaseConnectionString;

TEST(ZrHostAndDatabaseConnectionString, SplitsTheFullForm)
{
    struct Case
    {
        // Rows that must not split give only the first two values; the defaults fill in the rest.
        const char *text;
        bool splits;
        const char *host = "";
        const char *port = "";
        const char *hostAndPort = "";
        const char *path = "";
        bool numericPort = false; // the port also reads as a number
        unsigned short portNumber = 0;
    } cases[] = {
        {"srv/3050:C:\\db\\a.fdb", true, "srv", "3050", "srv/3050", "C:\\db\\a.fdb", true, 3050},
        {"srv/3050:", true, "srv", "3050", "srv/3050", "", true, 3050},
        {"srv/3050/x:y", true, "srv", "3050/x", "srv/3050/x", "y", false, 0},
        {"srv/70000:x", true, "srv", "70000", "srv/70000", "x", false, 0},
        {"srv/abc:x", true, "srv", "abc", "srv/abc", "x", false, 0},
        {"srv/65535:/var/db.fdb", true, "srv", "65535", "srv/65535", "/var/db.fdb", true, 65535},
        {"[::1]/3050:/db.fdb", true, "::1", "3050", "[::1]/3050", "/db.fdb", true, 3050},
        {"[fe80::1%eth0]/0:x", true, "fe80::1%eth0", "0", "[fe80::1%eth0]/0", "x", true, 0},
        {"srv:C:\\db", false},
        {"C:\\db\\a.fdb", false},
        {"/3050:x", false},
        {"srv/:x", false},
        {"srv/3050", false},
        {"", false},
        {"[::1]:x", false},
        {"[]/3050:x", false},
        {"[::1/3050:x", false},
    };
    // The first slash ends the host and the next colon ends the port, so "srv/3050/x:y" gives
    // "srv", "3050/x" and "y", and the colon in "C:\db" stays in the path. Colons inside brackets
    // belong to the host. An empty path is accepted; an empty host, an empty port or an unclosed
    // bracket is not.
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        // These views do not own their characters, so text has to live at least as long as they
        // are read.
        QStringView host, port, hostAndPort, path;
        ASSERT_EQ(Cs::SplitHostAndPortAndDatabasePath(text, host, port, hostAndPort, path), c.splits)
            << c.text;

        // 4711 marks the port as unwritten: it is the port of none of the rows, so finding it
        // afterwards means that a failed parse left number alone.
        unsigned short number = 4711;
        QStringView numericHost, numericPath;
        // "srv/70000:x" splits as text, but 70000 does not fit 16 bits, so this overload returns
        // false where the one above returns true.
        EXPECT_EQ(Cs::SplitHostAndPortAndDatabasePath(text, numericHost, number, numericPath),
                  c.splits && c.numericPort)
            << c.text;

        const Cs object(text);
        EXPECT_EQ(object.hostPortAndDatabase(), text);
        if (!c.splits) {
            EXPECT_TRUE(object.host().isEmpty() && object.port().isEmpty()
                        && object.hostAndPort().isEmpty() && object.database().isEmpty())
                << c.text;
            // The views are compared only after a successful split; for the other rows the empty
            // parts of the object are the whole check.
            continue;
        }
        EXPECT_EQ(host, QLatin1String(c.host)) << c.text;
        EXPECT_EQ(port, QLatin1String(c.port)) << c.text;
        EXPECT_EQ(hostAndPort, QLatin1String(c.hostAndPort)) << c.text;
        EXPECT_EQ(path, QLatin1String(c.path)) << c.text;
        if (c.numericPort) {
            EXPECT_EQ(number, c.portNumber) << c.text;
        } else {
            EXPECT_EQ(number, 4711) << "port written on failure: " << c.text;
        }

        // A copy outlives the original and keeps its parts.
        auto *original = new Cs(text);
        const Cs copy = *original;
        // Deleted before the copy is read: parts that were views into the original's text would
        // dangle from here on.
        delete original;
        EXPECT_EQ(copy.host(), QLatin1String(c.host));
        EXPECT_EQ(copy.port(), QLatin1String(c.port));
        EXPECT_EQ(copy.hostAndPort(), QLatin1String(c.hostAndPort));
        EXPECT_EQ(copy.database(), QLatin1String(c.path));
    }
}

TEST(ZrHostAndDatabaseConnectionString, SplitHostAndPortNeedsBothParts)
{
    struct Case
    {
        // A text has two outcomes here: "srv/-1" splits into host and port, but -1 is not an
        // unsigned number, so the numeric overload fails.
        const char *text;
        bool splits;
        bool numeric;
        const char *host;
        unsigned short port;
    } cases[] = {
        {"srv/3050", true, true, "srv", 3050}, {"srv/x", true, false, "srv", 0},
        {"srv", false, false, "", 0},          {"/3050", false, false, "", 0},
        {"srv/", false, false, "", 0},         {"[::1]/3050", true, true, "::1", 3050},
        {"srv/-1", true, false, "srv", 0},
    };
    for (const Case &c : cases) {
        const QString text = QString::fromLatin1(c.text);
        QStringView host, port;
        EXPECT_EQ(Cs::SplitHostAndPort(text, host, port), c.splits) << c.text;
        // Starts at 1, which is the port of none of the rows, so that a write on failure would
        // show.
        unsigned short number = 1;
        QStringView numericHost;
        EXPECT_EQ(Cs::SplitHostAndPort(text, numericHost, number), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_EQ(numericHost, QLatin1String(c.host));
            EXPECT_EQ(number, c.port);
        } else {
            EXPECT_EQ(number, 1);
        }
    }
}

TEST(ZrHostAndDatabaseConnectionString, JoinsTheForms)
{
    // The port may come as a number, as text, or already joined to the host; all three ways must
    // give the same string.
    EXPECT_EQ(Cs::JoinHostAndPortAndDatabasePath(u"srv", 3050, u"x"), QLatin1String("srv/3050:x"));
    EXPECT_EQ(Cs::JoinHostAndPortAndDatabasePath(u"srv", u"3050", u"x"),
              QLatin1String("srv/3050:x"));
    EXPECT_EQ(Cs::JoinHostAndPortAndDatabasePath(u"srv/3050", u"x"), QLatin1String("srv/3050:x"));
    EXPECT_EQ(Cs::JoinHostAndPort(u"srv", 3050), QLatin1String("srv/3050"));
    EXPECT_EQ(Cs::JoinHostAndPort(u"srv", u"gds_db"), QLatin1String("srv/gds_db"));
    // Placeholder-like sequences in host or path are kept as they are.
    EXPECT_EQ(Cs::JoinHostAndPortAndDatabasePath(u"h%1", 3050, u"D:\\%1\\%3.fdb"),
              QLatin1String("h%1/3050:D:\\%1\\%3.fdb"));
}

TEST(ZrHostAndDatabaseConnectionString, AnIPv6HostIsJoinedInBracketsAndSplitsBack)
{
    // Without brackets, the colons of the address could not be told from the one before the path.
    const QString joined = Cs::JoinHostAndPortAndDatabasePath(u"::1", 3050, u"/data/main.fdb");
    EXPECT_EQ(joined, QLatin1String("[::1]/3050:/data/main.fdb"));
    // A host that already has brackets gets no second pair.
    EXPECT_EQ(Cs::JoinHostAndPort(u"[::1]", 3050), QLatin1String("[::1]/3050"));
    // The host is found inside the joined host and port, and the brackets go around it alone,
    // leaving "/3050" outside.
    EXPECT_EQ(Cs::JoinHostAndPortAndDatabasePath(u"fe80::2/3050", u"x"),
              QLatin1String("[fe80::2]/3050:x"));

    const Cs object(joined);
    EXPECT_EQ(object.host(), QLatin1String("::1"));
    EXPECT_EQ(object.port(), QLatin1String("3050"));
    EXPECT_EQ(object.database(), QLatin1String("/data/main.fdb"));
}

TEST(ZrHostAndDatabaseConnectionString, ConstructorsKeepTheText)
{
    // There is no colon and no path, so the split fails, yet the text is kept unchanged.
    const Cs unsplit(QStringLiteral("srv/3050"));
    EXPECT_EQ(unsplit.hostPortAndDatabase(), QLatin1String("srv/3050"));
    EXPECT_TRUE(unsplit.host().isEmpty());
    EXPECT_TRUE(unsplit.database().isEmpty());

    // The two texts are joined with a colon and the parts taken from the result. The colon after
    // "D" stays in the path because the port has already ended at the first one.
    const Cs joined(QStringLiteral("srv/3050"), QStringLiteral("D:\\Data\\main.fdb"));
    EXPECT_EQ(joined.hostPortAndDatabase(), QLatin1String("srv/3050:D:\\Data\\main.fdb"));
    EXPECT_EQ(joined.host(), QLatin1String("srv"));
    EXPECT_EQ(joined.database(), QLatin1String("D:\\Data\\main.fdb"));

    const Cs empty;
    EXPECT_TRUE(empty.hostPortAndDatabase().isEmpty());
    EXPECT_TRUE(empty.host().isEmpty());
}

TEST(ZrHostAndDatabaseConnectionString, ParsePortAcceptsOnlyUnsigned16BitDecimals)
{
    struct Case
    {
        const char *text;
        // An optional keeps port 0, which is valid, apart from a failed parse.
        std::optional<unsigned short> expected;
    } cases[] = {{"3050", 3050}, {"0", 0},  {"65535", 65535}, {"65536", std::nullopt},
                 {"-1", std::nullopt},      {"", std::nullopt}, {"0x10", std::nullopt},
                 {"12a", std::nullopt}};
    // The whole text has to be decimal: "12a" is not cut down to 12, and 65536 is one past the
    // 16-bit maximum.
    for (const Case &c : cases)
        EXPECT_EQ(Cs::ParsePort(QString::fromLatin1(c.text)), c.expected) << c.text;
}
