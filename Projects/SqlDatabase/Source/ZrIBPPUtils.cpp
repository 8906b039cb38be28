/*
 * Connects Qt code with IBPP, the client layer for Firebird. Text is converted between QString and
 * the bytes of a character set, zero-based indexes become one-based, and values move between
 * statements and ZrSqlVariant. A usual path is DatabaseFactory, GetCodec, StatementPrepare,
 * SetStatementParameterValues and StatementExecute, then StatementFetch and
 * GetStatementColumnValues for each row. Statement work from preparing to reading runs inside
 * logged, which reports a failure and throws it on. Character set tables are built once at start;
 * a per-thread cache keeps the last codecs found and a read buffer.
 */
#include "ZrIBPPUtils.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrLogger.h"
#include "ZrResolveHost.h"

#include <QHash>
#include <QPair>
#include <QVector>
#include <QTextCodec>

#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

namespace {

// Values larger than this are not kept in the thread's read buffer after use.
constexpr int kMaxKeptBufferBytes = 262144;

using CharsetList = QVector<QPair<QString, QString>>;

// Firebird name and Qt codec name (as Qt reports it); NONE, the locale's codec, comes last so
// that the reverse lookup of a codec prefers a named character set.
CharsetList makeCharsetList()
{
    // The locale's codec is read once, while the list is built, so a later change of the locale
    // codec does not reach the NONE entry.
    QTextCodec *locale = QTextCodec::codecForLocale();
    return CharsetList{
        {QStringLiteral("ASCII"), QStringLiteral("ISO-8859-1")},
        {QStringLiteral("BIG_5"), QStringLiteral("Big5")},
        {QStringLiteral("CYRL"), QStringLiteral("IBM866")},
        {QStringLiteral("DOS850"), QStringLiteral("IBM850")},
        {QStringLiteral("EUCJ_0208"), QStringLiteral("EUC-JP")},
        {QStringLiteral("GB_2312"), QStringLiteral("GB18030")},
        {QStringLiteral("ISO8859_1"), QStringLiteral("ISO-8859-1")},
        {QStringLiteral("ISO8859_2"), QStringLiteral("ISO-8859-2")},
        {QStringLiteral("KSC_5601"), QStringLiteral("windows-949")},
        {QStringLiteral("SJIS_0208"), QStringLiteral("Shift_JIS")},
        {QStringLiteral("UTF8"), QStringLiteral("UTF-8")},
        {QStringLiteral("WIN1250"), QStringLiteral("windows-1250")},
        {QStringLiteral("WIN1251"), QStringLiteral("windows-1251")},
        {QStringLiteral("WIN1252"), QStringLiteral("windows-1252")},
        {QStringLiteral("WIN1253"), QStringLiteral("windows-1253")},
        {QStringLiteral("WIN1254"), QStringLiteral("windows-1254")},
        {QStringLiteral("NONE"), locale ? QString::fromLatin1(locale->name()) : QStringLiteral("UTF-8")},
    };
}

// Objects at namespace scope in one source file are initialized in the order they are written.
// This list must therefore stay above the two tables made from it, which would otherwise be filled
// from a list not yet constructed.
const CharsetList s_charsets = makeCharsetList();

QHash<QString, QString> makeCharsetTable()
{
    QHash<QString, QString> table;
    for (const auto &entry : s_charsets)
        table.insert(entry.first, entry.second);
    return table;
}

const QHash<QString, QString> s_charsetToCodec = makeCharsetTable();

QHash<QString, QString> makeReverseTable()
{
    QHash<QString, QString> table;
    // The order of the list decides between character sets that share a codec. ISO-8859-1 stands
    // under both ASCII and ISO8859_1, and as ASCII comes first, the reverse lookup returns ASCII.
    // Moving entries changes such answers.
    for (const auto &entry : s_charsets) {
        // Looked up upper-cased, so stored upper-cased; the first name of a codec stays.
        const QString key = entry.second.toUpper();
        if (!table.contains(key))
            table.insert(key, entry.first);
    }
    return table;
}

const QHash<QString, QString> s_codecToCharset = makeReverseTable();

// Two caches of one entry each, for the QString and the byte form of a character set name, plus
// the buffer that column reads reuse. The codec pointers are not owned; Qt keeps the codecs. A
// null codec marks an entry as unused, whatever its name holds.
struct ThreadCache
{
    QString name;
    QTextCodec *nameCodec = nullptr;
    std::string bytes;
    QTextCodec *bytesCodec = nullptr;
    std::string buffer;
};

ThreadCache &threadCache()
{
    // One instance per thread, so neither the cached codecs nor the buffer need a lock. A
    // reference to it must not be handed to another thread.
    thread_local ThreadCache cache;
    return cache;
}

void trimBuffer(std::string &buffer)
{
    // Capacity is tested, not size, since a string keeps its memory when it gets a shorter value.
    // Swapping with a temporary gives the memory back: after a 1 MiB blob the buffer is released,
    // after a small one it stays for the next read.
    if (buffer.capacity() > size_t(kMaxKeptBufferBytes))
        std::string().swap(buffer);
}

QByteArray toUtf8(QStringView text)
{
    return text.toUtf8();
}

std::string toStd(const QByteArray &bytes)
{
    // The size is passed along, so zero bytes inside the data do not cut it short.
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Marked noreturn because callers depend on it: a switch case that ends in fail does not run on
// into the next case, and a function may end with it without returning a value.
[[noreturn]] void fail(const char *text)
{
    throw std::runtime_error(text);
}

void testStatement(const IBPP::Statement &statement)
{
    if (!statement)
        fail("statement is null");
}

void testIndex(int index)
{
    if (index < 0)
        fail("index out of bounds");
}

// Runs body; a failure is logged with the message (its %1 the exception's text) and thrown on.
template <class Body>
auto logged(const char *function, const char *message, Body &&body) -> decltype(body())
{
    // Returning body() also works when body returns void, so one template serves both kinds of
    // caller. Where logged calls nest, as in GetStatementColumnValues, one failure is reported
    // once at each level.
    try {
        return body();
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, QString::fromLatin1(message).arg(QString::fromLocal8Bit(e.what())));
        // A bare throw passes on the original exception with its own type; throwing e would cut it
        // down to std::exception.
        throw;
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, function, QString::fromLatin1(message).arg(QStringLiteral("unknown")));
        throw;
    }
}

void logTruncation(const IBPP::TextTruncation &report)
{
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrIBPPUtils::LogTextTruncations",
           QStringLiteral("Text of column %1 (%2.%3, %4 bytes) cut to the %5 bytes of the caller's buffer")
               .arg(report.column)
               .arg(QString::fromLatin1(report.table.c_str()), QString::fromLatin1(report.alias.c_str()))
               .arg(report.length)
               .arg(report.capacity - 1));
}

QString decoded(const IBPP::Statement &statement, const char *text)
{
    QString out;
    // A null text is replaced because a std::string cannot be built from a null pointer. The codec
    // is that of the statement's own database, not one chosen by the caller.
    ZrIBPPUtils::DecodeString(statement, std::string(text ? text : ""), out);
    return out;
}

} // namespace

namespace ZrIBPPUtils {

QString ConvertFirebirdCharsetToQTextCodecName(const QString &charset)
{
    // Table keys are upper case, so the given name is raised to match: "win1252" finds
    // windows-1252. An unknown name gives an empty string, which the codec lookup below takes as a
    // failure.
    return s_charsetToCodec.value(charset.toUpper());
}

QString ConvertQTextCodecNameToFirebirdCharset(const QString &name)
{
    return s_codecToCharset.value(name.toUpper());
}

QString ConvertQTextCodecToFirebirdCharset(const QTextCodec *codec)
{
    // No codec counts as UTF8, in step with EncodeString and DecodeString, which use UTF-8 when
    // the codec is null.
    if (!codec)
        return QStringLiteral("UTF8");
    return ConvertQTextCodecNameToFirebirdCharset(QString::fromLatin1(codec->name()));
}

QTextCodec *ConvertFirebirdCharsetToQTextCodec(const QString &charset)
{
    ThreadCache &cache = threadCache();
    // The codec is tested as well as the name, since a fresh cache has a name that could already
    // compare equal but no codec to return.
    if (cache.nameCodec && cache.name == charset)
        return cache.nameCodec;
    const QString codecName = ConvertFirebirdCharsetToQTextCodecName(charset);
    if (codecName.isEmpty())
        return nullptr;
    QTextCodec *codec = QTextCodec::codecForName(codecName.toLatin1());
    cache.name = charset;
    cache.nameCodec = codec;
    return codec;
}

QTextCodec *ConvertFirebirdCharsetToQTextCodec(const std::string_view &charset)
{
    // Unlike the QString form, an unknown character set gives the UTF-8 codec here instead of
    // null. That fallback is cached under the name too, so repeated calls on the same connection
    // skip both the conversion to QString and the table.
    ThreadCache &cache = threadCache();
    if (cache.bytesCodec && std::string_view(cache.bytes) == charset)
        return cache.bytesCodec;
    QTextCodec *codec =
        ConvertFirebirdCharsetToQTextCodec(QString::fromLatin1(charset.data(), int(charset.size())));
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");
    cache.bytes.assign(charset.data(), charset.size());
    cache.bytesCodec = codec;
    return codec;
}

// A null database gives a null codec, which the string functions treat as UTF-8, whereas the
// statement form below throws for a null statement.
QTextCodec *GetCodec(const IBPP::Database &database)
{
    if (!database)
        return nullptr;
    const char *charset = database->CharSet();
    return ConvertFirebirdCharsetToQTextCodec(std::string_view(charset ? charset : ""));
}

QTextCodec *GetCodec(const IBPP::Statement &statement)
{
    testStatement(statement);
    return GetCodec(statement->DatabasePtr());
}

QByteArray EncodeString(const QTextCodec *codec, const QString &text)
{
    return codec ? codec->fromUnicode(text) : text.toUtf8();
}

QByteArray EncodeString(const IBPP::Database &database, const QString &text)
{
    return EncodeString(GetCodec(database), text);
}

QByteArray EncodeString(const IBPP::Statement &statement, const QString &text)
{
    return EncodeString(GetCodec(statement), text);
}

void DecodeString(const QTextCodec *codec, const std::string &bytes, QString &out)
{
    // The length comes from the byte string, so a zero byte inside does not end the text.
    out = codec ? codec->toUnicode(bytes.data(), int(bytes.size()))
                : QString::fromUtf8(bytes.data(), int(bytes.size()));
}

void DecodeString(const IBPP::Database &database, const std::string &bytes, QString &out)
{
    DecodeString(GetCodec(database), bytes, out);
}

void DecodeString(const IBPP::Statement &statement, const std::string &bytes, QString &out)
{
    DecodeString(GetCodec(statement), bytes, out);
}

IBPP::Database DatabaseFactory(const QString &server, QStringView database, QStringView user, QStringView password,
                               QStringView role, QStringView charset, QStringView createParams)
{
    // The host is resolved before the string reaches IBPP. All the strings here go over as UTF-8,
    // whichever character set is named for the connection.
    const QString resolved = ZrResolveFirebirdHostInConnectionString(server);
    IBPP::Database object =
        IBPP::DatabaseFactory(toStd(resolved.toUtf8()), toStd(toUtf8(database)), toStd(toUtf8(user)),
                              toStd(toUtf8(password)), toStd(toUtf8(role)), toStd(toUtf8(charset)),
                              toStd(toUtf8(createParams)));
    // Set before the object is handed out, so databases made here report cut texts to the log from
    // their first read.
    LogTextTruncations(object);
    return object;
}

IBPP::Database DatabaseFactory(const ZrDatabaseConnectionSettings &settings)
{
    ZrDatabaseConnectionSettings s(settings);
    // The factory takes most of its arguments as QStringView, which owns no characters, so these
    // strings must live until the call returns.
    const QString database = s.database();
    const QString user = s.user();
    const QString password = s.password();
    const QString role = s.role();
    const QString charset = s.characterSet();
    const QString createParams = s.createParams();
    return DatabaseFactory(s.hostAndPort(), database, user, password, role, charset, createParams);
}

IBPP::Service ServiceFactory(const QString &server, QStringView user, QStringView password)
{
    const QString resolved = ZrResolveFirebirdHostInConnectionString(server);
    return IBPP::ServiceFactory(toStd(resolved.toUtf8()), toStd(toUtf8(user)), toStd(toUtf8(password)));
}

void LogTextTruncations(const IBPP::Database &database)
{
    // The database is used without a null test, so the caller must pass a real one. A plain
    // function is registered, with no object whose lifetime would matter.
    database->SetTextTruncationNotifier(&logTruncation);
}

QStringList GetDatabaseConnectedUsers(const IBPP::Database &database)
{
    return logged("ZrIBPPUtils::GetDatabaseConnectedUsers", "Failed to get database connected users, Error: %1", [&] {
        if (!database)
            fail("database is null");
        std::vector<std::string> users;
        database->Users(users);
        QStringList names;
        for (const std::string &user : users)
            names << QString::fromLatin1(user.data(), int(user.size()));
        return names;
    });
}

namespace Unsafe {
// Creates a blob in the given transaction and fills it with the bytes as they are, with no text
// encoding. It does not go through logged, so an exception reaches the caller without a log entry.
IBPP::Blob SaveBlob(const QByteArray &data, const IBPP::Database &database, const IBPP::Transaction &transaction)
{
    IBPP::Blob blob = IBPP::BlobFactory(database, transaction);
    blob->Save(toStd(data));
    return blob;
}
} // namespace Unsafe

// Only ZrSqlReadTransaction gives read access. The remaining modes share the else branch, so a
// mode added to the enumeration would get write access with ilConcurrency until it has a branch of
// its own.
void GetTransactionModeParameters(ZrSqlTransactionMode mode, IBPP::TAM &access, IBPP::TIL &isolation)
{
    if (mode == ZrSqlReadTransaction) {
        access = IBPP::amRead;
        isolation = IBPP::ilReadDirty;
    } else {
        access = IBPP::amWrite;
        isolation = IBPP::ilConcurrency;
    }
}

ZrSqlType GetSqlType(IBPP::SDT type)
{
    // The cast relies on both enumerations using the same numbers from 1 to 10, so a renumbering
    // on either side would mix up types without an error. Values outside, such as 0 or 11, become
    // Null.
    const int code = int(type);
    if (code >= 1 && code <= 10)
        return ZrSqlType(code);
    return ZrSqlType::Null;
}

// Callers count columns and parameters from 0, IBPP from 1, so the first column, 0, is asked for
// as 1. Convert exactly once on the way in; ToSqlIndex undoes it for results.
int ToIBPPIndex(int index)
{
    return index + 1;
}

int ToSqlIndex(int index)
{
    return index - 1;
}

void StatementPrepare(const IBPP::Statement &statement, const QString &sql, const QTextCodec *codec)
{
    logged("ZrIBPPUtils::StatementPrepare", "Failed to parepare statement, Error: %1", [&] {
        if (sql.isEmpty())
            fail("sql is empty");
        testStatement(statement);
        // The text is encoded with the caller's codec, not with one looked up from the statement.
        // A null codec sends UTF-8, so it has to fit the connection's character set.
        statement->Prepare(toStd(EncodeString(codec, sql)));
    });
}

// Runs what StatementPrepare has set up, with the parameters bound since. The overload below takes
// the text itself and needs no separate prepare.
void StatementExecute(const IBPP::Statement &statement)
{
    logged("ZrIBPPUtils::StatementExecute", "Failed to execute statement, Error: %1", [&] {
        testStatement(statement);
        statement->Execute();
    });
}

void StatementExecute(const IBPP::Statement &statement, const QString &sql, const QTextCodec *codec)
{
    logged("ZrIBPPUtils::StatementExecute", "Failed to execute statement, Error: %1", [&] {
        if (sql.isEmpty())
            fail("sql is empty");
        testStatement(statement);
        statement->Execute(toStd(EncodeString(codec, sql)));
    });
}

bool StatementFetch(const IBPP::Statement &statement)
{
    return logged("ZrIBPPUtils::StatementFetch", "Failed to fetch statement, Error: %1", [&] {
        testStatement(statement);
        return statement->Fetch();
    });
}

bool GetStatementPrepared(const IBPP::Statement &statement)
{
    return logged("ZrIBPPUtils::GetStatementPrepared", "Failed to check statement prepared, Error: %1", [&] {
        // A null statement is a valid question here and answers false, where the neighbouring
        // functions throw.
        return statement ? statement->Prepared() : false;
    });
}

QString GetStatementSql(const IBPP::Statement &statement, const QTextCodec *codec)
{
    return logged("ZrIBPPUtils::GetStatementSql", "Failed to get sql, Error: %1", [&] {
        testStatement(statement);
        QString sql;
        DecodeString(codec, statement->Sql(), sql);
        return sql;
    });
}

int GetStatementAffectedRows(const IBPP::Statement &statement)
{
    return logged("ZrIBPPUtils::GetStatementAffectedRows", "Failed to get affected rows, Error: %1", [&] {
        testStatement(statement);
        return statement->AffectedRows();
    });
}

int GetStatementParameterCount(const IBPP::Statement &statement)
{
    return logged("ZrIBPPUtils::GetStatementParameterCount", "Failed to get param count, Error: %1", [&] {
        testStatement(statement);
        return statement->Parameters();
    });
}

ZrSqlType GetStatementParameterType(const IBPP::Statement &statement, int index)
{
    return logged("ZrIBPPUtils::GetStatementParameterType", "Failed to get statement parameter type, Error: %1", [&] {
        testIndex(index);
        testStatement(statement);
        return GetSqlType(statement->ParameterType(ToIBPPIndex(index)));
    });
}

ZrSqlType GetStatementColumnType(const IBPP::Statement &statement, int index)
{
    return logged("ZrIBPPUtils::GetStatementColumnType", "Failed to get statement column type, Error: %1", [&] {
        testIndex(index);
        testStatement(statement);
        return GetSqlType(statement->ColumnType(ToIBPPIndex(index)));
    });
}

// The common way behind the column getters: info selects the question, and argument holds a
// zero-based index or, for ColumnIndex, a name. The return type of the lambda is spelled out
// because the branches yield texts, numbers and QVariant, from which no single type could be
// deduced.
QVariant GetStatementInfo(const IBPP::Statement &statement, ZrStatementInfo info, const QVariant &argument)
{
    return logged("ZrIBPPUtils::GetStatementInfo", "Failed to get statement info, Error: %1", [&]() -> QVariant {
        // Computed for each request, also where it has no use. A missing argument converts to 0
        // and so means column 1, the first one; a name given for ColumnIndex is read separately
        // below.
        const int column = ToIBPPIndex(argument.toInt());
        switch (info) {
        case Plan: {
            testStatement(statement);
            std::string plan;
            statement->Plan(plan);
            return decoded(statement, plan.c_str());
        }
        case ColumnCount:
            testStatement(statement);
            return statement->Columns();
        case ColumnName:
            testStatement(statement);
            return decoded(statement, statement->ColumnName(column));
        case ColumnIndex: {
            testStatement(statement);
            // The name is encoded for the connection before the lookup, as IBPP compares bytes.
            // The one-based answer is turned back, so the first column returns 0.
            const QByteArray name = EncodeString(statement, argument.toString());
            return ToSqlIndex(statement->ColumnNum(toStd(name)));
        }
        case ColumnAlias:
            testStatement(statement);
            return decoded(statement, statement->ColumnAlias(column));
        case ColumnTable:
            testStatement(statement);
            return decoded(statement, statement->ColumnTable(column));
        case ColumnType:
            testStatement(statement);
            return int(GetSqlType(statement->ColumnType(column)));
        case ColumnSubtype:
            testStatement(statement);
            return statement->ColumnSubtype(column);
        case ColumnSize:
            testStatement(statement);
            return statement->ColumnSize(column);
        case ColumnScale:
            testStatement(statement);
            return statement->ColumnScale(column);
        case ColumnRelationAlias:
            testStatement(statement);
            return decoded(statement, statement->TableAlias(column));
        }
        // Reached only for a value without a case above; the invalid QVariant turns into an empty
        // text or 0 in the getters.
        return QVariant();
    });
}

QString GetStatementPlan(const IBPP::Statement &statement)
{
    return GetStatementInfo(statement, Plan).toString();
}

int GetStatementColumnCount(const IBPP::Statement &statement)
{
    return GetStatementInfo(statement, ColumnCount).toInt();
}

QString GetStatementColumnName(const IBPP::Statement &statement, int index)
{
    return GetStatementInfo(statement, ColumnName, index).toString();
}

int GetStatementColumnIndex(const IBPP::Statement &statement, const QString &name)
{
    return GetStatementInfo(statement, ColumnIndex, name).toInt();
}

QString GetStatementColumnAlias(const IBPP::Statement &statement, int index)
{
    return GetStatementInfo(statement, ColumnAlias, index).toString();
}

QString GetStatementColumnTable(const IBPP::Statement &statement, int index)
{
    return GetStatementInfo(statement, ColumnTable, index).toString();
}

QString GetStatementColumnRelationAlias(const IBPP::Statement &statement, int index)
{
    return GetStatementInfo(statement, ColumnRelationAlias, index).toString();
}

QStringList GetStatementColumnNames(const IBPP::Statement &statement)
{
    return logged("ZrIBPPUtils::GetStatementColumnNames", "Failed to get column names, Error: %1", [&] {
        testStatement(statement);
        QStringList names;
        // Both calls in this function log their own failures, so an error in one of them appears
        // in the log twice.
        const int count = GetStatementColumnCount(statement);
        for (int i = 0; i < count; ++i)
            names << GetStatementColumnName(statement, i);
        return names;
    });
}

namespace {

// T is the type IBPP writes into and Value the one ZrSqlVariant accepts. They are separate because
// int64_t may be long on some platforms, which is a different type from long long even at the same
// width.
template <class T, class Value>
void readNumber(const IBPP::Statement &statement, int column, ZrSqlVariant &result)
{
    T value{};
    // Get returns true for a database null. The result is then left as constructed, which is how a
    // null column reaches the caller; the other reads follow the same rule.
    if (!statement->Get(column, value))
        result.set(Value(value));
}

ZrSqlVariant readColumn(const IBPP::Database &database, const IBPP::Transaction &transaction,
                        const IBPP::Statement &statement, int index, const QTextCodec *codec)
{
    testIndex(index);
    if (!database)
        fail("database is null");
    if (!transaction)
        fail("transaction is null");
    testStatement(statement);
    const int column = ToIBPPIndex(index);
    ZrSqlVariant result;
    const IBPP::SDT type = statement->ColumnType(column);
    switch (type) {
    case IBPP::sdArray:
        fail("Unsupported type");
    case IBPP::sdBlob: {
        IBPP::Blob blob = IBPP::BlobFactory(database, transaction);
        // Get only attaches the blob to its column; the content is fetched by Load, which needs
        // the database and transaction given to the factory.
        if (statement->Get(column, blob))
            return result;
        // Shared by the blob and string reads of this thread, so its content is valid only until
        // the next one and must be turned into the result before returning.
        std::string &buffer = threadCache().buffer;
        try {
            blob->Load(buffer);
            // Subtype 1 is text and goes through the codec; other subtypes keep their bytes
            // unchanged.
            if (statement->ColumnSubtype(column) == 1) {
                QString text;
                DecodeString(codec, buffer, text);
                result.set(text);
            } else {
                result.setBlob(buffer.data(), unsigned(buffer.size()));
            }
        } catch (...) {
            // The limit on kept memory must also hold when loading or decoding throws, hence the
            // same call on both ways out.
            trimBuffer(buffer);
            throw;
        }
        trimBuffer(buffer);
        return result;
    }
    case IBPP::sdDate: {
        IBPP::Date date;
        if (!statement->Get(column, date))
            result.setDate(date.Year(), date.Month(), date.Day());
        return result;
    }
    case IBPP::sdTime: {
        IBPP::Time time;
        if (!statement->Get(column, time))
            result.setTime(time.Hours(), time.Minutes(), time.Seconds(), time.SubSeconds() / 10);
        return result;
    }
    case IBPP::sdTimestamp: {
        IBPP::Timestamp stamp;
        if (!statement->Get(column, stamp))
            result.setTimestamp(stamp.Year(), stamp.Month(), stamp.Day(), stamp.Hours(), stamp.Minutes(),
                                stamp.Seconds(), stamp.SubSeconds() / 10);
        return result;
    }
    case IBPP::sdString: {
        std::string &buffer = threadCache().buffer;
        try {
            if (!statement->Get(column, buffer)) {
                // Only the low byte of the subtype decides, so 1 and 257 (0x101) both mean raw
                // bytes. Without the mask the second would be decoded as text.
                if ((statement->ColumnSubtype(column) & 0xff) == 1) {
                    result.setBlob(buffer.data(), unsigned(buffer.size()));
                } else {
                    QString text;
                    DecodeString(codec, buffer, text);
                    result.set(text);
                }
            }
        } catch (...) {
            trimBuffer(buffer);
            throw;
        }
        trimBuffer(buffer);
        return result;
    }
    case IBPP::sdSmallint:
    case IBPP::sdInteger:
    case IBPP::sdLargeint:
        // NUMERIC and DECIMAL with a scale: the value with the scale applied.
        if (statement->ColumnScale(column) != 0) {
            // A column with two decimals that stores 1234 is delivered as 12.34. Reading it as an
            // integer would return the unscaled digits.
            readNumber<double, double>(statement, column, result);
            return result;
        }
        if (type == IBPP::sdSmallint)
            readNumber<int16_t, short>(statement, column, result);
        else if (type == IBPP::sdInteger)
            readNumber<int32_t, int>(statement, column, result);
        else
            readNumber<int64_t, long long>(statement, column, result);
        return result;
    case IBPP::sdFloat:
        readNumber<float, float>(statement, column, result);
        return result;
    case IBPP::sdDouble:
        readNumber<double, double>(statement, column, result);
        return result;
    }
    // Reached for a type without a case. With no default label, a compiler can warn when the
    // enumeration gains a value that is not handled here.
    fail("Unknown type");
}

void bindParameter(const IBPP::Database &database, const IBPP::Transaction &transaction,
                   const IBPP::Statement &statement, int index, const ZrSqlVariant &value, const QTextCodec *codec)
{
    testIndex(index);
    if (!database)
        fail("database is null");
    if (!transaction)
        fail("transaction is null");
    testStatement(statement);
    const int parameter = ToIBPPIndex(index);
    // Null is settled before the type is asked for, so it can be bound to a parameter of a type
    // the switch rejects, such as an array.
    if (value.isNull()) {
        statement->SetNull(parameter);
        return;
    }
    const IBPP::SDT type = statement->ParameterType(parameter);
    switch (type) {
    case IBPP::sdArray:
        fail("Unsupported type");
    case IBPP::sdBlob: {
        const QByteArray bytes = statement->ParameterSubtype(parameter) == 1
                                     ? EncodeString(codec, value.asString())
                                     : value.asData();
        // The content is saved first and the finished blob is then bound. It is created in the
        // transaction passed in, which should be the one the statement runs in.
        IBPP::Blob blob = IBPP::BlobFactory(database, transaction);
        blob->Save(toStd(bytes));
        statement->Set(parameter, blob);
        return;
    }
    case IBPP::sdDate: {
        const QDate date = value.asDate();
        statement->Set(parameter, IBPP::Date(date.year(), date.month(), date.day()));
        return;
    }
    case IBPP::sdTime: {
        const QTime time = value.asTime();
        // Milliseconds become ten-thousandths of a second: 123 is bound as 1230.
        statement->Set(parameter, IBPP::Time(time.hour(), time.minute(), time.second(), time.msec() * 10));
        return;
    }
    case IBPP::sdTimestamp: {
        const QDateTime stamp = value.asTimeStamp();
        const QDate date = stamp.date();
        const QTime time = stamp.time();
        IBPP::Timestamp timestamp;
        timestamp.SetDate(date.year(), date.month(), date.day());
        timestamp.SetTime(time.hour(), time.minute(), time.second(), time.msec() * 10);
        statement->Set(parameter, timestamp);
        return;
    }
    case IBPP::sdString: {
        const QByteArray bytes = (statement->ParameterSubtype(parameter) & 0xff) == 1
                                     ? value.asData()
                                     : EncodeString(codec, value.asString());
        // Pointer and length select the overload for raw data, so zero bytes are bound too and no
        // terminator is looked for.
        statement->Set(parameter, static_cast<const void *>(bytes.constData()), bytes.size());
        return;
    }
    case IBPP::sdSmallint:
    case IBPP::sdInteger:
    case IBPP::sdLargeint:
        // NUMERIC and DECIMAL with a scale: the layer scales the double.
        if (statement->ParameterScale(parameter) != 0) {
            statement->Set(parameter, value.asDouble(0));
            return;
        }
        if (type == IBPP::sdSmallint)
            statement->Set(parameter, int16_t(value.asInt16(0)));
        else if (type == IBPP::sdInteger)
            statement->Set(parameter, int32_t(value.asInt32(0)));
        else
            statement->Set(parameter, int64_t(value.asInt64(0)));
        return;
    case IBPP::sdFloat:
        statement->Set(parameter, value.asFloat(0));
        return;
    case IBPP::sdDouble:
        statement->Set(parameter, value.asDouble(0));
        return;
    }
    fail("Unknown type");
}

} // namespace

ZrSqlVariant GetStatementColumnValue(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                     const IBPP::Statement &statement, int index, const QTextCodec *codec)
{
    return logged("ZrIBPPUtils::GetStatementColumnValue", "Failed to get statement parameter value, Error: %1",
                  [&] { return readColumn(database, transaction, statement, index, codec); });
}

void GetStatementColumnValues(const IBPP::Database &database, const IBPP::Transaction &transaction,
                              const IBPP::Statement &statement, ZrSqlVariantList &values, const QTextCodec *codec)
{
    logged("ZrIBPPUtils::GetStatementColumnValues", "Failed to fetch statement, Error: %1", [&] {
        testStatement(statement);
        const int count = statement->Columns();
        // Sized before reading, so a failure in a later column leaves the list at full length with
        // only the earlier columns refilled. Callers should not use its content after an
        // exception.
        values.resize(unsigned(count));
        for (int i = 0; i < count; ++i) {
            ZrSqlVariant value = GetStatementColumnValue(database, transaction, statement, i, codec);
            // Swapping moves the value into its slot without copying a possibly large text or
            // blob.
            values[unsigned(i)].swap(value);
        }
    });
}

void SetStatementParameterValue(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                const IBPP::Statement &statement, int index, const ZrSqlVariant &value,
                                const QTextCodec *codec)
{
    logged("ZrIBPPUtils::SetStatementParameterValue", "Failed to set statement parameter value, Error: %1",
           [&] { bindParameter(database, transaction, statement, index, value, codec); });
}

void SetStatementParameterValues(const IBPP::Database &database, const IBPP::Transaction &transaction,
                                 const IBPP::Statement &statement, const ZrSqlVariantList &values,
                                 const QTextCodec *codec)
{
    // The list decides how many parameters are bound, not the statement. A shorter list leaves the
    // remaining parameters untouched, an empty one does nothing, and a failure stops the loop with
    // the earlier values already bound.
    for (unsigned int i = 0; i < values.count(); ++i)
        SetStatementParameterValue(database, transaction, statement, int(i), values[i], codec);
}

} // namespace ZrIBPPUtils
