/*
 * Declares the free functions that let the SQL layer drive IBPP, the Firebird client library, with
 * Qt types. A typical path starts at DatabaseFactory, whose result the connection pool attaches
 * itself by calling Connect. Then a statement is prepared, its parameters are set, it is executed,
 * and rows are fetched and read back as ZrSqlVariant. Text crosses the border as encoded bytes, so
 * the codec used has to match the character set the attachment was made with. No state is declared
 * here: the database, transaction, statement and codec come in as arguments.
 */
#pragma once

// Helpers between the SQL layer and the Firebird client layer: character sets and codecs,
// factories of database and service objects, and conversion of column and parameter values
// to and from ZrSqlVariant. Indexes count from 0 here, from 1 in the client layer.

#include "Ibpp.h"
#include "ZrSqlDatabaseExport.h"
#include "ZrSqlTransactionMode.h"
#include "ZrSqlType.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <string>
#include <string_view>

class QTextCodec;
class ZrDatabaseConnectionSettings;

namespace ZrIBPPUtils {

// Selects what GetStatementInfo returns. The numbers are written out, so a new entry can be added
// without shifting the existing ones.
enum ZrStatementInfo : int {
    Plan = 0,
    ColumnCount = 1,
    ColumnName = 2,
    ColumnIndex = 3,
    ColumnAlias = 4,
    ColumnTable = 5,
    ColumnType = 6,
    ColumnSubtype = 7,
    ColumnSize = 8,
    ColumnScale = 9,
    ColumnRelationAlias = 10
};

// Character sets and codecs.
ZRSQLDATABASE_EXPORT QString ConvertFirebirdCharsetToQTextCodecName(const QString &charset);
// Firebird and Qt spell the same set differently: the pool attaches with "UTF8" but looks the
// codec up as "UTF-8". A name therefore has to be mapped before it is handed to the other side.
ZRSQLDATABASE_EXPORT QString ConvertQTextCodecNameToFirebirdCharset(const QString &name);
ZRSQLDATABASE_EXPORT QString ConvertQTextCodecToFirebirdCharset(const QTextCodec *codec);
// Null when the name has no codec.
ZRSQLDATABASE_EXPORT QTextCodec *ConvertFirebirdCharsetToQTextCodec(const QString &charset);
// Never null: UTF-8 when nothing else fits.
ZRSQLDATABASE_EXPORT QTextCodec *ConvertFirebirdCharsetToQTextCodec(const std::string_view &charset);
// The codec follows from the handle here, so callers with no codec at hand can still convert text.
// The pool instead keeps a codec next to each attachment and need not derive it again.
ZRSQLDATABASE_EXPORT QTextCodec *GetCodec(const IBPP::Database &database);
ZRSQLDATABASE_EXPORT QTextCodec *GetCodec(const IBPP::Statement &statement);

// The result is bytes in the codec's character set, not characters: in UTF-8 a single "é" takes
// two bytes, so lengths before and after can differ.
ZRSQLDATABASE_EXPORT QByteArray EncodeString(const QTextCodec *codec, const QString &text);
ZRSQLDATABASE_EXPORT QByteArray EncodeString(const IBPP::Database &database, const QString &text);
ZRSQLDATABASE_EXPORT QByteArray EncodeString(const IBPP::Statement &statement, const QString &text);
// The result goes into out rather than the return value. The bytes must be in the codec's
// character set; another codec yields wrong characters without any exception from Qt.
ZRSQLDATABASE_EXPORT void DecodeString(const QTextCodec *codec, const std::string &bytes, QString &out);
ZRSQLDATABASE_EXPORT void DecodeString(const IBPP::Database &database, const std::string &bytes, QString &out);
ZRSQLDATABASE_EXPORT void DecodeString(const IBPP::Statement &statement, const std::string &bytes, QString &out);

// Factories and database-level operations.
ZRSQLDATABASE_EXPORT IBPP::Database DatabaseFactory(const QString &server, QStringView database, QStringView user,
                                                    QStringView password, QStringView role, QStringView charset,
                                                    QStringView createParams);
ZRSQLDATABASE_EXPORT IBPP::Database DatabaseFactory(const ZrDatabaseConnectionSettings &settings);
// Takes no database name, as a Firebird service attachment is made to the server rather than to
// one database.
ZRSQLDATABASE_EXPORT IBPP::Service ServiceFactory(const QString &server, QStringView user, QStringView password);
ZRSQLDATABASE_EXPORT void LogTextTruncations(const IBPP::Database &database);
ZRSQLDATABASE_EXPORT QStringList GetDatabaseConnectedUsers(const IBPP::Database &database);

namespace Unsafe {
// Firebird creates a blob under an attachment and a transaction, which is why both are needed; the
// blob belongs in a statement of that same transaction.
ZRSQLDATABASE_EXPORT IBPP::Blob SaveBlob(const QByteArray &data, const IBPP::Database &database,
                                         const IBPP::Transaction &transaction);
}

// One mode maps to two client settings, access and isolation, so both come back through
// references.
ZRSQLDATABASE_EXPORT void GetTransactionModeParameters(ZrSqlTransactionMode mode, IBPP::TAM &access,
                                                       IBPP::TIL &isolation);
ZRSQLDATABASE_EXPORT ZrSqlType GetSqlType(IBPP::SDT type);
// Adds the offset between the two index bases: column 0 here is column 1 in the client layer.
// ToSqlIndex goes the other way, so 1 becomes 0. Converting twice would address the neighbouring
// column.
ZRSQLDATABASE_EXPORT int ToIBPPIndex(int index);
ZRSQLDATABASE_EXPORT int ToSqlIndex(int index);

// Statement operations; failures are logged and thrown on.
ZRSQLDATABASE_EXPORT void StatementPrepare(const IBPP::Statement &statement, const QString &sql,
                                           const QTextCodec *codec);
// Takes no SQL, so the statement must already be prepared; the overload below brings its own text.
ZRSQLDATABASE_EXPORT void StatementExecute(const IBPP::Statement &statement);
ZRSQLDATABASE_EXPORT void StatementExecute(const IBPP::Statement &statement, const QString &sql,
                                           const QTextCodec *codec);
// Failures arrive as exceptions, so false is not an error report.
ZRSQLDATABASE_EXPORT bool StatementFetch(const IBPP::Statement &statement);
ZRSQLDATABASE_EXPORT bool GetStatementPrepared(const IBPP::Statement &statement);
ZRSQLDATABASE_EXPORT QString GetStatementSql(const IBPP::Statement &statement, const QTextCodec *codec);
ZRSQLDATABASE_EXPORT int GetStatementAffectedRows(const IBPP::Statement &statement);
// Bounds the parameter index: with a count of 3, indexes 0 to 2 are valid.
ZRSQLDATABASE_EXPORT int GetStatementParameterCount(const IBPP::Statement &statement);
ZRSQLDATABASE_EXPORT ZrSqlType GetStatementParameterType(const IBPP::Statement &statement, int index);
ZRSQLDATABASE_EXPORT ZrSqlType GetStatementColumnType(const IBPP::Statement &statement, int index);
// The argument names the column for the entries that concern one, while Plan and ColumnCount
// describe the whole statement and can leave it at the invalid default.
ZRSQLDATABASE_EXPORT QVariant GetStatementInfo(const IBPP::Statement &statement, ZrStatementInfo info,
                                               const QVariant &argument = QVariant());
ZRSQLDATABASE_EXPORT QString GetStatementPlan(const IBPP::Statement &statement);
ZRSQLDATABASE_EXPORT int GetStatementColumnCount(const IBPP::Statement &statement);
ZRSQLDATABASE_EXPORT QString GetStatementColumnName(const IBPP::Statement &statement, int index);
ZRSQLDATABASE_EXPORT int GetStatementColumnIndex(const IBPP::Statement &statement, const QString &name);
ZRSQLDATABASE_EXPORT QString GetStatementColumnAlias(const IBPP::Statement &statement, int index);
ZRSQLDATABASE_EXPORT QString GetStatementColumnTable(const IBPP::Statement &statement, int index);
ZRSQLDATABASE_EXPORT QString GetStatementColumnRelationAlias(const IBPP::Statement &statement, int index);
ZRSQLDATABASE_EXPORT QStringList GetStatementColumnNames(const IBPP::Statement &statement);

// A Firebird row holds only the id of a blob, and its content has to be read under an attachment
// and a transaction. This is why both accompany the statement.
ZRSQLDATABASE_EXPORT ZrSqlVariant GetStatementColumnValue(const IBPP::Database &database,
                                                          const IBPP::Transaction &transaction,
                                                          const IBPP::Statement &statement, int index,
                                                          const QTextCodec *codec);
ZRSQLDATABASE_EXPORT void GetStatementColumnValues(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                                   const IBPP::Statement &statement, ZrSqlVariantList &values,
                                                   const QTextCodec *codec);
ZRSQLDATABASE_EXPORT void SetStatementParameterValue(const IBPP::Database &database,
                                                     const IBPP::Transaction &transaction,
                                                     const IBPP::Statement &statement, int index,
                                                     const ZrSqlVariant &value, const QTextCodec *codec);
ZRSQLDATABASE_EXPORT void SetStatementParameterValues(const IBPP::Database &database,
                                                      const IBPP::Transaction &transaction,
                                                      const IBPP::Statement &statement,
                                                      const ZrSqlVariantList &values, const QTextCodec *codec);

} // namespace ZrIBPPUtils
