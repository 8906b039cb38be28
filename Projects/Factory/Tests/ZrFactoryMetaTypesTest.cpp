/*
 * Checks the conversions available through Qt's metatype system once ZrFactoryType::instance() has
 * run: from QJsonValue to std::optional types and string lists, and back. Results of very
 * different types are turned into text by text() and describe(), so that whole tables of inputs
 * can be compared with expected strings. Converters are registered for the whole process; the last
 * test needs a process in which the registry has not been made, and therefore starts this
 * executable again.
 */
#include "ZrFactoryMetaTypes.h"
#include "ZrFactoryType.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The value is wrapped in an array because a JSON document is read here as an object or array, not
// as a bare scalar. Malformed text gives an empty array, and at(0) then answers undefined.
QJsonValue parse(const char *json)
{
    return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0);
}

QString text(const QJsonValue &value)
{
    // Undefined gets a word of its own: put into a QJsonArray it would turn into null and the two
    // could not be told apart.
    if (value.isUndefined())
        return "undefined";
    // Qt's writer prints whole numbers through a double; the exact integer is what counts here.
    if (value.isDouble() && value.toVariant().userType() == QMetaType::LongLong)
        return QString::number(value.toVariant().toLongLong());
    // The brackets of the helper array are cut off again: [1.5] has 5 bytes, and mid(1, 3) leaves
    // 1.5.
    const QByteArray array = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString describe(const QJsonValue &value) { return text(value); }
QString describe(const QJsonObject &value) { return text(value); }
// The type name in front shows which type the variant really holds, for example "qlonglong 7"
// against "double 1.5". A qlonglong is printed directly, so 9007199254740993 keeps its last digit.
QString describe(const QVariant &value)
{
    const bool integer = value.userType() == QMetaType::LongLong;
    return QString(value.typeName()) + ' '
           + (integer ? QString::number(value.toLongLong()) : text(QJsonValue::fromVariant(value)));
}
// A null string and an empty one compare equal in Qt, so they are given different texts here.
QString describe(const QString &value) { return value.isNull() ? "null-string" : '"' + value + '"'; }
QString describe(int value) { return QString::number(value); }
QString describe(qint64 value) { return QString::number(value); }
// 17 significant digits are enough to tell any two different doubles apart.
QString describe(double value) { return QString::number(value, 'g', 17); }
QString describe(bool value) { return value ? "true" : "false"; }
// Taken by QStringList as well, which derives from QList<QString>. Elements go through describe(),
// so that a null string inside the list stays visible.
QString describe(const QList<QString> &value)
{
    QStringList parts;
    for (const QString &element : value)
        parts.append(describe(element));
    return '[' + parts.join(',') + ']';
}

// What a JSON value converts to through Qt's conversion entry point.
template <typename T>
QString convertTo(const QJsonValue &value)
{
    // The optional starts out holding a default value, so "empty" can only come from a converter
    // that really cleared it. A false from convert() is reported as a text of its own and so fails
    // the comparison in the table.
    std::optional<T> result{T()};
    if (!QMetaType::convert(&value, QMetaType::QJsonValue, &result, qMetaTypeId<std::optional<T>>()))
        return "no converter";
    return result ? describe(*result) : "empty";
}

class ZrFactoryMetaTypesTest : public ::testing::Test
{
protected:
    // The registry has to exist before a conversion is tried; later calls get the same instance.
    void SetUp() override { ZrFactoryType::instance(); }
};

} // namespace

TEST_F(ZrFactoryMetaTypesTest, JsonValuesToOptionals)
{
    // JSON text has no undefined, so parse() cannot supply this input.
    const QJsonValue undefined(QJsonValue::Undefined);
    const QJsonValue twoToThe60(std::ldexp(1.0, 60)); // made from a double
    // Null and undefined empty the optional in every column. The QJsonObject column is also empty
    // for whatever is no object. Elsewhere a value of the wrong kind gives the type's default, not
    // an empty optional: the string "7" gives 0 as int, and 1.5 gives 0, not 1.
    struct Case
    {
        // The large numbers probe the ranges. 1099511627776 is 2 to the 40th: too big for int,
        // which gives 0, but kept by qint64. 9007199254740993 is 2 to the 53rd plus 1, which a
        // double cannot hold, so that column shows a final 2. 1e20 exceeds qint64 and gives 0
        // there. In the mixed array the number 2 becomes a null string and keeps its position.
        QJsonValue input;
        // QJsonValue, QJsonObject, QVariant, QString, int, qint64, double, bool, QList<QString>, QStringList
        const char *expected[10];
    } cases[] = {
        {parse("null"), {"empty", "empty", "empty", "empty", "empty", "empty", "empty", "empty", "empty", "empty"}},
        {undefined, {"empty", "empty", "empty", "empty", "empty", "empty", "empty", "empty", "empty", "empty"}},
        {parse("1.5"), {"1.5", "empty", "double 1.5", "null-string", "0", "0", "1.5", "false", "[]", "[]"}},
        {parse("7"), {"7", "empty", "qlonglong 7", "null-string", "7", "7", "7", "false", "[]", "[]"}},
        {parse("1099511627776"),
         {"1099511627776", "empty", "qlonglong 1099511627776", "null-string", "0", "1099511627776", "1099511627776",
          "false", "[]", "[]"}},
        {parse("9007199254740993"),
         {"9007199254740993", "empty", "qlonglong 9007199254740993", "null-string", "0", "9007199254740993",
          "9007199254740992", "false", "[]", "[]"}},
        {twoToThe60,
         {"1152921504606846976", "empty", "qlonglong 1152921504606846976", "null-string", "0",
          "1152921504606846976", "1.152921504606847e+18", "false", "[]", "[]"}},
        {parse("-9223372036854775808"),
         {"-9223372036854775808", "empty", "qlonglong -9223372036854775808", "null-string", "0",
          "-9223372036854775808", "-9.2233720368547758e+18", "false", "[]", "[]"}},
        {parse("1e20"), {"1e+20", "empty", "double 1e+20", "null-string", "0", "0", "1e+20", "false", "[]", "[]"}},
        {parse("\"7\""), {"\"7\"", "empty", "QString \"7\"", "\"7\"", "0", "0", "0", "false", "[]", "[]"}},
        {parse("{\"k\":1}"),
         {"{\"k\":1}", "{\"k\":1}", "QVariantMap {\"k\":1}", "null-string", "0", "0", "0", "false", "[]", "[]"}},
        {parse("[\"a\",2,\"b\"]"),
         {"[\"a\",2,\"b\"]", "empty", "QVariantList [\"a\",2,\"b\"]", "null-string", "0", "0", "0", "false",
          "[\"a\",null-string,\"b\"]", "[\"a\",null-string,\"b\"]"}},
        {parse("true"), {"true", "empty", "bool true", "null-string", "0", "0", "0", "true", "[]", "[]"}},
    };
    for (const Case &c : cases) {
        const QString actual[10] = {convertTo<QJsonValue>(c.input), convertTo<QJsonObject>(c.input),
                                    convertTo<QVariant>(c.input),   convertTo<QString>(c.input),
                                    convertTo<int>(c.input),        convertTo<qint64>(c.input),
                                    convertTo<double>(c.input),     convertTo<bool>(c.input),
                                    convertTo<QList<QString>>(c.input), convertTo<QStringList>(c.input)};
        // The column in the message counts from 0 along the list of types above: column 4 is int,
        // column 5 qint64.
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(actual[i].toStdString(), c.expected[i]) << "input " << qPrintable(text(c.input)) << ", column " << i;
    }

    // The plain list: null and undefined are an empty list; the value also arrives through QVariant.
    EXPECT_EQ(QVariant(parse("null")).value<QList<QString>>(), QList<QString>());
    EXPECT_EQ(QVariant(undefined).value<QList<QString>>(), QList<QString>());
    EXPECT_EQ(QVariant(parse("[\"x\",\"y\"]")).value<QList<QString>>(), (QList<QString>{"x", "y"}));
    // QVariant::value() finds the same converter by the pair of stored and wanted type.
    EXPECT_EQ(QVariant(parse("7")).value<std::optional<int>>(), std::optional<int>(7));
}

TEST_F(ZrFactoryMetaTypesTest, OptionalsToJsonValues)
{
    // An optional that holds a value is written as that value, so an empty list gives [] and false
    // gives false. An empty optional of each type gives null, not undefined. 5000000000 does not
    // fit into 32 bits and shows that qint64 is not narrowed on the way.
    struct Case
    {
        QVariant input;
        const char *expected;
    } cases[] = {
        {QVariant::fromValue(std::optional<QJsonValue>(QJsonValue("x"))), "\"x\""},
        {QVariant::fromValue(std::optional<QJsonObject>(QJsonObject{{"k", 1}})), "{\"k\":1}"},
        {QVariant::fromValue(std::optional<QVariant>(QVariantList{1, "a"})), "[1,\"a\"]"},
        {QVariant::fromValue(std::optional<QString>(QString::fromUtf8("\xc3\xa9"))), "\"\xc3\xa9\""},
        {QVariant::fromValue(std::optional<int>(-7)), "-7"},
        {QVariant::fromValue(std::optional<qint64>(5000000000)), "5000000000"},
        {QVariant::fromValue(std::optional<double>(1.5)), "1.5"},
        {QVariant::fromValue(std::optional<bool>(false)), "false"},
        {QVariant::fromValue(std::optional<QList<QString>>(QList<QString>{"a", "b"})), "[\"a\",\"b\"]"},
        {QVariant::fromValue(std::optional<QStringList>(QStringList{})), "[]"},
        {QVariant::fromValue(QList<QString>{"x"}), "[\"x\"]"},
        {QVariant::fromValue(QList<QString>{}), "[]"},
        {QVariant::fromValue(std::optional<QJsonValue>()), "null"},
        {QVariant::fromValue(std::optional<QJsonObject>()), "null"},
        {QVariant::fromValue(std::optional<QVariant>()), "null"},
        {QVariant::fromValue(std::optional<QString>()), "null"},
        {QVariant::fromValue(std::optional<int>()), "null"},
        {QVariant::fromValue(std::optional<qint64>()), "null"},
        {QVariant::fromValue(std::optional<double>()), "null"},
        {QVariant::fromValue(std::optional<bool>()), "null"},
        {QVariant::fromValue(std::optional<QList<QString>>()), "null"},
        {QVariant::fromValue(std::optional<QStringList>()), "null"},
    };
    for (const Case &c : cases) {
        // value() answers a default QJsonValue, which is null, when the conversion fails, so the
        // rows that expect null need the checks of canConvert() and convert() to mean anything.
        EXPECT_TRUE(c.input.canConvert<QJsonValue>()) << c.input.typeName();
        EXPECT_EQ(text(c.input.value<QJsonValue>()).toStdString(), c.expected) << c.input.typeName();
        // convert() changes the variant in place, hence the copy of the constant row.
        QVariant converted = c.input;
        ASSERT_TRUE(converted.convert(QMetaType::QJsonValue)) << c.input.typeName();
        EXPECT_EQ(text(converted.value<QJsonValue>()).toStdString(), c.expected) << c.input.typeName();
    }
}

TEST_F(ZrFactoryMetaTypesTest, TypeNamesAndIntegerAliases)
{
    // Each name must lead to the id of the C++ type and back. The normalized spelling is looked up
    // as well, because Qt uses it for names taken from signal and method signatures.
    const struct
    {
        int id;
        const char *name;
    } optionals[] = {
        {qMetaTypeId<std::optional<QJsonValue>>(), "std::optional<QJsonValue>"},
        {qMetaTypeId<std::optional<QJsonObject>>(), "std::optional<QJsonObject>"},
        {qMetaTypeId<std::optional<QVariant>>(), "std::optional<QVariant>"},
        {qMetaTypeId<std::optional<QString>>(), "std::optional<QString>"},
        {qMetaTypeId<std::optional<int>>(), "std::optional<int>"},
        {qMetaTypeId<std::optional<qint64>>(), "std::optional<qint64>"},
        {qMetaTypeId<std::optional<double>>(), "std::optional<double>"},
        {qMetaTypeId<std::optional<bool>>(), "std::optional<bool>"},
        {qMetaTypeId<std::optional<QList<QString>>>(), "std::optional<QList<QString>>"},
        {qMetaTypeId<std::optional<QStringList>>(), "std::optional<QStringList>"},
        {qMetaTypeId<QList<QString>>(), "QList<QString>"},
    };
    for (const auto &optional : optionals) {
        EXPECT_STREQ(QMetaType::typeName(optional.id), optional.name);
        EXPECT_EQ(QMetaType::type(optional.name), optional.id) << optional.name;
        EXPECT_EQ(QMetaType::type(QMetaObject::normalizedType(optional.name)), optional.id) << optional.name;
    }
    // This converter lets code that holds the list in a QVariant walk its elements without knowing
    // the list type.
    EXPECT_TRUE((QMetaType::hasRegisteredConverterFunction<QList<QString>, QtMetaTypePrivate::QSequentialIterableImpl>()));

    // These names are typedefs, which C++ code resolves by itself; a lookup by name needs the
    // alias. They must lead to the built-in ids: int64_t gives LongLong, the id of qint64, even
    // where the compiler defines it as long.
    const struct
    {
        const char *name;
        int id;
    } aliases[] = {
        {"uint8_t", QMetaType::UChar},      {"uint16_t", QMetaType::UShort}, {"uint32_t", QMetaType::UInt},
        {"uint64_t", QMetaType::ULongLong}, {"int8_t", QMetaType::SChar},    {"int16_t", QMetaType::Short},
        {"int32_t", QMetaType::Int},        {"int64_t", QMetaType::LongLong},
    };
    for (const auto &alias : aliases)
        EXPECT_EQ(QMetaType::type(alias.name), alias.id) << alias.name;
}

// The registry must not exist yet: the test runs itself again in a fresh process.
TEST(ZrFactoryMetaTypesFresh, ConverterRegisteredEarlierStaysInForce)
{
    // The variable tells the two runs apart. The parent finds it unset, starts the child and
    // returns; the child finds it set and goes on to the real test. Without it each child would
    // start another one.
    if (qEnvironmentVariableIsEmpty("ZR_FACTORY_FRESH_CHILD")) {
        QProcess child;
        // setProcessEnvironment replaces the whole environment, so the current one is copied and
        // extended; the child may need its library paths.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("ZR_FACTORY_FRESH_CHILD", "1");
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // On Linux this path is the running executable, whatever the working folder is. The filter
        // keeps the other tests, which create the registry, out of the child.
        child.start("/proc/self/exe", {"--gtest_filter=ZrFactoryMetaTypesFresh.ConverterRegisteredEarlierStaysInForce"});
        ASSERT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        // A gtest program exits with 0 only when its tests passed, so failed expectations in the
        // child reach the parent here.
        EXPECT_EQ(child.exitCode(), 0);
        return;
    }
    // This has to come before instance(). registerConverter answers false if the pair already has
    // a converter, so the assertion also proves that the process is fresh. The constant 42 can be
    // told from the 7 that a real conversion gives.
    ASSERT_TRUE((QMetaType::registerConverter<QJsonValue, std::optional<int>>(
        [](const QJsonValue &) { return std::optional<int>(42); })));
    ZrFactoryType::instance();
    // The 42 shows that creating the registry left the earlier converter in place. Converters
    // belong to one pair of source and target type, so the way back and the qint64 optional are
    // not affected and give 7.
    EXPECT_EQ(QVariant(QJsonValue(7)).value<std::optional<int>>(), std::optional<int>(42));
    EXPECT_EQ(QVariant::fromValue(std::optional<int>(7)).value<QJsonValue>(), QJsonValue(7)) << "the other direction is ours";
    EXPECT_EQ(QVariant(QJsonValue(7)).value<std::optional<qint64>>(), std::optional<qint64>(7));
}
