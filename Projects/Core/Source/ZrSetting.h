#pragma once

#include "ZrCoreExport.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class ZrSettingsStore;

// One key of a store; every setting on a store shares its ownership. A default-constructed
// setting has no store and must not be read or written.
class ZRCORE_EXPORT ZrSetting
{
public:
    ZrSetting();
    ZrSetting(const QString &key, const std::shared_ptr<ZrSettingsStore> &store);
    ZrSetting(const ZrSetting &other);
    ZrSetting(ZrSetting &&other) noexcept;
    ZrSetting &operator=(const ZrSetting &other);
    ZrSetting &operator=(ZrSetting &&other) noexcept;
    ~ZrSetting();

    std::optional<QString> stringValue() const;
    std::optional<int> intValue() const;
    std::optional<bool> booleanValue() const;
    std::optional<QByteArray> binaryValue() const;
    std::optional<double> doubleValue() const;

    void setString(const QString &value);
    void setInt(int value);
    void setBoolean(bool value);
    void setBinary(const QByteArray &value);
    void setDouble(double value);

private:
    QString m_key;
    std::shared_ptr<ZrSettingsStore> m_store;
};
