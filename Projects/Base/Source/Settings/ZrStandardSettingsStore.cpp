/*
 * Adapts the database settings to the optional-based store interface, with a fallback to legacy
 * settings and a reader for the dialling settings on top. Reads of text, numbers and binary data
 * turn the empty value into nullopt, and this is what starts the legacy lookup in the derived
 * store. A value found there is written back through the ordinary setters, so later reads find it
 * under the new name. The dialling store works on any ZrSettingsStore and turns nullopt back into
 * an empty text.
 */
#include "ZrStandardSettingsStore.h"

#include "ZrDelphiSettingsReader.h"

#include "ZrSettings.h"

namespace {

// The stored value; without one, the older generation's setting legacyId, which is then stored.
template <typename T, typename Convert, typename Store>
std::optional<T> valueOrLegacy(std::optional<T> value, int legacyId, Convert convert, Store store)
{
    if (value)
        return value;
    // Reached only when the new setting gave nothing, so the legacy reader is not even created for
    // a setting that already has a value.
    const QVariant legacy = ZrDelphiSettingsReader(false).getSettingValue(legacyId, -1, -1);
    if (legacy.isNull())
        return std::nullopt;
    const T converted = convert(legacy);
    // Example: the new setting reads 0 and the legacy one holds 30. Then 30 is stored and
    // returned, and the next call stops at the first test.
    store(converted);
    return converted;
}

} // namespace

ZrStandardSettingsStore::ZrStandardSettingsStore(ZrSettings *settings)
    : m_settings(settings)
{
}

ZrStandardSettingsStore::~ZrStandardSettingsStore() = default;

std::optional<QString> ZrStandardSettingsStore::stringValue(const QString &name)
{
    const QString value = m_settings->readString(name);
    return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
}

std::optional<int> ZrStandardSettingsStore::intValue(const QString &name)
{
    const int value = m_settings->readInt(name, 0);
    // A stored 0 cannot be told from a missing setting; both come back as nullopt.
    return value == 0 ? std::nullopt : std::optional<int>(value);
}

std::optional<bool> ZrStandardSettingsStore::booleanValue(const QString &name)
{
    // No test for an empty value here: false is a valid answer and is not turned into nullopt. The
    // same holds for 0.0 in doubleValue.
    return m_settings->readBool(name);
}

std::optional<QByteArray> ZrStandardSettingsStore::binaryValue(const QString &name)
{
    const QByteArray value = m_settings->readBinary(name);
    return value.isEmpty() ? std::nullopt : std::optional<QByteArray>(value);
}

std::optional<double> ZrStandardSettingsStore::doubleValue(const QString &name)
{
    return m_settings->readDouble(name);
}

void ZrStandardSettingsStore::setString(const QString &name, const QString &value)
{
    m_settings->writeString(name, value);
}

void ZrStandardSettingsStore::setInt(const QString &name, int value)
{
    m_settings->writeInt(name, value);
}

void ZrStandardSettingsStore::setBoolean(const QString &name, bool value)
{
    m_settings->writeBool(name, value);
}

void ZrStandardSettingsStore::setBinary(const QString &name, const QByteArray &value)
{
    m_settings->writeBinary(name, value);
}

void ZrStandardSettingsStore::setDouble(const QString &name, double value)
{
    m_settings->writeDouble(name, value);
}

ZrCtiSettingsStore::~ZrCtiSettingsStore() = default;

ZrStandardCtiSettingsStore::ZrStandardCtiSettingsStore(const std::shared_ptr<ZrSettingsStore> &store)
    : m_store(store)
{
}

ZrStandardCtiSettingsStore::~ZrStandardCtiSettingsStore() = default;

QString ZrStandardCtiSettingsStore::value(const char *name) const
{
    // A null store is allowed and makes each dialling setting read as empty. Nothing is kept here,
    // so each getter asks the store again.
    if (!m_store)
        return QString();
    return m_store->stringValue(QString::fromLatin1(name)).value_or(QString());
}

QString ZrStandardCtiSettingsStore::outPrefix() const
{
    return value("cti.callPrefix");
}

QString ZrStandardCtiSettingsStore::inIgnorePrefix() const
{
    return value("cti.ignorePrefix");
}

QString ZrStandardCtiSettingsStore::outIgnorePrefix() const
{
    return value("cti.outgoingIgnorePrefix");
}

QString ZrStandardCtiSettingsStore::areaCode() const
{
    return value("cti.localAreaCode");
}

QString ZrStandardCtiSettingsStore::countryCode() const
{
    return value("cti.localCountryCode");
}

ZrStandardSettingsStoreWithDephiSettings::ZrStandardSettingsStoreWithDephiSettings(ZrSettings *settings)
    : ZrStandardSettingsStore(settings)
{
}

ZrStandardSettingsStoreWithDephiSettings::~ZrStandardSettingsStoreWithDephiSettings() = default;

std::optional<int> ZrStandardSettingsStoreWithDephiSettings::intValueWithDephiSettings(const QString &name,
                                                                                      int legacyId)
{
    // The qualified call reads through this base class even if a derived class overrides intValue,
    // while setInt stays a virtual call. A legacy value of 0 is returned as 0, but the next call
    // looks it up again because a stored 0 reads as no value.
    return valueOrLegacy(
        ZrStandardSettingsStore::intValue(name), legacyId,
        [](const QVariant &legacy) { return legacy.toInt(); },
        [&](int value) { setInt(name, value); });
}

std::optional<QString> ZrStandardSettingsStoreWithDephiSettings::stringValueWithDephiSettings(const QString &name,
                                                                                             int legacyId)
{
    return valueOrLegacy(
        ZrStandardSettingsStore::stringValue(name), legacyId,
        [](const QVariant &legacy) { return legacy.toString(); },
        [&](const QString &value) { setString(name, value); });
}
