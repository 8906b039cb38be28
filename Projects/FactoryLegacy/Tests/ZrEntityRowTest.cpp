// The validating write of a row: conversion to the column's type, acceptance, the callbacks.

#include "ZrColumn.h"
#include "ZrEntityColumns.h"
#include "ZrEntityRow.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <vector>

namespace {

// One callback call as key and value; the equality lets whole call sequences be compared at once.
struct Call
{
    QString key;
    ZrSqlVariant value;
    bool operator==(const Call &other) const { return key == other.key && value == other.value; }
};

// Found by GoogleTest through the argument's namespace, so a failed comparison prints key, type
// and text.
std::ostream &operator<<(std::ostream &out, const Call &call)
{
    return out << "{" << qPrintable(call.key) << ", type " << int(call.value.getType()) << ", "
               << qPrintable(call.value.asString()) << "}";
}

// One column for each type the conversion cases need, including one of type Null, which accepts no
// value. All names are upper case, which the conversion test relies on.
std::shared_ptr<ZrEntityColumns> allTypes()
{
    const auto columns = ZrEntityColumns::create();
    const std::pair<const char *, ZrSqlType> definitions[] = {
        {"BLOB", ZrSqlType::Blob},        {"DAY", ZrSqlType::Date},         {"CLOCK", ZrSqlType::Time},
        {"STAMP", ZrSqlType::Timestamp},  {"TEXT", ZrSqlType::String},      {"SMALL", ZrSqlType::Smallint},
        {"INT", ZrSqlType::Integer},      {"LARGE", ZrSqlType::Largeint},   {"SINGLE", ZrSqlType::Float},
        {"DOUBLE", ZrSqlType::Double},    {"NOTYPE", ZrSqlType::Null},
    };
    for (const auto &[name, type] : definitions)
        columns->append(ZrColumn::create(QString::fromLatin1(name), type, false));
    return columns;
}

// A row with callbacks that record their calls.
struct RecordingRow
{
    explicit RecordingRow(const std::shared_ptr<ZrEntityColumns> &columns)
        : row(columns)
    {
        // The callbacks capture this object's address, so it must stay in place while its row, or
        // a copy of that row, can still be written to.
        row.setValueForKeyCallback([this](const QString &key, const ZrSqlVariant &value) { set.push_back({key, value}); });
        row.setValueForKeyValueIsInvalidCallback(
            [this](const QString &key, const ZrSqlVariant &value) { invalid.push_back({key, value}); });
    }

    ZrEntityRow row;
    std::vector<Call> set;
    std::vector<Call> invalid;
};

} // namespace

// A value is stored in the column's type or refused, never cut down to fit. The text 42 becomes
// the integer 42, but 042 and 4.2 are refused; 3.0 becomes 3, but 3.5 would lose its fraction;
// 70000 is beyond a smallint's 32767, while 700 fits. Empty text counts as null, which every typed
// column accepts.
TEST(ZrEntityRow, ConvertsToTheColumnTypeOrRejects)
{
    const QDateTime stamp(QDate(2024, 1, 31), QTime(10, 5, 3));
    struct Case
    {
        const char *name;
        QString key;
        ZrSqlVariant given;
        // Accepted with an empty stored value means that a null was written, not that nothing
        // happened.
        bool accepted;
        ZrSqlVariant stored;  // under the column's own name
    } cases[] = {
        {"integer from its text", "INT", QStringLiteral("42"), true, 42},
        {"integer from a padded text", "INT", QStringLiteral("042"), false, {}},
        {"integer from a fraction text", "INT", QStringLiteral("4.2"), false, {}},
        {"integer from a word", "INT", QStringLiteral("abc"), false, {}},
        {"integer from a whole double", "INT", 3.0, true, 3},
        {"integer from a fraction", "INT", 3.5, false, {}},
        {"integer from a largeint", "INT", 7LL, true, 7},
        {"smallint from a large integer", "SMALL", 70000, false, {}},
        {"smallint from a small one", "SMALL", 700, true, short(700)},
        {"largeint from its text", "LARGE", QStringLiteral("12345678901"), true, 12345678901LL},
        {"string from an integer", "TEXT", 42, true, QStringLiteral("42")},
        {"date from an ISO text", "DAY", QStringLiteral("2024-01-31"), true, QDate(2024, 1, 31)},
        {"date from a German text", "DAY", QStringLiteral("31.01.2024"), false, {}},
        {"date from a timestamp", "DAY", stamp, false, {}},
        {"time from an ISO text", "CLOCK", QStringLiteral("10:05:03"), true, QTime(10, 5, 3)},
        {"timestamp", "STAMP", stamp, true, stamp},
        {"timestamp from an ISO text", "STAMP", QStringLiteral("2024-01-31T10:05:03"), false, {}},
        {"timestamp from its own text", "STAMP", QStringLiteral("31.1.2024 10:5:3"), true, stamp},
        {"blob from a text", "BLOB", QStringLiteral("abc"), true, QByteArray("abc")},
        {"blob from a text outside Latin-1", "BLOB", QStringLiteral("\u20ac"), true, QByteArray("?")},
        {"double from a number text", "DOUBLE", QStringLiteral("2.5"), true, 2.5},
        {"double from a word", "DOUBLE", QStringLiteral("abc"), false, {}},
        {"double from a blob that is no number", "DOUBLE", QByteArray("x1"), false, {}},
        {"double from an integer", "DOUBLE", 4, true, 4.0},
        {"double NaN", "DOUBLE", std::numeric_limits<double>::quiet_NaN(), false, {}},
        {"float from a word", "SINGLE", QStringLiteral("abc"), false, {}},
        {"float from a number text", "SINGLE", QStringLiteral("0.5"), true, 0.5f},
        {"float NaN", "SINGLE", std::numeric_limits<float>::quiet_NaN(), false, {}},
        {"empty text as null", "INT", QString(), true, {}},
        {"empty text in a blob", "BLOB", QStringLiteral(""), true, {}},
        {"null", "DOUBLE", ZrSqlVariant(), true, {}},
        {"null in a column without type", "NOTYPE", ZrSqlVariant(), false, {}},
        {"text in a column without type", "NOTYPE", QStringLiteral("x"), false, {}},
        {"key in another case", "int", 5, true, 5},
    };
    for (const Case &c : cases) {
        // A new row for each case, so that the one expected call cannot come from an earlier
        // write.
        RecordingRow recording(allTypes());
        recording.row.setValueForKey(c.key, c.given);
        // Gives the column's own spelling: for the key int the value must be stored and reported
        // under INT.
        const QString column = c.key.toUpper();
        if (c.accepted) {
            EXPECT_TRUE(recording.invalid.empty()) << c.name;
            // Exactly one call, carrying the converted value and not the given one.
            EXPECT_EQ(recording.set, (std::vector<Call> {{column, c.stored}})) << c.name;
            // An accepted null leaves an entry too, so the key is present even where the value is
            // null.
            EXPECT_EQ(recording.row.values().keys(), QList<QString> {column}) << c.name;
            EXPECT_EQ(recording.row.valueForKey(column), c.stored) << c.name;
        } else {
            EXPECT_TRUE(recording.set.empty()) << c.name;
            // Guards the access to the first entry below.
            ASSERT_EQ(recording.invalid.size(), 1u) << c.name;
            EXPECT_EQ(recording.invalid[0].key, c.key) << c.name;
            // The given value itself, NaN included.
            EXPECT_EQ(recording.invalid[0].value.getType(), c.given.getType()) << c.name;
            // Compared by type and text, because a NaN does not equal itself.
            EXPECT_EQ(recording.invalid[0].value.asString(), c.given.asString()) << c.name;
            // A refused value leaves no entry behind, not even a null one.
            EXPECT_TRUE(recording.row.values().isEmpty()) << c.name;
        }
    }
}

TEST(ZrEntityRow, KeysMatchColumnsIgnoringCaseAndReadExactly)
{
    RecordingRow recording(allTypes());
    // Both spellings lead to the one entry INT, so the second write replaces 1 by 2.
    recording.row.setValueForKey(QStringLiteral("int"), 1);
    recording.row.setValueForKey(QStringLiteral("Int"), 2);
    EXPECT_EQ(recording.row.values().size(), 1);
    EXPECT_EQ(recording.row.valueForKey(QStringLiteral("INT")), ZrSqlVariant(2));
    // Reading does not ignore case: the value is stored under INT, and int finds nothing.
    EXPECT_TRUE(recording.row.valueForKey(QStringLiteral("int")).isNull());

    // Drops the two calls from above, so that the checks see just the write to an unknown key.
    // That write is ignored without either callback, unlike an unsuitable value, which is
    // reported.
    recording.set.clear();
    recording.row.setValueForKey(QStringLiteral("NO_SUCH_COLUMN"), 1);
    EXPECT_TRUE(recording.set.empty());
    EXPECT_TRUE(recording.invalid.empty());
    EXPECT_EQ(recording.row.values().size(), 1);
}

TEST(ZrEntityRow, CallsBackOnlyForChanges)
{
    const auto columns = ZrEntityColumns::create();
    columns->append(ZrColumn::create(QStringLiteral("A"), ZrSqlType::Integer, false));
    // The column without a type stands in the middle to show that clear goes on to B after Z has
    // refused the null.
    columns->append(ZrColumn::create(QStringLiteral("Z"), ZrSqlType::Null, false));
    columns->append(ZrColumn::create(QStringLiteral("B"), ZrSqlType::String, false));
    RecordingRow recording(columns);

    // Clear writes null to each column. In a new row there is no entry yet, so even a null counts
    // as a change for A and B.
    recording.row.clear();
    EXPECT_EQ(recording.set, (std::vector<Call> {{"A", {}}, {"B", {}}}));
    EXPECT_EQ(recording.invalid, (std::vector<Call> {{"Z", {}}}));
    recording.set.clear();
    // The entries now exist and are null, so the second clear changes nothing and reports nothing.
    recording.row.clear();
    EXPECT_TRUE(recording.set.empty());

    recording.row.setValueAt(0, 5);
    recording.row.setValueAt(0, QStringLiteral("5"));  // the same value after conversion
    recording.row.setValueForColumn(columns->columnAt(2), QStringLiteral("x"));
    recording.row.setValueForColumn(nullptr, 1);
    recording.row.setValueAt(3, 1);
    recording.row.setValueAt(-1, 1);
    // Seven writes leave two calls: the repeated 5 is no change, and a null column or the indexes
    // 3 and -1 are ignored. The column list, by contrast, throws for an index outside its range.
    EXPECT_EQ(recording.set, (std::vector<Call> {{"A", 5}, {"B", QStringLiteral("x")}}));
    EXPECT_EQ(recording.row.valueAt(0), ZrSqlVariant(5));
    EXPECT_EQ(recording.row[2], ZrSqlVariant(QStringLiteral("x")));
    // Z has never stored anything, so reading it gives null, as do the reads outside the range
    // below.
    EXPECT_TRUE(recording.row.valueAt(1).isNull());
    EXPECT_TRUE(recording.row.valueAt(3).isNull());
    EXPECT_TRUE(recording.row.valueAt(-1).isNull());
    EXPECT_TRUE(recording.row.valueForColumn(nullptr).isNull());
    EXPECT_TRUE(recording.row.valueForKey(QStringLiteral("absent")).isNull());
}

TEST(ZrEntityRow, CopyKeepsItsOwnValuesAndTheCallbacks)
{
    RecordingRow recording(allTypes());
    recording.row.setValueForKey(QStringLiteral("INT"), 1);
    // The copy takes over the callbacks, which still write into the recording object; that object
    // is declared first and so outlives the copy.
    ZrEntityRow copy(recording.row);
    copy.setValueForKey(QStringLiteral("INT"), 2);
    EXPECT_EQ(recording.row.valueForKey(QStringLiteral("INT")), ZrSqlVariant(1));
    EXPECT_EQ(copy.valueForKey(QStringLiteral("INT")), ZrSqlVariant(2));
    // One call came from the original's write and one from the copy's.
    EXPECT_EQ(recording.set.size(), 2u);  // the copy called the same callback

    // Starts with no columns, no values and no callbacks, so what is found after the assignment
    // came from the copy.
    ZrEntityRow assigned(ZrEntityColumns::create());
    assigned = copy;
    EXPECT_EQ(assigned.valueForKey(QStringLiteral("INT")), ZrSqlVariant(2));
    EXPECT_TRUE(assigned.getCallbackForSetValueForKey());

    // Without a column list the row has an empty one.
    ZrEntityRow empty {std::shared_ptr<ZrEntityColumns>()};
    // No column matches the key and clear has none to go through, so neither call leaves an entry.
    empty.setValueForKey(QStringLiteral("INT"), 1);
    empty.clear();
    EXPECT_TRUE(empty.values().isEmpty());
    EXPECT_TRUE(empty.valueAt(0).isNull());
}
