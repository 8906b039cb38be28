#pragma once

// The plug-in tests' second implementation of the file format: ZrPlugInPeer.py, run by python3.

#include "ZrBaseTestSupport.h"
#include "ZrIBPPUtils.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ZrPlugInTest {

// A suite on one pair of product databases, made once; each test holds an attachment to the data
// database and a folder for the files it writes.
class DatabaseTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_databases = new ZrBaseTest::Databases;
        QString error;
        if (!s_databases->create(&error))
            s_error = error;
    }
    static void TearDownTestSuite()
    {
        delete s_databases;
        s_databases = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_error.isEmpty()) << qPrintable(s_error);
        m_database = ZrIBPPUtils::DatabaseFactory(s_databases->dataSettings());
        m_database->Connect();
    }
    void TearDown() override
    {
        if (m_database)
            m_database->Disconnect();
    }
    QString rows(const QString &sql) { return s_databases->isql(sql).simplified(); }

    inline static ZrBaseTest::Databases *s_databases = nullptr;
    inline static QString s_error;
    IBPP::Database m_database;
    QTemporaryDir m_dir;
    int m_files = 0;
};

// Runs the peer with the arguments and standard input; its standard output, or the error
// output with ok false.
QByteArray peer(const QStringList &arguments, const QByteArray &input = QByteArray(), bool *ok = nullptr);

// The peer's decoding of a file (null document when the peer failed; the reason in error).
QJsonDocument decodeFile(const QString &path, QString *error = nullptr);

// Writes a file from a document through the peer.
bool encodeFile(const QString &path, const QJsonDocument &document, QString *error = nullptr);

QByteArray readAll(const QString &path);

// Closes every message box that appears (through the modal window driver) and keeps its text.
class BoxCatcher
{
public:
    BoxCatcher();
    QStringList texts;
    // The log of each progress window shown when a box came up.
    QStringList progressLogs;

private:
    ZrTest::ModalDriver m_driver;
};

} // namespace ZrPlugInTest
