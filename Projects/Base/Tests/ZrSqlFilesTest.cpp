/*
 * Checks that equal file contents are stored only once and counted, by adding files through
 * objects of two users on one files database and reading the table back with plain SQL. The
 * expected digests come from the external md5sum program, so the stored ones are compared with an
 * independent calculation.
 */
#include "ZrSqlFiles.h"

#include "ZrBaseTestSupport.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlVariantList.h"
#include "ZrZLib.h"

#include <QProcess>
#include <QTemporaryFile>

using ZrBaseTest::Databases;

namespace {

// The md5sum tool's digest of the bytes.
QString md5sumTool(const QByteArray &bytes)
{
    QTemporaryFile file;
    if (!file.open())
        return QStringLiteral("<no file>");
    file.write(bytes);
    // The file object buffers its writes; without the flush the tool could read a short or empty
    // file.
    file.flush();
    QProcess process;
    process.start(QStringLiteral("md5sum"), {file.fileName()});
    process.waitForFinished(20000);
    // The tool prints the digest, a blank and the file name, so the part before the first blank is
    // the digest. A tool that does not start gives an empty string.
    return QString::fromLatin1(process.readAllStandardOutput()).section(QLatin1Char(' '), 0, 0);
}

struct Row
{
    QString filename;
    QByteArray content;
    int usercreated = 0;
    int userlastchanged = 0;
    int refcounter = 0;
    QString md5sum;
};

QList<Row> rows(const ZrDatabaseConnectionSettings &settings)
{
    ZrNeoSqlDatabaseConnection connection(settings);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);
    // The test addresses the rows by position, so the order has to be fixed.
    statement.executeWaiting(QStringLiteral(
        "select filename, content, usercreated, userlastchanged, refcounter, md5sum from files order by id"));
    QList<Row> result;
    ZrSqlVariantList values;
    while (statement.fetchRow(values)) {
        result << Row {values[0].asString(), values[1].asData(), values[2].asInt32(0), values[3].asInt32(0),
                       values[4].asInt32(0), values[5].asString()};
    }
    return result;
}

} // namespace

TEST(ZrSqlFiles, StoresEachContentOnceAndCountsItsReferences)
{
    Databases databases;
    QString error;
    ASSERT_TRUE(databases.create(&error)) << qPrintable(error);
    const auto alice = std::make_shared<const ZrUserWithAliasAndName>(7, QStringLiteral("al"), QStringLiteral("Alice"));
    const auto bob = std::make_shared<const ZrUserWithAliasAndName>(9, QStringLiteral("bo"), QStringLiteral("Bob"));
    const ZrSqlFiles asAlice(databases.filesSettings(), alice);
    ZrSqlFiles asBob(asAlice);
    // Covers copying and assignment: after it asBob has to work for user 9, no longer for user 7.
    asBob = ZrSqlFiles(databases.filesSettings(), bob);

    QByteArray content;
    for (int i = 0; i < 5000; ++i)
        content += QByteArray::number(i) + " \xe4\x00\xff";
    const int first = asAlice.addFile(QStringLiteral("first name.pdf"), content);
    const int second = asBob.addFile(QStringLiteral("second name.pdf"), content);
    const int empty = asBob.addFile(QStringLiteral("empty.txt"), QByteArray());
    EXPECT_EQ(first, second);
    EXPECT_NE(empty, first);

    // Three adds leave two rows, because the second add found its content already there.
    const QList<Row> stored = rows(databases.filesSettings());
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].filename, QStringLiteral("first name.pdf"));
    EXPECT_EQ(stored[0].usercreated, 7);
    // The repeated add changes the last user to 9 and the counter to 2; name and creator stay
    // those of the first add.
    EXPECT_EQ(stored[0].userlastchanged, 9);
    EXPECT_EQ(stored[0].refcounter, 2);
    EXPECT_EQ(stored[0].md5sum, md5sumTool(content));
    // The content column is compressed, while the digest is that of the uncompressed bytes.
    EXPECT_EQ(ZrZLib::uncompress(stored[0].content), content);

    EXPECT_EQ(stored[1].filename, QStringLiteral("empty.txt"));
    EXPECT_EQ(stored[1].refcounter, 1);
    EXPECT_EQ(stored[1].usercreated, 9);
    // Empty content is a row like any other, with the digest of zero bytes.
    EXPECT_EQ(stored[1].md5sum, md5sumTool(QByteArray()));
    EXPECT_EQ(ZrZLib::uncompress(stored[1].content), QByteArray());
}
