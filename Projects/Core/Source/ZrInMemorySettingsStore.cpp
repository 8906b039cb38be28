/*
 * Holds settings as variants in a map. The setters store each value under its own type, and the
 * typed getters all go through one template that looks up the key and converts where the types
 * differ. An empty optional means that the key is missing, not that its value was unsuitable.
 */
#include "ZrInMemorySettingsStore.h"

#include <utility>

ZrInMemorySettingsStore::ZrInMemorySettingsStore(const QMap<QString, QVariant> &values)
    : m_values(values)
{ }

ZrInMemorySettingsStore::ZrInMemorySettingsStore(const ZrInMemorySettingsStore &other) = default;

// Exchanging with an empty map leaves the source a usable store without values.
ZrInMemorySettingsStore::ZrInMemorySettingsStore(ZrInMemorySettingsStore &&other) noexcept
    : m_values(std::exchange(other.m_values, {}))
{ }

ZrInMemorySettingsStore &ZrInMemorySettingsStore::operator=(const ZrInMemorySettingsStore &other)
    = default;

ZrInMemorySettingsStore &
ZrInMemorySettingsStore::operator=(ZrInMemorySettingsStore &&other) noexcept
{
    if (this != &other)
        m_values = std::exchange(other.m_values, {});
    return *this;
}

ZrInMemorySettingsStore::~ZrInMemorySettingsStore() = default;

template<class T>
std::optional<T> ZrInMemorySettingsStore::get(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    const QVariant &value = it.value();
    // A value stored with the requested type is returned directly, with no conversion.
    if (value.userType() == qMetaTypeId<T>())
        return value.value<T>();
    // The conversion changes the variant in place, so it runs on a copy and the stored value keeps
    // its type. An int 5 read as a string gives "5" and remains an int.
    QVariant converted = value;
    if (converted.convert(qMetaTypeId<T>()))
        return converted.value<T>();
    // The key exists, so the result is a default and not an empty optional: "abc" read as an int
    // gives 0.
    return T();
}

std::optional<QString> ZrInMemorySettingsStore::stringValue(const QString &key)
{
    return get<QString>(key);
}

std::optional<int> ZrInMemorySettingsStore::intValue(const QString &key)
{
    return get<int>(key);
}

std::optional<bool> ZrInMemorySettingsStore::booleanValue(const QString &key)
{
    return get<bool>(key);
}

std::optional<QByteArray> ZrInMemorySettingsStore::binaryValue(const QString &key)
{
    return get<QByteArray>(key);
}

std::optional<double> ZrInMemorySettingsStore::doubleValue(const QString &key)
{
    return get<double>(key);
}

void ZrInMemorySettingsStore::setString(const QString &key, const QString &value)
{
    // Inserting replaces an earlier value of the key together with its type.
    m_values.insert(key, QVariant(value));
}

void ZrInMemorySettingsStore::setInt(const QString &key, int value)
{
    m_values.insert(key, QVariant(value));
}

void ZrInMemorySettingsStore::setBoolean(const QString &key, bool value)
{
    m_values.insert(key, QVariant(value));
}

void ZrInMemorySettingsStore::setBinary(const QString &key, const QByteArray &value)
{
    m_values.insert(key, QVariant(value));
}

void ZrInMemorySettingsStore::setDouble(const QString &key, double value)
{
    m_values.insert(key, QVariant(value));
}
