/*
 * Checks the Flamerobin configuration document that is built from a list of connection strings.
 * The tests build the document, serialise it to bytes and let Python's minidom reduce it to a JSON
 * array, whose slots they then compare. Reading through a second XML parser keeps the result
 * independent of Qt's own DOM. The script emits five slots, so both tests assert that size before
 * they index the array.
 */
#include "ZrFlamerobinConfig.h"

#include "ZrFileFormatsTestSupport.h"

#include <QTextStream>

using namespace ZrFileFormatsTest;

namespace {

// The document saved as the installer saves it (UTF-8, indent 3).
QByteArray saved(const QDomDocument &document)
{
    QByteArray bytes;
    QTextStream stream(&bytes);
    stream.setCodec("UTF-8");
    // EncodingFromTextStream takes the encoding for the XML declaration from the stream's codec,
    // so setCodec() has to come before this call.
    document.save(stream, 3, QDomNode::EncodingFromTextStream);
    // QTextStream buffers its output; bytes is complete only after the flush.
    stream.flush();
    return bytes;
}

// The saved file read by xml.dom.minidom: [root tag, [[name, host, port], [database fields]]...,
// nextId, last child's tag, whether a password appears].
QJsonArray parsedByPython(const QByteArray &bytes)
{
    const QByteArray output = runPython(QStringLiteral(R"(
import json, sys
from xml.dom import minidom
document = minidom.parseString(sys.stdin.buffer.read())
def text(node, tag):
    return ''.join(n.data for n in node.getElementsByTagName(tag)[0].childNodes)
root = document.documentElement
servers = []
for server in [n for n in root.childNodes if n.nodeType == n.ELEMENT_NODE and n.tagName == 'server']:
    databases = [[text(d, t) for t in ['id', 'name', 'path', 'charset', 'username', 'authentication']]
                 for d in server.getElementsByTagName('database')]
    servers.append([[text(server, t) for t in ['name', 'host', 'port']], databases])
tags = [n.tagName for n in root.childNodes if n.nodeType == n.ELEMENT_NODE]
json.dump([root.tagName, servers, text(root, 'nextId'), tags[-1], 'password' in document.toxml()], sys.stdout)
)"),
                                           bytes);
    // Output that is no valid JSON gives an empty array here, which the callers' size assertions
    // catch.
    return QJsonDocument::fromJson(output).array();
}

QJsonArray database(int id, const QString &path)
{
    // The order must match the tag list in the script: id, name, path, charset, username,
    // authentication. The id is a string because the script returns element text.
    return {QString::number(id), path, path, "UTF8", "sysdba", "askpwd"};
}

} // namespace

TEST(ZrFlamerobinConfig, ServersAreGroupedOrderedAndNumbered)
{
    // Nine strings give six databases: "/local.fdb" has no host, "srv:/db/noport.fdb" no port and
    // "srv/3050:" no path. The repeated files.fdb is kept twice.
    const QByteArray bytes = saved(BuildFlamerobinConfigDocument(
        {"srv/3050:/db/main.fdb", "/local.fdb", "srv:/db/noport.fdb", "a/3051:/x.fdb", "B/3050:/b.fdb",
         "a/30500:/y.fdb", "srv/3050:/db/files.fdb", "srv/3050:/db/files.fdb", "srv/3050:"}));
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root>\n   <server>\n      <name>B/3050</name>"))
        << bytes.toStdString();
    const QJsonArray python = parsedByPython(bytes);
    ASSERT_EQ(python.size(), 5) << bytes.toStdString();
    EXPECT_EQ(python.at(0).toString(), "root");
    // "B" before "a", port 30500 before 3051; numbers run on across servers.
    const QJsonArray expected{
        QJsonArray{QJsonArray{"B/3050", "B", "3050"}, QJsonArray{database(1, "/b.fdb")}},
        QJsonArray{QJsonArray{"a/30500", "a", "30500"}, QJsonArray{database(2, "/y.fdb")}},
        QJsonArray{QJsonArray{"a/3051", "a", "3051"}, QJsonArray{database(3, "/x.fdb")}},
        QJsonArray{QJsonArray{"srv/3050", "srv", "3050"},
                   QJsonArray{database(4, "/db/main.fdb"), database(5, "/db/files.fdb"), database(6, "/db/files.fdb")}},
    };
    EXPECT_EQ(python.at(1).toArray(), expected);
    // Ids 1 to 6 are used, so the next one is 7.
    EXPECT_EQ(python.at(2).toString(), "7");
    EXPECT_EQ(python.at(3).toString(), "nextId");
    EXPECT_FALSE(python.at(4).toBool());
}

TEST(ZrFlamerobinConfig, EmptyListGivesOnlyNextId)
{
    const QJsonArray python = parsedByPython(saved(BuildFlamerobinConfigDocument({"/local.fdb", "host:/x.fdb"})));
    ASSERT_EQ(python.size(), 5);
    EXPECT_EQ(python.at(1).toArray(), QJsonArray());
    // Neither string has both host and port, so no id is used and the count stays at its start, 1.
    EXPECT_EQ(python.at(2).toString(), "1");
}
