// SQL values written to and read back from a real database through the Firebird client layer,
// embedded and over the loopback server.

#include "Ibpp.h"
#include "ZrSqlException.h"
#include "ZrSqlVariant.h"
#include "ZrTestDatabase.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>


namespace {

// Selects how the tests reach the database file: through the client library in this process, or
// through a server on a host and port.
enum class VariantAccess { Embedded, Server };

// Creates a new database in a temporary folder and connects to it. A setup step that reports
// failure ends the constructor early, with the reason in error() and the handle still unset, so a
// test must check error() before it uses database().
class Database
{
public:
    explicit Database(VariantAccess access)
    {
        ZrTest::useFirebirdTestConfiguration();
        m_path = m_folder.filePath(QStringLiteral("values.fdb"));
        // The server is asked for only when the test needs it, since the left side is false for
        // embedded access.
        if (access == VariantAccess::Server && !ZrTest::firebirdServer(m_server, &m_error))
            return;
        if (!ZrTest::createTestDatabase(m_path, access == VariantAccess::Server ? &m_server : nullptr, &m_error))
            return;
        // An empty server name makes the client open the path as a local file; the password is
        // filled in only for the server.
        const std::string server = access == VariantAccess::Server ? m_server.hostAndPort().toStdString() : std::string();
        const std::string password = access == VariantAccess::Server ? m_server.password.toStdString() : std::string();
        // UTF8 is the character set of the connection. bind() and read() rely on it, because they
        // exchange text as UTF-8 std::string whatever the character set of the column.
        m_database = IBPP::DatabaseFactory(server, m_path.toStdString(), "SYSDBA", password, std::string(), "UTF8",
                                           std::string());
        m_database->Connect();
    }

    const QString &error() const { return m_error; }
    IBPP::Database database() const { return m_database; }

private:
    // Members are destroyed in reverse order, so the connection handle declared last is released
    // before this folder and the database file in it are deleted.
    QTemporaryDir m_folder;
    QString m_path;
    ZrTest::FirebirdServer m_server;
    QString m_error;
    IBPP::Database m_database;
};

// Binds a value to a 1-based parameter the way the SQL layer hands values to the client layer.
void bind(IBPP::Statement &statement, int parameter, const ZrSqlVariant &value)
{
    switch (value.getType()) {
    case ZrSqlType::Null:
        statement->SetNull(parameter);
        break;
    case ZrSqlType::Blob: {
        // A blob is written on its own first and the parameter then only refers to it, so it must
        // belong to the same database and transaction as the statement.
        IBPP::Blob blob = IBPP::BlobFactory(statement->DatabasePtr(), statement->TransactionPtr());
        const QByteArray bytes = value.asData();
        // The size is passed along because the data may contain zero bytes, which would otherwise
        // end the string early.
        blob->Save(std::string(bytes.constData(), size_t(bytes.size())));
        statement->Set(parameter, blob);
        break;
    }
    case ZrSqlType::Date: {
        const QDate date = value.asDate();
        statement->Set(parameter, IBPP::Date(date.year(), date.month(), date.day()));
        break;
    }
    case ZrSqlType::Time: {
        const QTime time = value.asTime();
        // The client layer counts ten-thousandths of a second, so 123 ms is passed as 1230.
        statement->Set(parameter, IBPP::Time(time.hour(), time.minute(), time.second(), time.msec() * 10));
        break;
    }
    case ZrSqlType::Timestamp: {
        const QDateTime timestamp = value.asDateTime();
        const QDate date = timestamp.date();
        const QTime time = timestamp.time();
        statement->Set(parameter, IBPP::Timestamp(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                                  time.second(), time.msec() * 10));
        break;
    }
    case ZrSqlType::String:
        statement->Set(parameter, value.asString().toStdString());
        break;
    case ZrSqlType::Smallint:
        // The cast picks the overload of Set for this width; the two integer cases below do the
        // same with theirs.
        statement->Set(parameter, int16_t(value.asInt16(0)));
        break;
    case ZrSqlType::Integer:
        statement->Set(parameter, int32_t(value.asInt32(0)));
        break;
    case ZrSqlType::Largeint:
        statement->Set(parameter, int64_t(value.asInt64(0)));
        break;
    case ZrSqlType::Float:
        statement->Set(parameter, value.asFloat(0));
        break;
    case ZrSqlType::Double:
        statement->Set(parameter, value.asDouble(0));
        break;
    }
}

// Reads a 1-based column as the value of its type; scaled NUMERIC columns read as double.
ZrSqlVariant read(IBPP::Statement &statement, int column)
{
    // Checked before the switch, which goes by the type of the column and would not notice that
    // this row holds no value.
    if (statement->IsNull(column))
        return ZrSqlVariant();
    switch (statement->ColumnType(column)) {
    case IBPP::sdBlob: {
        IBPP::Blob blob = IBPP::BlobFactory(statement->DatabasePtr(), statement->TransactionPtr());
        statement->Get(column, blob);
        std::string bytes;
        blob->Load(bytes);
        // Text blobs also come back as bytes, so the tests compare both kinds of blob as data.
        return ZrSqlVariant(QByteArray(bytes.data(), int(bytes.size())));
    }
    case IBPP::sdDate: {
        IBPP::Date date;
        statement->Get(column, date);
        return ZrSqlVariant(QDate(date.Year(), date.Month(), date.Day()));
    }
    case IBPP::sdTime: {
        IBPP::Time time;
        statement->Get(column, time);
        // The reverse of the factor in bind(): 1230 ten-thousandths are 123 ms.
        return ZrSqlVariant(QTime(time.Hours(), time.Minutes(), time.Seconds(), time.SubSeconds() / 10));
    }
    case IBPP::sdTimestamp: {
        IBPP::Timestamp timestamp;
        statement->Get(column, timestamp);
        return ZrSqlVariant(QDateTime(QDate(timestamp.Year(), timestamp.Month(), timestamp.Day()),
                                      QTime(timestamp.Hours(), timestamp.Minutes(), timestamp.Seconds(),
                                            timestamp.SubSeconds() / 10)));
    }
    case IBPP::sdString: {
        std::string text;
        statement->Get(column, text);
        return ZrSqlVariant(QString::fromStdString(text));
    }
    case IBPP::sdSmallint:
    case IBPP::sdInteger:
    case IBPP::sdLargeint:
        // A NUMERIC column is stored as an integer with a scale; with two decimals, -0.5 is kept
        // as -50. Reading into a double lets the client layer apply the scale, where an integer
        // would lose the fraction.
        if (statement->ColumnScale(column) != 0) {
            double scaled = 0;
            statement->Get(column, scaled);
            return ZrSqlVariant(scaled);
        }
        // The three integer types share the scale check above, so they are told apart here, each
        // read into a variable of its own width. What remains after both tests is the 64-bit type.
        if (statement->ColumnType(column) == IBPP::sdSmallint) {
            int16_t value = 0;
            statement->Get(column, value);
            return ZrSqlVariant(short(value));
        }
        if (statement->ColumnType(column) == IBPP::sdInteger) {
            int32_t value = 0;
            statement->Get(column, value);
            return ZrSqlVariant(int(value));
        }
        {
            int64_t value = 0;
            statement->Get(column, value);
            // On some platforms int64_t is long, so the cast names the constructor for long long
            // explicitly.
            return ZrSqlVariant(static_cast<long long>(value));
        }
    case IBPP::sdFloat: {
        float value = 0;
        statement->Get(column, value);
        return ZrSqlVariant(value);
    }
    case IBPP::sdDouble: {
        double value = 0;
        statement->Get(column, value);
        return ZrSqlVariant(value);
    }
    default:
        return ZrSqlVariant();
    }
}

// Fills a buffer from a linear congruential generator with a fixed seed. Separate calls with the
// same size return the same bytes, which is what lets a test case build its written and its
// expected value independently.
QByteArray binaryBytes(int size)
{
    QByteArray bytes(size, '\0');
    quint32 state = 7;
    for (char &byte : bytes) {
        // Unsigned arithmetic wraps at 32 bits by definition, so the sequence is the same on every
        // platform. The first state is 3429651764.
        state = state * 1103515245u + 12345u;
        // Takes bits 16 to 23, because the lowest bits of such a generator repeat after a few
        // steps. The first byte is 108.
        byte = char(state >> 16);
    }
    return bytes;
}

QByteArray textBytes()
{
    QByteArray text;
    // Whole phrases are added until 2 MiB is reached, so the text ends slightly above that size
    // and never in the middle of a multi-byte character.
    while (text.size() < 2 * 1024 * 1024)
        text += QString::fromUtf8("Grüße aus Köln, 日本語 ").toUtf8();
    return text;
}

class ZrSqlVariantDatabase : public ::testing::TestWithParam<VariantAccess>
{
};

} // namespace

TEST_P(ZrSqlVariantDatabase, EveryTypeRoundTrips)
{
    Database db(GetParam());
    ASSERT_TRUE(db.error().isEmpty()) << qPrintable(db.error());
    const QDateTime timestamp(QDate(1999, 12, 31), QTime(23, 59, 59, 999));

    // Written and expected values differ where the column changes them: a CHAR comes back padded
    // with spaces, a boolean as the smallint 1 or 0, and an unsigned 4294967295 as a 64-bit
    // integer, since it does not fit a signed 32-bit one.
    struct Case
    {
        const char *column;
        ZrSqlVariant written;
        ZrSqlVariant expected;
    } cases[] = {
        {"c_smallint", ZrSqlVariant(short(-32768)), ZrSqlVariant(short(-32768))},
        {"c_integer", ZrSqlVariant(2147483647), ZrSqlVariant(2147483647)},
        {"c_bigint", ZrSqlVariant(-9223372036854775807LL), ZrSqlVariant(-9223372036854775807LL)},
        {"c_float", ZrSqlVariant(1.5f), ZrSqlVariant(1.5f)},
        {"c_double", ZrSqlVariant(3.141592653589793), ZrSqlVariant(3.141592653589793)},
        {"c_numeric", ZrSqlVariant(12345678901.23), ZrSqlVariant(12345678901.23)},
        {"c_numeric", ZrSqlVariant(-0.5), ZrSqlVariant(-0.5)},
        {"c_date", ZrSqlVariant(QDate(2024, 2, 29)), ZrSqlVariant(QDate(2024, 2, 29))},
        {"c_time", ZrSqlVariant(QTime(23, 59, 58, 123)), ZrSqlVariant(QTime(23, 59, 58, 123))},
        {"c_timestamp", ZrSqlVariant(timestamp), ZrSqlVariant(timestamp)},
        {"c_char", ZrSqlVariant(QString::fromUtf8("äbc")), ZrSqlVariant(QString::fromUtf8("äbc       "))},
        {"c_varchar_utf8", ZrSqlVariant(QString::fromUtf8("Grüße, 日本語 \U0001F600")),
         ZrSqlVariant(QString::fromUtf8("Grüße, 日本語 \U0001F600"))},
        {"c_varchar_win1252", ZrSqlVariant(QString::fromUtf8("€ Ärger ß")),
         ZrSqlVariant(QString::fromUtf8("€ Ärger ß"))},
        {"c_blob_binary", ZrSqlVariant(binaryBytes(3 * 1024 * 1024 + 17)),
         ZrSqlVariant(binaryBytes(3 * 1024 * 1024 + 17))},
        {"c_blob_text", ZrSqlVariant(textBytes()), ZrSqlVariant(textBytes())},
        {"c_blob_binary", ZrSqlVariant(QByteArray("")), ZrSqlVariant(QByteArray(""))},
        // QVariant types that used to become NULL.
        {"c_boolean", ZrSqlVariant(QVariant(true)), ZrSqlVariant(short(1))},
        {"c_boolean", ZrSqlVariant(QVariant(false)), ZrSqlVariant(short(0))},
        {"c_bigint", ZrSqlVariant(QVariant(4294967295u)), ZrSqlVariant(4294967295LL)},
        {"c_float", ZrSqlVariant(QVariant(-0.25f)), ZrSqlVariant(-0.25f)},
        {"c_bigint", ZrSqlVariant(QVariant(qulonglong(9223372036854775807ULL))),
         ZrSqlVariant(9223372036854775807LL)},
        // NULL in every kind of column.
        {"c_smallint", ZrSqlVariant(), ZrSqlVariant()},
        {"c_double", ZrSqlVariant(), ZrSqlVariant()},
        {"c_time", ZrSqlVariant(), ZrSqlVariant()},
        {"c_timestamp", ZrSqlVariant(), ZrSqlVariant()},
        {"c_varchar_utf8", ZrSqlVariant(), ZrSqlVariant()},
        {"c_blob_text", ZrSqlVariant(), ZrSqlVariant()},
        {"c_boolean", ZrSqlVariant(), ZrSqlVariant()},
    };

    IBPP::Database database = db.database();
    IBPP::Transaction transaction = IBPP::TransactionFactory(database);
    transaction->Start();
    int id = 0;
    for (const Case &c : cases) {
        ++id;
        // Each case gets a row of its own, with only the id and one column filled. The column name
        // is joined into the text because SQL takes parameters for values, not for names.
        IBPP::Statement insert = IBPP::StatementFactory(
            database, transaction, std::string("INSERT INTO all_types (id, ") + c.column + ") VALUES (?, ?)");
        bind(insert, 1, ZrSqlVariant(id));
        bind(insert, 2, c.written);
        insert->Execute();
    }
    // The rows are read in a second transaction, which sees them only once this one has committed.
    // The values thus come from the database and not from the writer's own state.
    transaction->Commit();

    IBPP::Transaction reader = IBPP::TransactionFactory(database, IBPP::amRead, IBPP::ilReadDirty);
    reader->Start();
    // Counting starts again over the same array in the same order, so each id finds the row its
    // case wrote.
    id = 0;
    for (const Case &c : cases) {
        ++id;
        // Several cases share a column, so the row number is needed to tell which one failed.
        SCOPED_TRACE(std::string(c.column) + " row " + std::to_string(id));
        IBPP::Statement select = IBPP::StatementFactory(
            database, reader, std::string("SELECT ") + c.column + " FROM all_types WHERE id = ?");
        bind(select, 1, ZrSqlVariant(id));
        select->Execute();
        // Stops the test when the row is missing, since read() needs a fetched row.
        ASSERT_TRUE(select->Fetch());
        const ZrSqlVariant value = read(select, 1);
        EXPECT_EQ(value.getType(), c.expected.getType());
        // Blobs are compared inside EXPECT_TRUE and reported by size, so a mismatch does not print
        // megabytes of data.
        if (c.expected.getType() == ZrSqlType::Blob)
            EXPECT_TRUE(value.asData() == c.expected.asData()) << "blob of " << value.asData().size() << " bytes";
        else
            EXPECT_TRUE(value == c.expected) << qPrintable(value.asString() + " != " + c.expected.asString());
    }
    reader->Commit();
}

TEST_P(ZrSqlVariantDatabase, TimestampTextOfTheLayerIsReadBackByTheDatabaseAndTheLayer)
{
    Database db(GetParam());
    ASSERT_TRUE(db.error().isEmpty()) << qPrintable(db.error());
    // Day 5 and month 3 would also form a valid date if swapped, so a mix-up of the two shows as a
    // wrong value and not as a parse error. The single digits show that nothing is padded with
    // zeros.
    const QDateTime written(QDate(2024, 3, 5), QTime(7, 4, 9));
    const QString text = ZrSqlVariant(written).asString();
    EXPECT_EQ(text, QStringLiteral("5.3.2024 7:4:9"));

    // The server reads the text as the same timestamp, and the layer reads the server's value.
    IBPP::Transaction transaction = IBPP::TransactionFactory(db.database(), IBPP::amRead, IBPP::ilReadDirty);
    transaction->Start();
    // The inner cast makes the parameter a string, so the server itself has to parse the text in
    // the outer one. The table rdb$database holds exactly one row, which makes it fit for
    // selecting a single expression.
    IBPP::Statement select = IBPP::StatementFactory(
        db.database(), transaction, "SELECT CAST(CAST(? AS VARCHAR(30)) AS TIMESTAMP) FROM rdb$database");
    bind(select, 1, ZrSqlVariant(text));
    select->Execute();
    ASSERT_TRUE(select->Fetch());
    const ZrSqlVariant fromServer = read(select, 1);
    EXPECT_TRUE(fromServer == ZrSqlVariant(written)) << qPrintable(fromServer.asString());
    // The other direction: the server's value is written as text by the layer and parsed by the
    // layer again.
    EXPECT_EQ(ZrSqlVariant(fromServer.asString()).asDateTime(), written);
}

INSTANTIATE_TEST_SUITE_P(VariantAccess, ZrSqlVariantDatabase, ::testing::Values(VariantAccess::Embedded, VariantAccess::Server),
                         [](const ::testing::TestParamInfo<VariantAccess> &info) {
                             // Names the two runs of each test; without this function they would
                             // be numbered 0 and 1. Such names may hold only letters, digits and
                             // underscores.
                             return std::string(info.param == VariantAccess::Embedded ? "Embedded" : "Server");
                         });
