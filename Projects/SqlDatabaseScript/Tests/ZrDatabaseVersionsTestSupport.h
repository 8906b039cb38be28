#pragma once

// A database of the fixture's server whose table db_version the test fills as it needs, with
// an open connection of the threaded SQL API to read it through.

#include "ZrScriptTestSupport.h"
#include "ZrSqlDatabase.h"

#include <memory>
#include <string>

namespace ZrScriptTest {

class VersionsDatabaseTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_database.isValid()) << m_database.error().toStdString();
    }

    void TearDown() override { closeConnection(); }

    // Recreates db_version without NOT NULL, holding the rows ("7, 4, NULL" and the like);
    // with create false, leaves it dropped. The connection is closed first, since the server
    // refuses to drop a table that an attachment has used.
    void setVersionRows(const QStringList &rows, bool create = true)
    {
        closeConnection();
        const ZrTest::FirebirdServer &server = m_database.server();
        QString input = QStringLiteral("CONNECT %1 USER %2 PASSWORD %3;\nDROP TABLE db_version;\nCOMMIT;\n")
                            .arg(ZrTest::sqlLiteral(server.connectionString(m_database.settings().database())),
                                 ZrTest::sqlLiteral(server.user), ZrTest::sqlLiteral(server.password));
        if (create) {
            input += QStringLiteral("CREATE TABLE db_version (vermajor INTEGER, verminor INTEGER, verbuild INTEGER);\n"
                                    "COMMIT;\n");
            for (const QString &row : rows)
                input += QStringLiteral("INSERT INTO db_version VALUES (%1);\n").arg(row);
            input += QStringLiteral("COMMIT;\n");
        }
        QString output;
        ASSERT_EQ(ZrTest::runFirebirdTool(ZrTest::isqlProgram(), {QStringLiteral("-q"), QStringLiteral("-b")},
                                          input.toUtf8(), &output),
                  0)
            << output.toStdString();
    }

    ZrSqlDatabase *connection()
    {
        if (!m_connection) {
            m_connection = std::make_unique<ZrSqlDatabase>(m_database.settings(), false);
            m_connection->openWaiting();
        }
        return m_connection.get();
    }

    void closeConnection()
    {
        if (m_connection) {
            m_connection->closeWaiting();
            m_connection.reset();
        }
    }

    ServerDatabase m_database;
    std::unique_ptr<ZrSqlDatabase> m_connection;
};

// Lists as one text, so that a failure shows them readably.
inline std::string joined(const QStringList &texts)
{
    return texts.join(QStringLiteral(", ")).toStdString();
}

inline std::string readable(const QList<ZrVersion> &versions)
{
    QStringList texts;
    for (const ZrVersion &version : versions)
        texts << version.complete();
    return joined(texts);
}

inline std::string fileNames(const QList<ZrSqlScriptFile> &scripts)
{
    QStringList names;
    for (const ZrSqlScriptFile &script : scripts)
        names << script.fileInfo().fileName();
    return joined(names);
}

} // namespace ZrScriptTest
