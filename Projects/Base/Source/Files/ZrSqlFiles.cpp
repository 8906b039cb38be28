/*
 * Saves a file's bytes under their MD5 and returns the id of the row that holds them. One write
 * transaction covers the lookup and the write that follows it: a match raises the row's reference
 * counter, no match inserts a new row with the compressed content. The statement texts are built
 * once and shared by all calls, while connection, transaction and statement live for a single
 * call.
 */
#include "ZrSqlFiles.h"

#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrNeoSqlStatement.h"
#include "ZrNeoSqlTransaction.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlTransactionMode.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"
#include "ZrZLib.h"

#include <QCryptographicHash>

namespace {

const QString &selectSql()
{
    static const QString sql = QStringLiteral("select id from files where md5sum=?");
    return sql;
}

const QString &updateSql()
{
    // The stored name, content and creating user stay as the first caller left them.
    static const QString sql =
        QStringLiteral("update files set refcounter=refcounter+1, userlastchanged=? where id=?");
    return sql;
}

const QString &insertSql()
{
    // The column order here fixes the parameter numbers 0 to 6 that addFile sets.
    static const QString sql = QStringLiteral(
        "insert into files (id,filename,content,usercreated,userlastchanged,refcounter,md5sum) values(?,?,?,?,?,?,?)");
    return sql;
}

} // namespace

ZrSqlFiles::ZrSqlFiles(const ZrDatabaseConnectionSettings &filesDatabase,
                       const std::shared_ptr<const ZrUserWithAliasAndName> &user)
    : m_settings(filesDatabase), m_user(user)
{
}

ZrSqlFiles::ZrSqlFiles(const ZrSqlFiles &other) = default;
ZrSqlFiles::ZrSqlFiles(ZrSqlFiles &&other) noexcept = default;
ZrSqlFiles &ZrSqlFiles::operator=(const ZrSqlFiles &other) = default;
ZrSqlFiles &ZrSqlFiles::operator=(ZrSqlFiles &&other) noexcept = default;
ZrSqlFiles::~ZrSqlFiles() = default;

int ZrSqlFiles::addFile(const QString &fileName, const QByteArray &content) const
{
    // Hashed before compression, so a match does not depend on how the bytes are packed.
    const QByteArray checksum = QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex();
    // The user is dereferenced unchecked, so it must not be null.
    const int user = m_user->id();

    // The order of these locals matters: they are destroyed in reverse, the statement first and
    // the connection last.
    ZrNeoSqlDatabaseConnection connection(m_settings);
    ZrNeoSqlTransaction transaction(connection, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    ZrNeoSqlStatement statement(connection, ZR_SQL_TRACE_LOCATION, transaction);

    statement.prepareWaiting(selectSql());
    statement.setParam(0, ZrSqlVariant(checksum));
    statement.executeWaiting();
    ZrSqlVariantList row;
    int id = 0;
    if (statement.fetchRow(row)) {
        id = row[0].asInt32(0);
        statement.prepareWaiting(updateSql());
        statement.setParam(0, ZrSqlVariant(user));
        statement.setParam(1, ZrSqlVariant(id));
        statement.executeWaiting();
    } else {
        id = connection.genId(QStringLiteral("files_gen"), 1);
        statement.prepareWaiting(insertSql());
        statement.setParam(0, ZrSqlVariant(id));
        statement.setParam(1, ZrSqlVariant(fileName));
        statement.setParam(2, ZrSqlVariant(ZrZLib::compress(content)));
        statement.setParam(3, ZrSqlVariant(user));
        statement.setParam(4, ZrSqlVariant(user));
        // The counter starts at 1; a second call with the same bytes takes the other branch, makes
        // it 2 and returns the same id.
        statement.setParam(5, ZrSqlVariant(1));
        statement.setParam(6, ZrSqlVariant(checksum));
        statement.executeWaiting();
    }
    transaction.commitWaiting();
    return id;
}
