/*
 * Sends values of many SQL types through IBPP into the table all_types and reads them back, and
 * checks that values which do not fit are refused with an exception. Each test builds its own
 * TestDatabase for the access mode it is given, then starts a transaction before it works with a
 * statement. Positions count from 1 and follow kColumns, so parameter 7 of insertSql() and column
 * 7 of the SELECT are both c_numeric. The round trip commits before a second connection reads the
 * rows, while the other tests stay inside one transaction that they do not commit.
 */
#include "ZrIbppTestSupport.h"

#include <cmath>

using namespace ZrIbppTest;

namespace {

// The order here gives the position numbers used in the Set and Get calls below. A column added in
// the middle shifts them, and kColumnCount must grow with the list.
const char *const kColumns = "id, c_smallint, c_integer, c_bigint, c_float, c_double, c_numeric, c_date, c_time, "
                             "c_timestamp, c_char, c_varchar_utf8, c_varchar_win1252, c_varchar_octets, "
                             "c_blob_binary, c_blob_text, c_boolean";
const int kColumnCount = 17;

std::string insertSql()
{
    // The first mark stands before the loop, which adds a comma and a mark 16 times, so 17 marks
    // face 17 columns without a trailing comma.
    std::string marks = "?";
    for (int i = 1; i < kColumnCount; ++i)
        marks += ", ?";
    return std::string("INSERT INTO all_types (") + kColumns + ") VALUES (" + marks + ")";
}

std::string binaryBlob(size_t size)
{
    std::string bytes(size, '\0');
    // A fixed start value gives the same bytes in each run, so a failure can be repeated.
    uint32_t state = 12345;
    for (char &byte : bytes) {
        // The unsigned product wraps at 32 bits by definition. The byte is taken from bit 16
        // upwards because the low bits of such a generator repeat after a short period.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    return bytes;
}

std::string textBlob()
{
    std::string text;
    // Whole phrases of 29 UTF-8 bytes are added, so the text never ends inside a character: 72316
    // phrases give 2097164 bytes, 12 more than 2 MiB.
    while (text.size() < 2 * 1024 * 1024)
        text += "Grüße aus Köln, 日本語 ";
    return text;
}

// Mixes characters of one, two, three and four UTF-8 bytes; the escapes at the end are a single
// four-byte character.
const std::string kUtf8Text = "Grüße, 日本語 \xF0\x9F\x98\x80";
const std::string kWin1252Text = "\xE2\x82\xAC \xC3\x84rger \xC3\x9F"; // "€ Ärger ß" in UTF-8
// The 64 bytes 0, 4, 8 up to 252 fill the OCTETS column exactly. The first is a zero byte and many
// lie above 127, so neither C string handling nor a character set conversion would leave them
// intact.
const std::string kOctets = [] {
    std::string bytes;
    for (int i = 0; i < 64; ++i)
        bytes += static_cast<char>(i * 4);
    return bytes;
}();

// Holds no state; it only carries the Access parameter that the tests read with GetParam().
class ZrIbppValues : public ::testing::TestWithParam<Access>
{
};

} // namespace

TEST_P(ZrIbppValues, EveryColumnTypeRoundTrips)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    IBPP::Database database = db.database();
    const std::string binary = binaryBlob(3 * 1024 * 1024 + 17);
    const std::string text = textBlob();

    IBPP::Transaction transaction = IBPP::TransactionFactory(database);
    transaction->Start();
    IBPP::Statement insert = IBPP::StatementFactory(database, transaction, insertSql());
    // Stops the test here if the marks and the list disagree, since the numbered Set calls below
    // would then miss their columns.
    ASSERT_EQ(insert->Parameters(), kColumnCount);
    insert->Set(1, int32_t(1));
    insert->Set(2, int16_t(-32768));
    insert->Set(3, int32_t(2147483647));
    // One above the smallest 64-bit value: that one cannot be written as a minus sign before a
    // long long literal, because 9223372036854775808 does not fit the type.
    insert->Set(4, int64_t(-9223372036854775807LL));
    // 1.5 is exact in binary, so the value read back can be compared with EXPECT_EQ.
    insert->Set(5, 1.5f);
    insert->Set(6, 3.141592653589793);
    insert->Set(7, 12345678901.23);
    insert->Set(8, IBPP::Date(2024, 2, 29));
    // The fourth argument counts ten-thousandths of a second, so 1234 is 0.1234 s and the 9999 in
    // the next line is the largest fraction.
    insert->Set(9, IBPP::Time(23, 59, 58, 1234));
    insert->Set(10, IBPP::Timestamp(1999, 12, 31, 23, 59, 59, 9999));
    insert->Set(11, std::string("äbc"));
    insert->Set(12, kUtf8Text);
    insert->Set(13, kWin1252Text);
    // Passed with its length, because the value begins with a zero byte and would be empty as a C
    // string.
    insert->Set(14, kOctets.data(), static_cast<int>(kOctets.size()));
    IBPP::Blob binaryValue = IBPP::BlobFactory(database, transaction);
    // The content is saved first; the row then refers to the finished blob. Blob and statement
    // share the transaction.
    binaryValue->Save(binary);
    insert->Set(15, binaryValue);
    IBPP::Blob textValue = IBPP::BlobFactory(database, transaction);
    textValue->Save(text);
    insert->Set(16, textValue);
    insert->Set(17, true);
    insert->Execute();
    EXPECT_EQ(insert->AffectedRows(), 1);

    // The second row is all NULL.
    insert->Set(1, int32_t(2));
    // The same statement is used again, so each parameter from 2 on has to be set to NULL or it
    // would keep the value of the first row.
    for (int i = 2; i <= kColumnCount; ++i)
        insert->SetNull(i);
    insert->Execute();
    // Firebird does not show uncommitted rows to other transactions, so the reader below would
    // find nothing without this commit.
    transaction->Commit();

    // Read through a connection of its own.
    IBPP::Database reader = db.connect();
    IBPP::Transaction readTransaction = IBPP::TransactionFactory(reader, IBPP::amRead, IBPP::ilReadDirty);
    readTransaction->Start();
    IBPP::Statement select = IBPP::StatementFactory(
        reader, readTransaction, std::string("SELECT ") + kColumns + " FROM all_types ORDER BY id");
    select->Execute();
    // ORDER BY id makes the filled row, id 1, come first and the NULL row second.
    ASSERT_TRUE(select->Fetch());

    int16_t smallint = 0;
    int32_t integer = 0;
    int64_t bigint = 0;
    float real = 0;
    double dbl = 0;
    // Get returns true for NULL, so EXPECT_FALSE states that a value is there.
    EXPECT_FALSE(select->Get(2, smallint));
    EXPECT_EQ(smallint, -32768);
    EXPECT_FALSE(select->Get(3, integer));
    EXPECT_EQ(integer, 2147483647);
    EXPECT_FALSE(select->Get(4, bigint));
    EXPECT_EQ(bigint, -9223372036854775807LL);
    EXPECT_FALSE(select->Get(5, real));
    EXPECT_EQ(real, 1.5f);
    EXPECT_FALSE(select->Get(6, dbl));
    EXPECT_EQ(dbl, 3.141592653589793);
    // NUMERIC(15,2): the stored integer and its scale, or the scaled value.
    EXPECT_FALSE(select->Get(7, bigint));
    EXPECT_EQ(bigint, 1234567890123LL);
    EXPECT_FALSE(select->Get(7, dbl));
    // The tolerance is far below 0.01, the smallest step of two decimals, yet leaves room for the
    // rounding of the scaled double.
    EXPECT_NEAR(dbl, 12345678901.23, 1e-6);

    IBPP::Date date;
    IBPP::Time time;
    IBPP::Timestamp timestamp;
    EXPECT_FALSE(select->Get(8, date));
    EXPECT_EQ(date, IBPP::Date(2024, 2, 29));
    EXPECT_FALSE(select->Get(9, time));
    EXPECT_EQ(time.SubSeconds(), 1234);
    EXPECT_EQ(time, IBPP::Time(23, 59, 58, 1234));
    EXPECT_FALSE(select->Get(10, timestamp));
    EXPECT_EQ(timestamp, IBPP::Timestamp(1999, 12, 31, 23, 59, 59, 9999));

    std::string value;
    EXPECT_FALSE(select->Get(11, value));
    // The blanks are counted in characters, not bytes: three letters and seven blanks are ten
    // characters but 11 bytes, as the first letter takes two.
    EXPECT_EQ(value, "äbc       "); // CHAR(10): ten characters
    EXPECT_FALSE(select->Get(12, value));
    EXPECT_EQ(value, kUtf8Text);
    EXPECT_FALSE(select->Get(13, value));
    EXPECT_EQ(value, kWin1252Text);
    EXPECT_FALSE(select->Get(14, value));
    EXPECT_EQ(value, kOctets);

    // Made for the reader's own connection and transaction. The object serves both columns, so
    // each Load comes before the next Get points it at another blob.
    IBPP::Blob blob = IBPP::BlobFactory(reader, readTransaction);
    EXPECT_FALSE(select->Get(15, blob));
    blob->Load(value);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not megabytes of content.
    EXPECT_TRUE(value == binary) << "binary blob of " << value.size() << " bytes differs";
    EXPECT_FALSE(select->Get(16, blob));
    blob->Load(value);
    EXPECT_TRUE(value == text) << "text blob of " << value.size() << " bytes differs";
    bool flag = false;
    EXPECT_FALSE(select->Get(17, flag));
    EXPECT_TRUE(flag);
    // The boolean can also be read as a number, where true is 1.
    EXPECT_FALSE(select->Get(17, smallint));
    EXPECT_EQ(smallint, 1);

    ASSERT_TRUE(select->Fetch());
    for (int i = 2; i <= kColumnCount; ++i) {
        EXPECT_TRUE(select->IsNull(i)) << "column " << i;
        // The marker shows that Get leaves the caller's string untouched when the column is NULL;
        // only the return value tells.
        value = "unchanged";
        if (select->ColumnType(i) == IBPP::sdString) {
            EXPECT_TRUE(select->Get(i, value));
            EXPECT_EQ(value, "unchanged");
        }
    }
    EXPECT_TRUE(select->Get(2, smallint));
    EXPECT_TRUE(select->Get(9, time));
    EXPECT_TRUE(select->Get(15, blob));
    // A third Fetch finds no row, so exactly two were inserted.
    EXPECT_FALSE(select->Fetch());

    // WIN1252 text reaches a WIN1252 connection as its single bytes.
    IBPP::Database win1252 = db.connect("WIN1252");
    IBPP::Transaction winTransaction = IBPP::TransactionFactory(win1252);
    winTransaction->Start();
    IBPP::Statement winSelect = IBPP::StatementFactory(
        win1252, winTransaction, "SELECT c_varchar_win1252 FROM all_types WHERE id = 1");
    winSelect->Execute();
    ASSERT_TRUE(winSelect->Fetch());
    winSelect->Get(1, value);
    // The server converts to the connection's character set: the same nine characters take 13
    // bytes in UTF-8 and nine here.
    EXPECT_EQ(value, "\x80 \xC4rger \xDF");
}

// The statements are prepared but never executed; types, sizes and scales are known from the
// preparation alone.
TEST_P(ZrIbppValues, ColumnsReportTypeSubtypeAndScale)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    IBPP::Transaction transaction = IBPP::TransactionFactory(db.database());
    transaction->Start();
    IBPP::Statement select = IBPP::StatementFactory(db.database(), transaction,
                                                    std::string("SELECT ") + kColumns + " FROM all_types");
    struct Case
    {
        const char *column;
        IBPP::SDT type;
        int subtypeLowByte;
        int scale;
    };
    const Case cases[] = {
        {"ID", IBPP::sdInteger, 0, 0},
        {"C_SMALLINT", IBPP::sdSmallint, 0, 0},
        {"C_INTEGER", IBPP::sdInteger, 0, 0},
        {"C_BIGINT", IBPP::sdLargeint, 0, 0},
        {"C_FLOAT", IBPP::sdFloat, 0, 0},
        {"C_DOUBLE", IBPP::sdDouble, 0, 0},
        {"C_NUMERIC", IBPP::sdLargeint, 1, 2}, // subtype 1: NUMERIC
        {"C_DATE", IBPP::sdDate, 0, 0},
        {"C_TIME", IBPP::sdTime, 0, 0},
        {"C_TIMESTAMP", IBPP::sdTimestamp, 0, 0},
        {"C_CHAR", IBPP::sdString, 4, 0},          // UTF8
        {"C_VARCHAR_UTF8", IBPP::sdString, 4, 0},
        {"C_VARCHAR_WIN1252", IBPP::sdString, 4, 0}, // text arrives in the connection's set
        {"C_VARCHAR_OCTETS", IBPP::sdString, 1, 0}, // OCTETS
        {"C_BLOB_BINARY", IBPP::sdBlob, 0, 0},
        {"C_BLOB_TEXT", IBPP::sdBlob, 1, 0},        // text blob
        {"C_BOOLEAN", IBPP::sdSmallint, 0, 0},
    };
    ASSERT_EQ(select->Columns(), kColumnCount);
    for (const Case &c : cases) {
        const int column = select->ColumnNum(c.column);
        EXPECT_EQ(select->ColumnType(column), c.type) << c.column;
        // For text, Firebird keeps the character set in the low byte and the collation above it,
        // so the mask compares the set alone.
        EXPECT_EQ(select->ColumnSubtype(column) & 0xff, c.subtypeLowByte) << c.column;
        EXPECT_EQ(select->ColumnScale(column), c.scale) << c.column;
        EXPECT_EQ(select->ColumnTable(column), std::string("ALL_TYPES"));
    }
    EXPECT_EQ(select->ColumnSize(select->ColumnNum("C_VARCHAR_UTF8")), 400); // 100 characters of 4 bytes
    EXPECT_EQ(select->ColumnSize(select->ColumnNum("C_VARCHAR_OCTETS")), 64);

    // Parameters describe the same way.
    IBPP::Statement insert = IBPP::StatementFactory(db.database(), transaction, insertSql());
    EXPECT_EQ(insert->ParameterType(7), IBPP::sdLargeint);
    EXPECT_EQ(insert->ParameterScale(7), 2);
    EXPECT_EQ(insert->ParameterSubtype(14) & 0xff, 1);
    EXPECT_EQ(insert->ParameterSubtype(16), 1);
}

// Two limits apply: the column's size in bytes, checked by Set, and its length in characters,
// checked by the server on Execute.
TEST_P(ZrIbppValues, StringLongerThanItsColumnIsAnErrorNotCut)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    IBPP::Transaction transaction = IBPP::TransactionFactory(db.database());
    transaction->Start();
    IBPP::Statement insert = IBPP::StatementFactory(
        db.database(), transaction, "INSERT INTO all_types (id, c_varchar_utf8, c_varchar_octets) VALUES (?, ?, ?)");
    insert->Set(1, int32_t(7));
    // More bytes than the column holds: refused before it reaches the server.
    EXPECT_THROW(insert->Set(3, std::string(65, 'x')), IBPP::LogicException);
    EXPECT_THROW(insert->Set(2, std::string(401, 'x')), IBPP::LogicException);
    // Fits the bytes but not the 100 characters: the server refuses it.
    insert->Set(2, std::string(101, 'x'));
    insert->Set(3, std::string(64, 'y'));
    try {
        insert->Execute();
        FAIL() << "a text of 101 characters went into VARCHAR(100)";
    } catch (const IBPP::SQLException &e) {
        EXPECT_EQ(e.EngineCode(), 335544321) << e.what(); // arithmetic exception, string truncation
    }
    // Exactly 100 two-byte characters fit.
    std::string full;
    for (int i = 0; i < 100; ++i)
        full += "é";
    // Only parameter 2 is replaced; the id 7 and the 64 octets are still set from the refused
    // attempt. The text has 200 bytes.
    insert->Set(2, full);
    insert->Execute();
    // Reads in the same transaction, which sees its own uncommitted row.
    IBPP::Statement select = IBPP::StatementFactory(db.database(), transaction,
                                                    "SELECT c_varchar_utf8 FROM all_types WHERE id = 7");
    select->Execute();
    ASSERT_TRUE(select->Fetch());
    std::string value;
    select->Get(1, value);
    EXPECT_EQ(value, full);
}

TEST_P(ZrIbppValues, WrongTypesAndNumbersAreRefused)
{
    TestDatabase db(GetParam());
    ZR_ASSERT_DATABASE(db);
    IBPP::Transaction transaction = IBPP::TransactionFactory(db.database());
    transaction->Start();
    IBPP::Statement insert = IBPP::StatementFactory(
        db.database(), transaction, "INSERT INTO all_types (id, c_smallint, c_date) VALUES (?, ?, ?)");
    // With three parameters the valid positions are 1 to 3, so 0 and 4 lie just outside. Below,
    // 40000 exceeds the SMALLINT limit of 32767, and text is not converted to a date.
    EXPECT_THROW(insert->Set(0, int32_t(1)), IBPP::LogicException);
    EXPECT_THROW(insert->Set(4, int32_t(1)), IBPP::LogicException);
    EXPECT_THROW(insert->Set(2, int32_t(40000)), IBPP::LogicException);
    EXPECT_THROW(insert->Set(3, std::string("2024-01-01")), IBPP::LogicException);
    EXPECT_THROW(insert->Set(1, IBPP::Date(2024, 1, 1)), IBPP::LogicException);
    // 2023 is not a leap year, and hours end at 23; both constructors check their arguments.
    EXPECT_THROW(IBPP::Date(2023, 2, 29), IBPP::LogicException);
    EXPECT_THROW(IBPP::Time(24, 0, 0), IBPP::LogicException);
    // Only the id is set now. The refused calls above do not count as setting parameters 2 and 3.
    insert->Set(1, int32_t(9));
    // A parameter left unset is an error, not a silent NULL.
    EXPECT_THROW(insert->Execute(), IBPP::LogicException);
}

// Runs each test once per access mode, with accessName supplying the last part of the test's name.
INSTANTIATE_TEST_SUITE_P(Access, ZrIbppValues, ::testing::Values(Access::Embedded, Access::Server),
                         [](const ::testing::TestParamInfo<Access> &info) { return accessName(info.param); });
