#pragma once

#include "ZrCoreExport.h"

#include <QString>
#include <QStringView>

#include <optional>

// A database connection string "host/port:path" with its parts. The first ':' separates
// host-and-port from the path (which may be empty and may hold further ':'), the first '/'
// host from port; host and port must not be empty. A host holding ':' (an IPv6 address) is
// written in square brackets, "[::1]/3050:path", and its part is the address without them.
class ZRCORE_EXPORT ZrHostAndDatabaseConnectionString
{
public:
    ZrHostAndDatabaseConnectionString() = default;
    // Keeps the text; the parts stay empty when it does not split.
    explicit ZrHostAndDatabaseConnectionString(const QString &connectionString);
    ZrHostAndDatabaseConnectionString(const QString &hostAndPort, const QString &databasePath);

    QString host() const;
    QString port() const;
    QString hostAndPort() const;
    QString database() const;
    const QString &hostPortAndDatabase() const { return m_text; }

    static QString JoinHostAndPort(const QStringView &host, const QStringView &port);
    static QString JoinHostAndPort(const QStringView &host, unsigned short port);
    static QString JoinHostAndPortAndDatabasePath(const QStringView &host, const QStringView &port,
                                                  const QStringView &path);
    static QString JoinHostAndPortAndDatabasePath(const QStringView &hostAndPort,
                                                  const QStringView &path);
    static QString JoinHostAndPortAndDatabasePath(const QStringView &host, unsigned short port,
                                                  const QStringView &path);

    // The decimal value of the text as a TCP port, empty when it is none.
    static std::optional<unsigned short> ParsePort(const QStringView &text);

    // The outputs point into the text and are meaningful only after a true result.
    static bool SplitHostAndPort(const QStringView &text, QStringView &host, QStringView &port);
    static bool SplitHostAndPort(const QStringView &text, QStringView &host, unsigned short &port);
    static bool SplitHostAndPortAndDatabasePath(const QStringView &text, QStringView &host,
                                                QStringView &port, QStringView &path);
    static bool SplitHostAndPortAndDatabasePath(const QStringView &text, QStringView &host,
                                                QStringView &port, QStringView &hostAndPort,
                                                QStringView &path);
    static bool SplitHostAndPortAndDatabasePath(const QStringView &text, QStringView &host,
                                                unsigned short &port, QStringView &path);

private:
    struct Part
    {
        qsizetype position = 0;
        qsizetype length = 0;
    };
    QString part(const Part &part) const;

    QString m_text;
    // Kept as positions, not views, so that copies never point into another object's text.
    Part m_host;
    Part m_port;
    Part m_hostAndPort;
    Part m_database;
};
