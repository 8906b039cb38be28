/*
 * Turns host names into numeric addresses through the system resolver and can do so for the host
 * inside a database connection string. Looking up and cutting the string apart are separate:
 * replaceHost receives the lookup as a function and only decides which part of the text is the
 * host. A name that cannot be resolved is kept, so a failed lookup does not produce an error here.
 * The lookups block the calling thread.
 */
#include "ZrResolveHost.h"
#include "ZrResolveHost_p.h"

#include <QStringList>

#include <atomic>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

// Atomic, so it can be switched while other threads read it. Only the connection string function
// consults it; ZrResolveHost looks names up regardless.
std::atomic<bool> s_resolveHostDisabled{false};

bool isAddressLiteral(const QByteArray &name)
{
    // The IPv6 structure has 16 bytes, so it also holds the 4 bytes of an IPv4 result.
    in6_addr buffer;
    return inet_pton(AF_INET, name.constData(), &buffer) == 1
        || inet_pton(AF_INET6, name.constData(), &buffer) == 1;
}

void lookUp(const QByteArray &name, int family, QStringList &addresses)
{
    addrinfo hints{};
    hints.ai_family = family;
    addrinfo *entries = nullptr;
    // A failed lookup adds nothing, and the caller takes the empty list as the sign to try the
    // next step.
    if (getaddrinfo(name.constData(), nullptr, &hints, &entries) != 0)
        return;

    for (const addrinfo *entry = entries; entry != nullptr; entry = entry->ai_next) {
        if (entry->ai_addr == nullptr)
            continue;
        const void *address = nullptr;
        // The length is checked before the cast, so an entry too short for its family is skipped.
        if (entry->ai_family == AF_INET && entry->ai_addrlen >= sizeof(sockaddr_in))
            address = &reinterpret_cast<const sockaddr_in *>(entry->ai_addr)->sin_addr;
        else if (entry->ai_family == AF_INET6 && entry->ai_addrlen >= sizeof(sockaddr_in6))
            address = &reinterpret_cast<const sockaddr_in6 *>(entry->ai_addr)->sin6_addr;
        else
            continue;
        // The longest IPv6 text takes 46 bytes with its terminating zero, so 65 is enough for both
        // families.
        char text[65];
        if (inet_ntop(entry->ai_family, address, text, sizeof text) != nullptr)
            addresses.append(QString::fromLatin1(text));
    }
    // The list belongs to the resolver library and must be given back with this call; the texts
    // kept from it are copies.
    freeaddrinfo(entries);
}

// The steps run from cheapest to last resort: a literal is returned without a lookup, IPv6 is
// asked only when IPv4 found nothing, and localhost has a fixed fallback.
QStringList resolve(const QString &name)
{
    const QByteArray encoded = name.toUtf8();
    if (isAddressLiteral(encoded))
        return {name};

    QStringList addresses;
    lookUp(encoded, AF_INET, addresses);
    if (addresses.isEmpty())
        lookUp(encoded, AF_INET6, addresses);
    if (addresses.isEmpty() && name == QLatin1String("localhost"))
        addresses.append(QStringLiteral("127.0.0.1"));
    return addresses;
}

} // namespace

QString ZrResolveHost(const QString &host)
{
    const QString name = host.trimmed();
    const QStringList addresses = resolve(name);
    return addresses.isEmpty() ? name : addresses.first();
}

QString ZrResolveFirebirdHostInConnectionString(const QString &connectionString)
{
    if (GetResolveHostDisabled())
        return connectionString.trimmed();
    return ZrResolveHostDetail::replaceHost(connectionString, ZrResolveHost);
}

void SetResolveHostDisabled(bool disabled)
{
    s_resolveHostDisabled.store(disabled);
}

bool GetResolveHostDisabled()
{
    return s_resolveHostDisabled.load();
}

// The resolve parameter hides the function of the same name above, so the lookup is whatever the
// caller passes in.
QString ZrResolveHostDetail::replaceHost(const QString &connectionString,
                                         const std::function<QString(const QString &)> &resolve)
{
    const QString trimmed = connectionString.trimmed();
    if (trimmed.isEmpty())
        return trimmed;

    const QString separator = QStringLiteral("://");
    const int schemeEnd = trimmed.indexOf(separator);
    const QString prefix = schemeEnd < 0 ? QString() : trimmed.left(schemeEnd + separator.size());
    const QString rest = trimmed.mid(prefix.size());

    if (rest.startsWith(QLatin1Char('['))) {
        const int close = rest.indexOf(QLatin1Char(']'));
        // At least one character must stand between the brackets. For "[::1]:/x" close is 4, so
        // mid(1, 3) yields "::1" and its colons are not mistaken for the end of the host.
        if (close >= 2) {
            return QStringLiteral("%1[%2]%3")
                .arg(prefix, resolve(rest.mid(1, close - 1)), rest.mid(close + 1));
        }
    }

    const int slash = rest.indexOf(QLatin1Char('/'));
    const int colon = rest.indexOf(QLatin1Char(':'));
    // The host ends at whichever separator comes first, and -1 means that there is none. In
    // "db:3050/x" the colon is at 2 and the slash at 7, so the host is "db".
    const int hostEnd = slash < 0 ? colon : (colon < 0 ? slash : qMin(slash, colon));
    const QString host = hostEnd < 0 ? rest : rest.left(hostEnd);
    QString resolved = resolve(host);
    // An IPv6 address is full of colons: without brackets the client would read the first
    // of them as the start of the path.
    if (resolved.contains(QLatin1Char(':')))
        resolved = QLatin1Char('[') + resolved + QLatin1Char(']');
    return hostEnd < 0 ? prefix + resolved : prefix + resolved + rest.mid(hostEnd);
}
