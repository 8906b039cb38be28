#pragma once

#include "ZrCoreExport.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A typed key/value store behind which a widget keeps its state without knowing where it is
// kept. An empty optional means that nothing is stored under the key.
class ZRCORE_EXPORT ZrSettingsStore
{
public:
    virtual ~ZrSettingsStore();

    virtual std::optional<QString> stringValue(const QString &key) = 0;
    virtual std::optional<int> intValue(const QString &key) = 0;
    virtual std::optional<bool> booleanValue(const QString &key) = 0;
    virtual std::optional<QByteArray> binaryValue(const QString &key) = 0;
    virtual std::optional<double> doubleValue(const QString &key) = 0;

    virtual void setString(const QString &key, const QString &value) = 0;
    virtual void setInt(const QString &key, int value) = 0;
    virtual void setBoolean(const QString &key, bool value) = 0;
    virtual void setBinary(const QString &key, const QByteArray &value) = 0;
    virtual void setDouble(const QString &key, double value) = 0;
};
