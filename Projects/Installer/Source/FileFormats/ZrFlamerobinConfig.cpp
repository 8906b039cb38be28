/*
 * Builds the XML server list in memory from plain connection strings.
 * BuildFlamerobinConfigDocument first groups the paths by host and port, then has
 * AppendFlamerobinServer add one element per group, and AppendTextElement creates the text leaves
 * for both. One counter is passed by reference through all groups, so ids stay unique across
 * servers and its final value becomes nextId.
 */
#include "ZrFlamerobinConfig.h"

#include "ZrHostAndDatabaseConnectionString.h"

#include <map>
#include <utility>

void AppendTextElement(QDomNode &parent, const QString &tag, const QString &text)
{
    // A new element has to come from the document that owns the parent. A document node is not
    // asked for its owner but used itself, so the parent may be either kind.
    QDomDocument document = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
    QDomElement element = document.createElement(tag);
    element.appendChild(document.createTextNode(text));
    parent.appendChild(element);
}

void AppendFlamerobinServer(int &counter, QDomNode &parent, const QString &host, const QString &port,
                            const QStringList &databases)
{
    QDomDocument document = parent.isDocument() ? parent.toDocument() : parent.ownerDocument();
    QDomNode server = document.createElement(QStringLiteral("server"));
    AppendTextElement(server, QStringLiteral("name"), host + QLatin1Char('/') + port);
    AppendTextElement(server, QStringLiteral("host"), host);
    AppendTextElement(server, QStringLiteral("port"), port);
    for (const QString &path : databases) {
        QDomNode database = document.createElement(QStringLiteral("database"));
        // The counter moves on once per database and afterwards holds the next free id for the
        // caller.
        AppendTextElement(database, QStringLiteral("id"), QString::number(counter++));
        AppendTextElement(database, QStringLiteral("name"), path);
        AppendTextElement(database, QStringLiteral("path"), path);
        AppendTextElement(database, QStringLiteral("charset"), QStringLiteral("UTF8"));
        AppendTextElement(database, QStringLiteral("username"), QStringLiteral("sysdba"));
        AppendTextElement(database, QStringLiteral("authentication"), QStringLiteral("askpwd"));
        server.appendChild(database);
    }
    parent.appendChild(server);
}

QDomDocument BuildFlamerobinConfigDocument(const QStringList &connectionStrings)
{
    // Strings of one server need not be adjacent: the map collects their paths in input order, and
    // a path given twice is listed twice. Ports sort as text, so "13050" comes before "3050".
    std::map<std::pair<QString, QString>, QStringList> servers;
    for (const QString &text : connectionStrings) {
        const ZrHostAndDatabaseConnectionString connection(text);
        const QString host = connection.host();
        const QString port = connection.port();
        const QString path = connection.database();
        if (!host.isEmpty() && !port.isEmpty() && !path.isEmpty())
            servers[{host, port}].append(path);
    }
    QDomDocument document;
    document.appendChild(
        document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version=\"1.0\" encoding=\"UTF-8\"")));
    QDomNode root = document.createElement(QStringLiteral("root"));
    int counter = 1;
    for (const auto &server : servers)
        AppendFlamerobinServer(counter, root, server.first.first, server.first.second, server.second);
    // With three databases numbered 1 to 3 this writes 4; with none it writes 1.
    AppendTextElement(root, QStringLiteral("nextId"), QString::number(counter));
    document.appendChild(root);
    return document;
}
