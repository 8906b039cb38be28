// The Firebird client helpers against real databases, embedded and over the loopback server.

#include "ZrIBPPUtils.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrTestDatabase.h"

#include <QTemporaryDir>
#include <QTextCodec>

#include "ZrTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace ZrIBPPUtils;

namespace {

using ZrTest::exceptionText;

// The message handler is a plain function with no object behind it, so the texts it receives go
// into this global list, which LogCapture clears and searches.
QStringList g_messages;

void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Collects the messages logged while it lives.
class LogCapture
{
public:
    // The handler goes in first and the list is cleared afterwards, so a capture starts empty. The
    // list is shared: creating a second capture while one is alive wipes what the first has
    // collected.
    LogCapture() : m_previous(qInstallMessageHandler(recordMessage)) { g_messages.clear(); }
    // Puts back the handler that was active before. Nested captures must therefore end in the
    // reverse order of their creation, which scoped locals do by themselves.
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    // Matches a part of a message, so a test can give just the stable piece of a longer text.
    bool contains(const QString &text) const
    {
        for (const QString &message : g_messages)
            if (message.contains(text))
                return true;
        return false;
    }

private:
    QtMessageHandler m_previous;
};

TEST(ZrIBPPUtilsCharsets, NamesMapBothWays)
{
    struct Case
    {
        // The Firebird names are given in mixed case on purpose: "win1252" must be found too. An
        // empty codec name marks a charset that has no codec, such as WIN1257 or the empty name.
        const char *firebird;
        const char *codec;
    } cases[] = {
        {"win1252", "windows-1252"}, {"UTF8", "UTF-8"},      {"KSC_5601", "windows-949"},  {"SJIS_0208", "Shift_JIS"},
        {"EUCJ_0208", "EUC-JP"},     {"GB_2312", "GB18030"}, {"WIN1257", ""},         {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.firebird);
        EXPECT_EQ(ConvertFirebirdCharsetToQTextCodecName(QString::fromLatin1(c.firebird)), QString::fromLatin1(c.codec));
        QTextCodec *codec = ConvertFirebirdCharsetToQTextCodec(QString::fromLatin1(c.firebird));
        // An empty expected name means that the lookup by QString must return null, so the test is
        // on the first character of the text.
        EXPECT_EQ(codec != nullptr, *c.codec != 0);
        // Every codec of the table exists and its own name leads back to the Firebird name.
        if (codec) {
            // The way back gives the name in upper case whatever was asked for: "win1252" leads to
            // windows-1252 and from there to "WIN1252".
            EXPECT_EQ(ConvertQTextCodecToFirebirdCharset(codec), QString::fromLatin1(c.firebird).toUpper());
        }
    }
    EXPECT_EQ(ConvertQTextCodecNameToFirebirdCharset(QStringLiteral("windows-1252")), QStringLiteral("WIN1252"));
    EXPECT_EQ(ConvertQTextCodecToFirebirdCharset(nullptr), QStringLiteral("UTF8"));
    // The string_view overload differs from the QString one used in the loop: for a charset
    // without a codec it returns the UTF-8 codec instead of null, so its result can be used at
    // once.
    EXPECT_EQ(ConvertFirebirdCharsetToQTextCodec(std::string_view("WIN1257"))->name(), QByteArray("UTF-8"));
    EXPECT_EQ(ConvertFirebirdCharsetToQTextCodec(std::string_view("WIN1252"))->name(), QByteArray("windows-1252"));
    EXPECT_EQ(GetCodec(IBPP::Database()), nullptr);
    // With a null database there is no codec to ask, and the text is encoded as UTF-8: U+00E4
    // becomes the two bytes c3 a4.
    EXPECT_EQ(EncodeString(IBPP::Database(), QString::fromUtf8("ä")), QByteArray("\xc3\xa4"));
    // IBPP counts columns and parameters from 1, the helpers here from 0. Mixing the two reads the
    // neighbouring column.
    EXPECT_EQ(ToIBPPIndex(0), 1);
    EXPECT_EQ(ToSqlIndex(1), 0);
}

TEST(ZrIBPPUtilsErrors, OwnTestsComeFirstWithTheirTexts)
{
    IBPP::Statement none;
    LogCapture log;
    // Both arguments are wrong in this call, an empty text and a null statement. The expected
    // message fixes the order of the checks: the text is tested before the statement.
    EXPECT_EQ(exceptionText([&] { StatementPrepare(none, QString(), nullptr); }), "sql is empty");
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to parepare statement, Error: sql is empty")));
    EXPECT_EQ(exceptionText([&] { StatementPrepare(none, QStringLiteral("select 1"), nullptr); }), "statement is null");
    // Database, transaction and statement are all null here as well, yet the index is reported.
    // With index 0 the next call gets past that check and fails on the database.
    EXPECT_EQ(exceptionText([&] { GetStatementColumnValue(IBPP::Database(), IBPP::Transaction(), none, -1, nullptr); }),
              "index out of bounds");
    EXPECT_EQ(exceptionText([&] { GetStatementColumnValue(IBPP::Database(), IBPP::Transaction(), none, 0, nullptr); }),
              "database is null");
    EXPECT_EQ(exceptionText([&] { GetCodec(none); }), "statement is null");
    EXPECT_EQ(exceptionText([&] { GetDatabaseConnectedUsers(IBPP::Database()); }), "database is null");
    // This text was logged by the call with index -1 further up. The capture keeps all messages
    // until it is cleared, so the check may come later.
    EXPECT_TRUE(log.contains(QStringLiteral("Failed to get statement parameter value, Error: index out of bounds")));
    // Cleared so that the next check sees just what GetStatementPrepared logs. A null statement is
    // a normal "not prepared" for it: false, no exception and no message.
    g_messages.clear();
    EXPECT_FALSE(GetStatementPrepared(none));
    EXPECT_TRUE(g_messages.isEmpty());
    // Both variables start with the opposite of what the read mode yields, so the checks prove
    // that the call writes each of them.
    IBPP::TAM access = IBPP::amWrite;
    IBPP::TIL isolation = IBPP::ilConcurrency;
    GetTransactionModeParameters(ZrSqlReadTransaction, access, isolation);
    EXPECT_EQ(access, IBPP::amRead);
    EXPECT_EQ(isolation, IBPP::ilReadDirty);
    // The number 7 cast to a mode gives write access and concurrency isolation. The variables hold
    // the read values by now, so this result too must have been written by the call.
    GetTransactionModeParameters(ZrSqlTransactionMode(7), access, isolation);
    EXPECT_EQ(access, IBPP::amWrite);
    EXPECT_EQ(isolation, IBPP::ilConcurrency);
}

enum class Access { Embedded, Server };

// Each test of this fixture runs once per access kind, with its own temporary folder and newly
// created database, so rows written by one test are not seen by another.
class ZrIBPPUtilsDatabase : public ::testing::TestWithParam<Access>
{
protected:
    void SetUp() override
    {
        ZrTest::useFirebirdTestConfiguration();
        const QString path = m_folder.filePath(QStringLiteral("utils.fdb"));
        QString error;
        const bool server = GetParam() == Access::Server;
        if (server) {
            // A fatal failure in SetUp makes the test framework skip the test body, so the tests
            // can use m_database without checking it.
            ASSERT_TRUE(ZrTest::firebirdServer(m_server, &error)) << qPrintable(error);
        }
        ASSERT_TRUE(ZrTest::createTestDatabase(path, server ? &m_server : nullptr, &error)) << qPrintable(error);
        // An empty host selects embedded access to the file, and no password is passed then. The
        // connection charset is UTF8, which decides the codec that GetCodec returns for this
        // database.
        m_database = DatabaseFactory(server ? m_server.hostAndPort() : QString(), path, u"SYSDBA",
                                     server ? m_server.password : QString(), QString(), u"UTF8", QString());
        m_database->Connect();
    }

    // Creates and prepares in one step. The callers start the transaction before they come here,
    // because Firebird prepares a statement within an active transaction.
    IBPP::Statement statement(const IBPP::Transaction &transaction, const QString &sql)
    {
        IBPP::Statement statement = IBPP::StatementFactory(m_database, transaction);
        StatementPrepare(statement, sql, GetCodec(m_database));
        return statement;
    }

    // Members are destroyed in reverse order, so the database handle goes first, while the server
    // and the folder with its file still exist. Keep this order when adding members.
    QTemporaryDir m_folder;
    ZrTest::FirebirdServer m_server;
    IBPP::Database m_database;
};

// Gives the same bytes for the same size on every call, so the written and the expected value can
// be built separately. The start value is fixed and the arithmetic wraps at 32 bits. The first
// state is 11 * 1664525 + 1013904223 = 1032213998, whose top byte is 61.
QByteArray bytesOf(int size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 11;
    for (char &byte : bytes) {
        state = state * 1664525u + 1013904223u;
        // Takes the highest byte, because the low bits of such a generator repeat after short
        // periods.
        byte = char(state >> 24);
    }
    return bytes;
}

} // namespace

TEST_P(ZrIBPPUtilsDatabase, EveryColumnTypeRoundTrips)
{
    QString longText;
    // The piece has 10 characters and 18 UTF-8 bytes, so the loop ends at 1500000 characters or
    // 2700000 bytes. That is far beyond the 64 KB limit of one blob segment, so the text has to
    // travel in several.
    while (longText.size() < 1500000)
        longText += QString::fromUtf8("Grüße 日本語 ");
    const QDateTime stamp(QDate(2001, 9, 9), QTime(1, 46, 40, 999));
    struct Case
    {
        const char *column;
        // Mostly equal to the expected value. It differs where the column converts: the text "42"
        // comes back as an integer, and the short text for c_char comes back padded with blanks.
        // The octets literals carry an explicit length because they begin with a zero byte.
        ZrSqlVariant written;
        ZrSqlVariant expected;
    } cases[] = {
        {"c_smallint", ZrSqlVariant(short(-32768)), ZrSqlVariant(short(-32768))},
        {"c_integer", ZrSqlVariant(QStringLiteral("42")), ZrSqlVariant(42)},
        {"c_bigint", ZrSqlVariant(9223372036854775807LL), ZrSqlVariant(9223372036854775807LL)},
        {"c_float", ZrSqlVariant(-1.25f), ZrSqlVariant(-1.25f)},
        {"c_double", ZrSqlVariant(2.718281828459045), ZrSqlVariant(2.718281828459045)},
        {"c_numeric", ZrSqlVariant(12.34), ZrSqlVariant(12.34)},
        {"c_numeric", ZrSqlVariant(-9999999999999.99), ZrSqlVariant(-9999999999999.99)},
        {"c_date", ZrSqlVariant(QDate(1, 1, 1)), ZrSqlVariant(QDate(1, 1, 1))},
        {"c_time", ZrSqlVariant(QTime(10, 20, 30, 123)), ZrSqlVariant(QTime(10, 20, 30, 123))},
        {"c_timestamp", ZrSqlVariant(stamp), ZrSqlVariant(stamp)},
        {"c_char", ZrSqlVariant(QString::fromUtf8("ß")), ZrSqlVariant(QString::fromUtf8("ß         "))},
        {"c_varchar_utf8", ZrSqlVariant(QString::fromUtf8("Ωmega 日本 \U0001F600")),
         ZrSqlVariant(QString::fromUtf8("Ωmega 日本 \U0001F600"))},
        {"c_varchar_win1252", ZrSqlVariant(QString::fromUtf8("€ Öl ß")), ZrSqlVariant(QString::fromUtf8("€ Öl ß"))},
        {"c_varchar_octets", ZrSqlVariant(QByteArray("\x00\xff\x80z", 4)), ZrSqlVariant(QByteArray("\x00\xff\x80z", 4))},
        {"c_blob_binary", ZrSqlVariant(bytesOf(4 * 1024 * 1024 + 3)), ZrSqlVariant(bytesOf(4 * 1024 * 1024 + 3))},
        {"c_blob_text", ZrSqlVariant(longText), ZrSqlVariant(longText)},
        {"c_boolean", ZrSqlVariant(short(1)), ZrSqlVariant(short(1))},
        {"c_boolean", ZrSqlVariant(short(0)), ZrSqlVariant(short(0))},
        {"c_numeric", ZrSqlVariant(), ZrSqlVariant()},
        {"c_time", ZrSqlVariant(), ZrSqlVariant()},
        {"c_varchar_octets", ZrSqlVariant(), ZrSqlVariant()},
        {"c_blob_text", ZrSqlVariant(), ZrSqlVariant()},
        {"c_boolean", ZrSqlVariant(), ZrSqlVariant()},
    };
    const QTextCodec *codec = GetCodec(m_database);
    IBPP::Transaction writer = IBPP::TransactionFactory(m_database);
    writer->Start();
    // Row numbers follow the order of the cases. The reading loop starts again at 0 and counts the
    // same way, so every row meets the case that wrote it.
    int id = 0;
    for (const Case &c : cases) {
        // A column name cannot be a parameter, so it is put into the text and each case needs a
        // statement of its own. The names come from the table above.
        IBPP::Statement insert =
            statement(writer, QStringLiteral("INSERT INTO all_types (id, %1) VALUES (?, ?)").arg(QLatin1String(c.column)));
        ZrSqlVariantList values;
        values.resize(2);
        values[0] = ++id;
        values[1] = c.written;
        SetStatementParameterValues(m_database, writer, insert, values, codec);
        StatementExecute(insert);
    }
    // Firebird shows changes to other transactions only after the commit, so the reader would find
    // no rows without it.
    writer->Commit();

    IBPP::Transaction reader = IBPP::TransactionFactory(m_database, IBPP::amRead, IBPP::ilReadDirty);
    reader->Start();
    id = 0;
    for (const Case &c : cases) {
        // The trace text also advances the id that is bound below. Removing or moving this line
        // would make each select ask for the wrong row.
        SCOPED_TRACE(c.column + std::string(" row ") + std::to_string(++id));
        IBPP::Statement select = statement(
            reader, QStringLiteral("SELECT %1, id FROM all_types WHERE id = ?").arg(QLatin1String(c.column)));
        SetStatementParameterValue(m_database, reader, select, 0, ZrSqlVariant(id), codec);
        StatementExecute(select);
        ASSERT_TRUE(StatementFetch(select));
        ZrSqlVariantList row;
        GetStatementColumnValues(m_database, reader, select, row, codec);
        ASSERT_EQ(row.count(), 2u);
        // The type is compared separately from the value, so a number that came back as text or in
        // another width is named as such.
        EXPECT_EQ(row[0].getType(), c.expected.getType());
        // Prints at most 80 characters on failure, because the blob values run to millions.
        EXPECT_TRUE(row[0] == c.expected) << row[0].asString().left(80).toStdString();
        EXPECT_FALSE(StatementFetch(select));
    }
    reader->Commit();
}

TEST_P(ZrIBPPUtilsDatabase, TimeKeepsMillisecondsOfTenThousandthsAndScaledColumnsReportIntegerType)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(m_database, IBPP::amRead, IBPP::ilReadDirty);
    transaction->Start();
    // The join condition is never true, so the single row of rdb$database comes back with a null
    // c_boolean even though all_types is empty.
    IBPP::Statement select = statement(
        transaction, QStringLiteral("SELECT CAST('10:20:30.1234' AS TIME) AS t, CAST(12.34 AS NUMERIC(15,2)) AS n, "
                                    "a.c_boolean FROM rdb$database LEFT JOIN all_types a ON 1 = 0"));
    EXPECT_TRUE(GetStatementPrepared(select));
    StatementExecute(select);
    ASSERT_TRUE(StatementFetch(select));
    // Firebird keeps times in ten-thousandths of a second: .1234 is 1234 of them, and 1234 / 10
    // gives 123 ms with the rest dropped.
    EXPECT_TRUE(GetStatementColumnValue(m_database, transaction, select, 0, nullptr) ==
                ZrSqlVariant(QTime(10, 20, 30, 123)));
    EXPECT_TRUE(GetStatementColumnValue(m_database, transaction, select, 1, nullptr) == ZrSqlVariant(12.34));
    // A NUMERIC(15,2) is stored as the 64-bit integer 1234 with two decimals. The type reported is
    // that of the storage, while the value above is already scaled to 12.34.
    EXPECT_EQ(GetStatementInfo(select, ColumnType, 1).toInt(), int(ZrSqlType::Largeint));
    EXPECT_EQ(GetStatementInfo(select, ColumnScale, 1).toInt(), 2);
    EXPECT_EQ(GetStatementColumnType(select, 2), ZrSqlType::Smallint);
    EXPECT_TRUE(GetStatementColumnValue(m_database, transaction, select, 2, nullptr).isNull());
    // Unquoted names are stored in upper case by Firebird, so the names and aliases below are
    // expected that way although the query has them in lower case.
    EXPECT_EQ(GetStatementColumnNames(select).value(2), QStringLiteral("C_BOOLEAN"));
    EXPECT_EQ(GetStatementColumnAlias(select, 1), QStringLiteral("N"));
    EXPECT_EQ(GetStatementColumnIndex(select, QStringLiteral("N")), 1);
    EXPECT_EQ(GetStatementColumnRelationAlias(select, 2), QStringLiteral("A"));
    EXPECT_EQ(GetStatementColumnTable(select, 2), QStringLiteral("ALL_TYPES"));
    EXPECT_FALSE(GetStatementPlan(select).isEmpty());
    // exceptionText returns "<no exception>" when nothing is thrown, so this asks for an exception
    // and leaves its wording open.
    EXPECT_NE(exceptionText([&] { GetStatementColumnIndex(select, QStringLiteral("NOPE")); }), "<no exception>");
    transaction->Commit();
}

TEST_P(ZrIBPPUtilsDatabase, FetchedTimestampsMatchTheLocalDateTimeOfTheirParts)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(m_database, IBPP::amRead, IBPP::ilReadDirty);
    transaction->Start();
    // Takes both ends of the range and the last millisecond before 1970, where a count from the
    // epoch changes sign. The .9999 must end as 999 ms and not round up into the year 10000.
    IBPP::Statement select = statement(
        transaction, QStringLiteral("SELECT CAST('0001-01-01 00:00:00.0000' AS TIMESTAMP), "
                                    "CAST('9999-12-31 23:59:59.9999' AS TIMESTAMP), "
                                    "CAST('1969-12-31 23:59:59.9990' AS TIMESTAMP), CAST(NULL AS TIMESTAMP) "
                                    "FROM rdb$database"));
    StatementExecute(select);
    ASSERT_TRUE(StatementFetch(select));
    ZrSqlVariantList row;
    GetStatementColumnValues(m_database, transaction, select, row, GetCodec(m_database));
    const QDateTime expected[] = {
        QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::LocalTime),
        QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime),
        QDateTime(QDate(1969, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime),
    };
    ASSERT_EQ(row.count(), 4u);
    for (unsigned i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(row[i].getType(), ZrSqlType::Timestamp);
        EXPECT_TRUE(row[i] == ZrSqlVariant(expected[i]));
        EXPECT_EQ(row[i].asDateTime(), expected[i]);
        EXPECT_EQ(row[i].asString(), ZrSqlVariant(expected[i]).asString());
        // Reading one column must give the same value as reading the whole row.
        EXPECT_TRUE(GetStatementColumnValue(m_database, transaction, select, int(i), nullptr) == row[i]);
    }
    EXPECT_TRUE(row[3].isNull());
    transaction->Commit();
}

TEST_P(ZrIBPPUtilsDatabase, TooLongStringIsRejectedAndGetTextIsBounded)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(m_database);
    transaction->Start();
    // Too many bytes are refused when bound; too many characters within the bytes by the server.
    IBPP::Statement insert = statement(transaction, QStringLiteral("INSERT INTO all_types (id, c_char) VALUES (1, ?)"));
    // U+00E4 takes two bytes in UTF-8, so 50 characters make 100 bytes, more than the column's
    // buffer holds.
    EXPECT_NE(exceptionText([&] {
                  SetStatementParameterValue(m_database, transaction, insert, 0,
                                             ZrSqlVariant(QString(50, QChar(0xe4))), nullptr);
              }),
              "<no exception>");
    // 12 characters make 24 bytes, which fit the buffer. This call stands outside exceptionText,
    // so an exception while binding would fail the test; the refusal has to come from the
    // execution.
    SetStatementParameterValue(m_database, transaction, insert, 0, ZrSqlVariant(QString(12, QChar(0xe4))), nullptr);
    EXPECT_NE(exceptionText([&] { StatementExecute(insert); }), "<no exception>");

    IBPP::Statement select = statement(transaction, QStringLiteral("SELECT CAST(LPAD('', 300, 'x') AS VARCHAR(300)) "
                                                                   "FROM rdb$database"));
    StatementExecute(select);
    ASSERT_TRUE(StatementFetch(select));
    // Room for 100 characters and the terminating zero.
    char buffer[101];
    {
        LogCapture log;
        // This is the IBPP interface itself, so the column number starts at 1. False means that
        // the value is not null; the cut is reported through the log and not as an error.
        EXPECT_FALSE(select->GetText(1, buffer, int(sizeof buffer)));
        EXPECT_TRUE(log.contains(QStringLiteral("300 bytes) cut to the 100 bytes of the caller's buffer")));
    }
    EXPECT_EQ(std::string(buffer), std::string(100, 'x'));
    transaction->Rollback();
}

TEST_P(ZrIBPPUtilsDatabase, SettingsMakeADatabaseAndItsUsersAreListed)
{
    const bool server = GetParam() == Access::Server;
    // The charset differs from the fixture's UTF8, so the codec found below can only come from
    // these settings.
    const ZrDatabaseConnectionSettings settings(server ? m_server.hostAndPort() : QString(),
                                               QString::fromUtf8(m_database->DatabaseName()), QStringLiteral("SYSDBA"),
                                               server ? m_server.password : QString(), QStringLiteral("WIN1252"),
                                               QString(), QString(), QString());
    IBPP::Database second = DatabaseFactory(settings);
    second->Connect();
    EXPECT_EQ(GetCodec(second)->name(), QByteArray("windows-1252"));
    EXPECT_NE(second->GetTextTruncationNotifier(), nullptr);
    const QStringList users = GetDatabaseConnectedUsers(m_database);
    // The list has one entry per attachment and keeps duplicates: the fixture's connection and the
    // second one are both SYSDBA.
    EXPECT_EQ(users.count(QStringLiteral("SYSDBA")), 2) << users.join(',').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Access, ZrIBPPUtilsDatabase, ::testing::Values(Access::Embedded, Access::Server),
                         [](const ::testing::TestParamInfo<Access> &info) {
                             // Replaces the index in the test name with a readable word. The
                             // framework allows only letters, digits and underscores here.
                             return std::string(info.param == Access::Embedded ? "Embedded" : "Server");
                         });
