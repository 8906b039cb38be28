/*
 * Binds one key to a shared store: reads and writes go straight to the store under that key and
 * nothing is cached here, so a read gives whatever the store answers at that moment.
 */
#include "ZrSetting.h"

#include "ZrSettingsStore.h"

ZrSetting::ZrSetting() = default;

ZrSetting::ZrSetting(const QString &key, const std::shared_ptr<ZrSettingsStore> &store)
    : m_key(key)
    , m_store(store)
{ }

ZrSetting::ZrSetting(const ZrSetting &other) = default;
// The source gives up its store and, like a default-constructed setting, must not be read or
// written until it is assigned again.
ZrSetting::ZrSetting(ZrSetting &&other) noexcept = default;
ZrSetting &ZrSetting::operator=(const ZrSetting &other) = default;
ZrSetting &ZrSetting::operator=(ZrSetting &&other) noexcept = default;
ZrSetting::~ZrSetting() = default;

std::optional<QString> ZrSetting::stringValue() const
{
    // The store's readers are not const; this const method may call them because a shared_ptr does
    // not pass its own constness on to the object.
    return m_store->stringValue(m_key);
}

std::optional<int> ZrSetting::intValue() const
{
    return m_store->intValue(m_key);
}

std::optional<bool> ZrSetting::booleanValue() const
{
    return m_store->booleanValue(m_key);
}

std::optional<QByteArray> ZrSetting::binaryValue() const
{
    return m_store->binaryValue(m_key);
}

std::optional<double> ZrSetting::doubleValue() const
{
    return m_store->doubleValue(m_key);
}

void ZrSetting::setString(const QString &value)
{
    m_store->setString(m_key, value);
}

void ZrSetting::setInt(int value)
{
    m_store->setInt(m_key, value);
}

void ZrSetting::setBoolean(bool value)
{
    m_store->setBoolean(m_key, value);
}

void ZrSetting::setBinary(const QByteArray &value)
{
    m_store->setBinary(m_key, value);
}

void ZrSetting::setDouble(double value)
{
    m_store->setDouble(m_key, value);
}
