#pragma once

#include "ZrCoreExport.h"
#include "ZrSettingsStore.h"

#include <QMap>
#include <QVariant>

// Keeps the values in memory, keys compared with their letter case. A value read as another
// type than it was stored with is converted; one that does not convert reads as the type's
// default.
class ZRCORE_EXPORT ZrInMemorySettingsStore : public ZrSettingsStore
{
public:
    explicit ZrInMemorySettingsStore(const QMap<QString, QVariant> &values = {});
    ZrInMemorySettingsStore(const ZrInMemorySettingsStore &other);
    ZrInMemorySettingsStore(ZrInMemorySettingsStore &&other) noexcept;
    ZrInMemorySettingsStore &operator=(const ZrInMemorySettingsStore &other);
    ZrInMemorySettingsStore &operator=(ZrInMemorySettingsStore &&other) noexcept;
    ~ZrInMemorySettingsStore() override;

    std::optional<QString> stringValue(const QString &key) override;
    std::optional<int> intValue(const QString &key) override;
    std::optional<bool> booleanValue(const QString &key) override;
    std::optional<QByteArray> binaryValue(const QString &key) override;
    std::optional<double> doubleValue(const QString &key) override;

    void setString(const QString &key, const QString &value) override;
    void setInt(const QString &key, int value) override;
    void setBoolean(const QString &key, bool value) override;
    void setBinary(const QString &key, const QByteArray &value) override;
    void setDouble(const QString &key, double value) override;

private:
    template<class T>
    std::optional<T> get(const QString &key) const;

    QMap<QString, QVariant> m_values;
};
