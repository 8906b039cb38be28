#pragma once

#include "ZrBaseExport.h"

#include "ZrSettingsStore.h"

#include <memory>

class ZrSettings;

// The settings store over the database settings; the settings object is not owned.
class ZRBASE_EXPORT ZrStandardSettingsStore : public ZrSettingsStore
{
public:
    explicit ZrStandardSettingsStore(ZrSettings *settings);
    ZrStandardSettingsStore(const ZrStandardSettingsStore &other) = default;
    ZrStandardSettingsStore &operator=(const ZrStandardSettingsStore &other) = default;
    ~ZrStandardSettingsStore() override;

    std::optional<QString> stringValue(const QString &name) override;
    std::optional<int> intValue(const QString &name) override;
    std::optional<bool> booleanValue(const QString &name) override;
    std::optional<QByteArray> binaryValue(const QString &name) override;
    std::optional<double> doubleValue(const QString &name) override;

    void setString(const QString &name, const QString &value) override;
    void setInt(const QString &name, int value) override;
    void setBoolean(const QString &name, bool value) override;
    void setBinary(const QString &name, const QByteArray &value) override;
    void setDouble(const QString &name, double value) override;

private:
    ZrSettings *m_settings;
};

// The settings store that falls back to the older program generation's setting legacyId (a
// sys_vardef row) for the current user and this computer when the new setting has no value,
// and then stores the value found into the new setting.
class ZRBASE_EXPORT ZrStandardSettingsStoreWithDephiSettings : public ZrStandardSettingsStore
{
public:
    explicit ZrStandardSettingsStoreWithDephiSettings(ZrSettings *settings);
    ~ZrStandardSettingsStoreWithDephiSettings() override;

    std::optional<int> intValueWithDephiSettings(const QString &name, int legacyId);
    std::optional<QString> stringValueWithDephiSettings(const QString &name, int legacyId);
};

// The five dialling settings of the telephony code.
class ZRBASE_EXPORT ZrCtiSettingsStore
{
public:
    ZrCtiSettingsStore() = default;
    ZrCtiSettingsStore(const ZrCtiSettingsStore &) = default;
    ZrCtiSettingsStore &operator=(const ZrCtiSettingsStore &) = default;
    virtual ~ZrCtiSettingsStore();

    virtual QString outPrefix() const = 0;
    virtual QString inIgnorePrefix() const = 0;
    virtual QString outIgnorePrefix() const = 0;
    virtual QString areaCode() const = 0;
    virtual QString countryCode() const = 0;
};

// The dialling settings read from a settings store; a missing value reads as an empty text.
class ZRBASE_EXPORT ZrStandardCtiSettingsStore : public ZrCtiSettingsStore
{
public:
    explicit ZrStandardCtiSettingsStore(const std::shared_ptr<ZrSettingsStore> &store);
    ZrStandardCtiSettingsStore(const ZrStandardCtiSettingsStore &other) = default;
    ZrStandardCtiSettingsStore(ZrStandardCtiSettingsStore &&other) noexcept = default;
    ZrStandardCtiSettingsStore &operator=(const ZrStandardCtiSettingsStore &other) = default;
    ZrStandardCtiSettingsStore &operator=(ZrStandardCtiSettingsStore &&other) noexcept = default;
    ~ZrStandardCtiSettingsStore() override;

    QString outPrefix() const override;
    QString inIgnorePrefix() const override;
    QString outIgnorePrefix() const override;
    QString areaCode() const override;
    QString countryCode() const override;

private:
    QString value(const char *name) const;

    std::shared_ptr<ZrSettingsStore> m_store;
};
