/*
 * Builds and takes apart texts of the form "host/port:path". The constructors store the whole
 * text, split it once and note where each part lies; the getters cut the parts out of it on
 * request. Splitting finds the separator before the path first, then divides host from port in
 * what precedes it. Joining puts a host with colons into brackets and splitting takes them off, so
 * both sides must keep the same notation.
 */
#include "ZrHostAndDatabaseConnectionString.h"

namespace {

// An IPv6 address would make the first ':' ambiguous: it goes into brackets.
QString hostText(const QStringView &host)
{
    // A host that already begins with a bracket passes unchanged, so it is not bracketed twice:
    // "::1" becomes "[::1]", and "[::1]" stays.
    if (host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + host.toString() + QLatin1Char(']');
    return host.toString();
}

// Where the host-and-port part ends: the first ':' after a bracketed host, or -1.
qsizetype databaseSeparator(const QStringView &text)
{
    qsizetype from = 0;
    if (text.startsWith(QLatin1Char('['))) {
        from = text.indexOf(QLatin1Char(']'));
        if (from < 0)
            return -1;
    }
    // In "[::1]/3050:db" the search starts at the closing bracket, index 4, and finds 10. Only the
    // first match counts, so the second colon of "server/3050:C:\db" stays in the path.
    return text.indexOf(QLatin1Char(':'), from);
}

} // namespace

ZrHostAndDatabaseConnectionString::ZrHostAndDatabaseConnectionString(const QString &connectionString)
    : m_text(connectionString)
{
    if (m_text.isEmpty())
        return;
    const QStringView text(m_text);
    QStringView host, port, hostAndPort, path;
    if (!SplitHostAndPortAndDatabasePath(text, host, port, hostAndPort, path))
        return;
    // Turns a view into an offset from the start of the text, which works because the splitter
    // returns slices of that same text. For "[::1]/3050:db" the host gets position 1, length 3,
    // and the port position 6, length 4.
    const auto at = [&text](const QStringView &view) {
        return Part {view.data() - text.data(), view.size()};
    };
    m_host = at(host);
    m_port = at(port);
    m_hostAndPort = at(hostAndPort);
    m_database = at(path);
}

// The text is joined before it is stored, so "::1/3050" with "db" is kept as "[::1]/3050:db" and
// split from there.
ZrHostAndDatabaseConnectionString::ZrHostAndDatabaseConnectionString(const QString &hostAndPort,
                                                                     const QString &databasePath)
    : ZrHostAndDatabaseConnectionString(JoinHostAndPortAndDatabasePath(hostAndPort, databasePath))
{
}

// A part still at its defaults, position 0 and length 0, gives an empty string; this is how a text
// that did not split shows.
QString ZrHostAndDatabaseConnectionString::part(const Part &part) const
{
    return m_text.mid(part.position, part.length);
}

QString ZrHostAndDatabaseConnectionString::host() const
{
    return part(m_host);
}

QString ZrHostAndDatabaseConnectionString::port() const
{
    return part(m_port);
}

QString ZrHostAndDatabaseConnectionString::hostAndPort() const
{
    return part(m_hostAndPort);
}

QString ZrHostAndDatabaseConnectionString::database() const
{
    return part(m_database);
}

// Joined by concatenation: a '%' sequence in a host or path must stay as it is.
QString ZrHostAndDatabaseConnectionString::JoinHostAndPort(const QStringView &host,
                                                           const QStringView &port)
{
    return hostText(host) + QLatin1Char('/') + port.toString();
}

QString ZrHostAndDatabaseConnectionString::JoinHostAndPort(const QStringView &host,
                                                           unsigned short port)
{
    return JoinHostAndPort(host, QString::number(port));
}

QString ZrHostAndDatabaseConnectionString::JoinHostAndPortAndDatabasePath(const QStringView &host,
                                                                          const QStringView &port,
                                                                          const QStringView &path)
{
    return JoinHostAndPort(host, port) + QLatin1Char(':') + path.toString();
}

QString ZrHostAndDatabaseConnectionString::JoinHostAndPortAndDatabasePath(
    const QStringView &hostAndPort, const QStringView &path)
{
    QString joined;
    const qsizetype slash = hostAndPort.indexOf(QLatin1Char('/'));
    // Only an unbracketed text with a slash is taken apart and rejoined, which adds the brackets
    // an address needs. Anything else is passed on as it is; a plain "server" then gives a text
    // that does not split, for lack of a port.
    if (slash >= 0 && !hostAndPort.startsWith(QLatin1Char('[')))
        joined = JoinHostAndPort(hostAndPort.left(slash), hostAndPort.mid(slash + 1));
    else
        joined = hostAndPort.toString();
    return joined + QLatin1Char(':') + path.toString();
}

QString ZrHostAndDatabaseConnectionString::JoinHostAndPortAndDatabasePath(const QStringView &host,
                                                                          unsigned short port,
                                                                          const QStringView &path)
{
    return JoinHostAndPortAndDatabasePath(host, QString::number(port), path);
}

std::optional<unsigned short> ZrHostAndDatabaseConnectionString::ParsePort(const QStringView &text)
{
    bool ok = false;
    // The conversion fails for text that is no number and for values above 65535: "3050" gives
    // 3050, "70000" gives no value.
    const unsigned short port = text.toUShort(&ok, 10);
    if (!ok)
        return std::nullopt;
    return port;
}

bool ZrHostAndDatabaseConnectionString::SplitHostAndPort(const QStringView &text,
                                                         QStringView &host, QStringView &port)
{
    qsizetype slash;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        // The slash must directly follow the bracket. The bound is tested before the character is
        // read, because "[::1]" alone ends at the bracket.
        if (close < 0 || close + 1 >= text.size() || text.at(close + 1) != QLatin1Char('/'))
            return false;
        host = text.mid(1, close - 1);
        slash = close + 1;
    } else {
        slash = text.indexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        host = text.left(slash);
    }
    port = text.mid(slash + 1);
    return !host.isEmpty() && !port.isEmpty();
}

bool ZrHostAndDatabaseConnectionString::SplitHostAndPort(const QStringView &text,
                                                         QStringView &host, unsigned short &port)
{
    QStringView portText;
    if (!SplitHostAndPort(text, host, portText))
        return false;
    // A port may be a name for the text overload, but not here: "server/gds_db" is refused, with
    // host already assigned and port left untouched.
    const std::optional<unsigned short> number = ParsePort(portText);
    if (!number)
        return false;
    port = *number;
    return true;
}

bool ZrHostAndDatabaseConnectionString::SplitHostAndPortAndDatabasePath(const QStringView &text,
                                                                        QStringView &host,
                                                                        QStringView &port,
                                                                        QStringView &path)
{
    QStringView hostAndPort;
    return SplitHostAndPortAndDatabasePath(text, host, port, hostAndPort, path);
}

bool ZrHostAndDatabaseConnectionString::SplitHostAndPortAndDatabasePath(
    const QStringView &text, QStringView &host, QStringView &port, QStringView &hostAndPort,
    QStringView &path)
{
    const qsizetype colon = databaseSeparator(text);
    if (colon < 0)
        return false;
    // Cutting at the colon first keeps slashes in the path out of the search for the one after the
    // host.
    hostAndPort = text.left(colon);
    if (!SplitHostAndPort(hostAndPort, host, port))
        return false;
    path = text.mid(colon + 1);
    return true;
}

bool ZrHostAndDatabaseConnectionString::SplitHostAndPortAndDatabasePath(const QStringView &text,
                                                                        QStringView &host,
                                                                        unsigned short &port,
                                                                        QStringView &path)
{
    QStringView hostAndPort;
    QStringView portText;
    if (!SplitHostAndPortAndDatabasePath(text, host, portText, hostAndPort, path))
        return false;
    const std::optional<unsigned short> number = ParsePort(portText);
    if (!number)
        return false;
    port = *number;
    return true;
}
