#include "ZrFactoryMetaTypes.h"

#include <QJsonArray>
#include <QMetaObject>

#include <cmath>

namespace {

template <typename T>
int registerOptionalType(const char *name)
{
    using Optional = std::optional<T>;
    using Helper = QtMetaTypePrivate::QMetaTypeFunctionHelper<Optional>;
    // Registered under the exact name; Qt's normalised spelling ("…<QList<QString> >"), which
    // its own lookups use, is an alias of it.
    const QByteArray exact(name);
    const int id = QMetaType::registerNormalizedType(
        exact, Helper::Destruct, Helper::Construct, int(sizeof(Optional)),
        QMetaType::TypeFlags(QtPrivate::QMetaTypeTypeFlags<Optional>::Flags) | QMetaType::WasDeclaredAsMetaType,
        nullptr);
    const QByteArray normalized = QMetaObject::normalizedType(name);
    if (id > 0 && normalized != exact)
        QMetaType::registerNormalizedTypedef(normalized, id);
    return id;
}

// A whole JSON number within 64 bits, else 0. Integer numbers carry their exact value in the
// variant; a double counts when it is whole and in range (2^63 is the first one beyond).
qint64 readInt64(const QJsonValue &value)
{
    if (!value.isDouble())
        return 0;
    const QVariant exact = value.toVariant();
    if (exact.userType() == QMetaType::LongLong)
        return exact.toLongLong();
    const double number = value.toDouble();
    if (std::trunc(number) == number && number >= -9223372036854775808.0 && number < 9223372036854775808.0)
        return qint64(number);
    return 0;
}

// The strings of an array in order; an element that is not a string gives a null string, a
// value that is not an array an empty list.
template <typename List>
List readStrings(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    List list;
    list.reserve(array.size());
    for (const QJsonValue &element : array)
        list.append(element.toString());
    return list;
}

template <typename List>
QJsonValue writeStrings(const List &list)
{
    QJsonArray array;
    for (const QString &text : list)
        array.append(text);
    return array;
}

template <typename T>
T read(const QJsonValue &value);
template <>
QJsonValue read(const QJsonValue &value) { return value; }
template <>
QJsonObject read(const QJsonValue &value) { return value.toObject(); }
template <>
QVariant read(const QJsonValue &value) { return value.toVariant(); }
template <>
QString read(const QJsonValue &value) { return value.toString(); }
template <>
int read(const QJsonValue &value) { return value.toInt(0); }
template <>
qint64 read(const QJsonValue &value) { return readInt64(value); }
template <>
double read(const QJsonValue &value) { return value.toDouble(0); }
template <>
bool read(const QJsonValue &value) { return value.toBool(false); }
template <>
QList<QString> read(const QJsonValue &value) { return readStrings<QList<QString>>(value); }
template <>
QStringList read(const QJsonValue &value) { return readStrings<QStringList>(value); }

template <typename T>
QJsonValue write(const T &value) { return QJsonValue(value); }
template <>
QJsonValue write(const QVariant &value) { return QJsonValue::fromVariant(value); }
template <>
QJsonValue write(const QList<QString> &value) { return writeStrings(value); }
template <>
QJsonValue write(const QStringList &value) { return writeStrings(value); }

template <typename T>
std::optional<T> toOptional(const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined())
        return std::nullopt;
    if constexpr (std::is_same_v<T, QJsonObject>) {
        if (!value.isObject())
            return std::nullopt;
    }
    return read<T>(value);
}

template <typename T>
QJsonValue fromOptional(const std::optional<T> &value)
{
    return value ? write(*value) : QJsonValue(QJsonValue::Null);
}

// Qt refuses a second converter for a pair; asking first keeps it from warning and keeps our
// converter object, which unregisters its pair when the library unloads, from being made at all.
template <typename From, typename To, typename Function>
void registerConverter(Function function)
{
    if (!QMetaType::hasRegisteredConverterFunction<From, To>())
        QMetaType::registerConverter<From, To>(function);
}

template <typename... T>
void registerReading()
{
    (registerConverter<QJsonValue, std::optional<T>>(&toOptional<T>), ...);
}

template <typename... T>
void registerWriting()
{
    (registerConverter<std::optional<T>, QJsonValue>(&fromOptional<T>), ...);
}

} // namespace

#define ZR_DEFINE_FACTORY_OPTIONAL(TYPE)                                                           \
    int QMetaTypeId<std::optional<TYPE>>::qt_metatype_id()                                         \
    {                                                                                              \
        static const int id = registerOptionalType<TYPE>("std::optional<" #TYPE ">");              \
        return id;                                                                                 \
    }

ZR_DEFINE_FACTORY_OPTIONAL(QJsonValue)
ZR_DEFINE_FACTORY_OPTIONAL(QJsonObject)
ZR_DEFINE_FACTORY_OPTIONAL(QVariant)
ZR_DEFINE_FACTORY_OPTIONAL(QString)
ZR_DEFINE_FACTORY_OPTIONAL(int)
ZR_DEFINE_FACTORY_OPTIONAL(qint64)
ZR_DEFINE_FACTORY_OPTIONAL(double)
ZR_DEFINE_FACTORY_OPTIONAL(bool)
ZR_DEFINE_FACTORY_OPTIONAL(QList<QString>)
ZR_DEFINE_FACTORY_OPTIONAL(QStringList)

void registerFactoryMetaTypes()
{
    const struct
    {
        const char *name;
        int id;
    } aliases[] = {
        {"uint8_t", QMetaType::UChar},  {"uint16_t", QMetaType::UShort}, {"uint32_t", QMetaType::UInt},
        {"uint64_t", QMetaType::ULongLong}, {"int8_t", QMetaType::SChar}, {"int16_t", QMetaType::Short},
        {"int32_t", QMetaType::Int},    {"int64_t", QMetaType::LongLong},
    };
    for (const auto &alias : aliases)
        QMetaType::registerNormalizedTypedef(QMetaObject::normalizedType(alias.name), alias.id);

    registerReading<QJsonValue, QJsonObject, QVariant, QString, int, qint64, double, bool, QList<QString>,
                    QStringList>();
    registerWriting<QJsonValue, QJsonObject, QVariant, QString, int, qint64, double, bool, QList<QString>,
                    QStringList>();
    registerConverter<QJsonValue, QList<QString>>(&read<QList<QString>>);
    registerConverter<QList<QString>, QJsonValue>(&write<QList<QString>>);
}
