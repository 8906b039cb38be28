/*
 * Checks how host names become addresses, both alone and as the host part of a Firebird connection
 * string. The expected address for localhost is read from the machine's own resolver, so the first
 * test needs a machine that knows that name. The last test hands replaceHost a lambda with a fixed
 * table instead, which checks the parsing apart from any real lookup. The switch that turns
 * resolving off outlives a single call, so the test that changes it puts the old value back
 * through a guard.
 */
#include "ZrResolveHost.h"
#include "ZrResolveHost_p.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

#include <arpa/inet.h>
#include <netdb.h>

namespace {

// What the system resolver gives for a name and family, as the test's independent view.
QStringList systemAddresses(const char *name, int family)
{
    // The zeroed hints leave the socket type open, so the same address may be listed more than
    // once. The caller uses just the first entry and is not affected.
    addrinfo hints{};
    hints.ai_family = family;
    addrinfo *entries = nullptr;
    QStringList result;
    // On failure there is no list to free, and the caller sees an empty result.
    if (getaddrinfo(name, nullptr, &hints, &entries) != 0)
        return result;
    for (const addrinfo *e = entries; e != nullptr; e = e->ai_next) {
        char text[INET6_ADDRSTRLEN];
        // The address bytes sit at different offsets in the two structures, so the family decides
        // the cast. Whatever is not AF_INET is read as IPv6.
        const void *address = e->ai_family == AF_INET
            ? static_cast<const void *>(&reinterpret_cast<const sockaddr_in *>(e->ai_addr)->sin_addr)
            : static_cast<const void *>(&reinterpret_cast<const sockaddr_in6 *>(e->ai_addr)->sin6_addr);
        if (inet_ntop(e->ai_family, address, text, sizeof text) != nullptr)
            result.append(QString::fromLatin1(text));
    }
    freeaddrinfo(entries);
    return result;
}

// Reads the switch when constructed and writes that value back when destroyed, so a test that
// leaves early cannot change how later tests resolve.
class ResolveSwitchGuard
{
public:
    ResolveSwitchGuard() : m_previous(GetResolveHostDisabled()) {}
    ~ResolveSwitchGuard() { SetResolveHostDisabled(m_previous); }

private:
    bool m_previous;
};

} // namespace

TEST(ZrResolveHost, LocalhostGoesThroughTheSystemResolver)
{
    const QStringList expected = systemAddresses("localhost", AF_INET);
    // Has to be a fatal check, because first() below must not be called on an empty list.
    ASSERT_FALSE(expected.isEmpty()) << "the machine resolves no IPv4 address for localhost";
    EXPECT_EQ(ZrResolveHost(QStringLiteral("localhost")), expected.first());
    EXPECT_EQ(ZrResolveHost(QStringLiteral(" \tlocalhost  ")), expected.first());
}

TEST(ZrResolveHost, LiteralsAndUnresolvableNamesComeBackTrimmed)
{
    // Names under .invalid are reserved never to resolve, so those cases reach the path where the
    // lookup fails. The blank input is compared with a null string, but QString treats null and
    // empty as equal, so the result may be either.
    struct Case
    {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral("192.168.1.7"), QStringLiteral("192.168.1.7")},
        {QStringLiteral(" 10.0.0.5 "), QStringLiteral("10.0.0.5")},
        {QStringLiteral("::1"), QStringLiteral("::1")},
        // A lookup would return the short form "::1": the literal is not looked up.
        {QStringLiteral("0:0:0:0:0:0:0:1"), QStringLiteral("0:0:0:0:0:0:0:1")},
        {QStringLiteral("  no-such-host.invalid "), QStringLiteral("no-such-host.invalid")},
        // No "127.0.0.1" fallback for anything but exactly "localhost".
        {QStringLiteral("LOCALHOST.invalid"), QStringLiteral("LOCALHOST.invalid")},
        {QStringLiteral("   "), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrResolveHost(c.input), c.expected) << qPrintable(c.input);
}

TEST(ZrResolveHost, ConnectionStringsResolveOnlyTheirHostPart)
{
    const QString local = ZrResolveHost(QStringLiteral("localhost"));
    struct Case
    {
        QString input;
        QString expected;
    } cases[] = {
        {QStringLiteral(" localhost/3050:/data/main.fdb "), local + QStringLiteral("/3050:/data/main.fdb")},
        {QStringLiteral("inet://localhost:3050/main"), QStringLiteral("inet://") + local + QStringLiteral(":3050/main")},
        {QStringLiteral("[localhost]/3050:main"), QStringLiteral("[") + local + QStringLiteral("]/3050:main")},
        {QStringLiteral("[::1]/3050:main"), QStringLiteral("[::1]/3050:main")},
        {QStringLiteral("192.168.1.7/3050:main"), QStringLiteral("192.168.1.7/3050:main")},
        {QStringLiteral("nohost.invalid:C:\\data\\main.fdb"), QStringLiteral("nohost.invalid:C:\\data\\main.fdb")},
        {QStringLiteral("  "), QString()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrResolveFirebirdHostInConnectionString(c.input), c.expected) << qPrintable(c.input);
}

TEST(ZrResolveHost, DisabledSwitchLeavesConnectionStringsTrimmed)
{
    const ResolveSwitchGuard guard;
    // The test relies on resolving being on when it begins.
    EXPECT_FALSE(GetResolveHostDisabled());
    SetResolveHostDisabled(true);
    EXPECT_TRUE(GetResolveHostDisabled());
    EXPECT_EQ(ZrResolveFirebirdHostInConnectionString(QStringLiteral(" localhost/3050:main ")),
              QStringLiteral("localhost/3050:main"));
    // The switch concerns connection strings only.
    EXPECT_EQ(ZrResolveHost(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
    SetResolveHostDisabled(false);
    // With the switch off again the host is replaced at once, so the result must differ from the
    // input.
    EXPECT_NE(ZrResolveFirebirdHostInConnectionString(QStringLiteral("localhost/3050:main")),
              QStringLiteral("localhost/3050:main"));
}

TEST(ZrResolveHost, HostPartIsFoundInEveryConnectionStringForm)
{
    const QMap<QString, QString> addresses = {
        {QStringLiteral("server"), QStringLiteral("10.0.0.5")},
        {QStringLiteral("v6only"), QStringLiteral("fd00::5")},
    };
    QStringList asked;
    // Records the host exactly as received, then trims it for the table. "[ server ]" therefore
    // logs " server " but still gives 10.0.0.5. A name that is not in the table comes back trimmed
    // and otherwise unchanged.
    const auto resolve = [&](const QString &host) {
        asked.append(host);
        return addresses.value(host.trimmed(), host.trimmed());
    };
    // Odd inputs survive because an unknown host is put back as it was. For "C:\data\main.fdb" the
    // drive letter is asked as host "C" and returned, so the path stays whole. Empty or unclosed
    // brackets count as part of the host text, and ":main" asks for an empty host.
    struct Case
    {
        QString input;
        QString expected;
        QString host; // what the resolver is asked
    } cases[] = {
        {QStringLiteral("server"), QStringLiteral("10.0.0.5"), QStringLiteral("server")},
        {QStringLiteral("server/3050"), QStringLiteral("10.0.0.5/3050"), QStringLiteral("server")},
        {QStringLiteral("server:C:\\data\\main.fdb"), QStringLiteral("10.0.0.5:C:\\data\\main.fdb"), QStringLiteral("server")},
        {QStringLiteral("server/3050:C:\\data\\main.fdb"), QStringLiteral("10.0.0.5/3050:C:\\data\\main.fdb"), QStringLiteral("server")},
        {QStringLiteral("inet://server:3050/main"), QStringLiteral("inet://10.0.0.5:3050/main"), QStringLiteral("server")},
        {QStringLiteral("[server]/3050:main"), QStringLiteral("[10.0.0.5]/3050:main"), QStringLiteral("server")},
        {QStringLiteral("inet://[ server ]/3050:main"), QStringLiteral("inet://[10.0.0.5]/3050:main"), QStringLiteral(" server ")},
        {QStringLiteral("C:\\data\\main.fdb"), QStringLiteral("C:\\data\\main.fdb"), QStringLiteral("C")},
        {QStringLiteral("[]/3050:main"), QStringLiteral("[]/3050:main"), QStringLiteral("[]")},
        {QStringLiteral("[server/3050:main"), QStringLiteral("[server/3050:main"), QStringLiteral("[server")},
        {QStringLiteral(":main"), QStringLiteral(":main"), QString()},
        // An IPv6 address in place of a bare host gets brackets, so its colons are not
        // taken for the start of the path.
        {QStringLiteral("v6only:/data/main.fdb"), QStringLiteral("[fd00::5]:/data/main.fdb"), QStringLiteral("v6only")},
        {QStringLiteral("v6only/3050:main"), QStringLiteral("[fd00::5]/3050:main"), QStringLiteral("v6only")},
        {QStringLiteral("v6only"), QStringLiteral("[fd00::5]"), QStringLiteral("v6only")},
        {QStringLiteral("[v6only]/3050:main"), QStringLiteral("[fd00::5]/3050:main"), QStringLiteral("v6only")},
    };
    for (const Case &c : cases) {
        asked.clear();
        EXPECT_EQ(ZrResolveHostDetail::replaceHost(c.input, resolve), c.expected) << qPrintable(c.input);
        // Comparing the whole list also proves that the resolver is called exactly once per
        // string, even when the host is empty.
        EXPECT_EQ(asked, QStringList{c.host}) << qPrintable(c.input);
    }
}
