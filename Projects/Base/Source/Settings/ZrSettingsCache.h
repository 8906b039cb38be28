#pragma once

#include "ZrBaseExport.h"

#include "ZrNeoSqlDatabaseConnectionSettings.h"
#include "ZrSettings.h"
#include "ZrSqlVariant.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

class QTimer;
class ZrSqlEvents;

// The definition of one setting as the cache knows it; an empty name for an unknown setting.
struct ZRBASE_EXPORT CacheSetting
{
    QString name;
    char type = 0;
    char location = 0;
    ZrSqlVariant defaultValue;
};

// The storage engine of ZrSettings: the set contexts, the definitions and values read, and the
// change events of other programs. A detached cache (made while no data connection exists)
// reads nothing, writes nothing and runs no SQL.
class ZRBASE_EXPORT ZrSettingsCache : public QObject
{
    Q_OBJECT

public:
    ZrSettingsCache(const ZrNeoSqlDatabaseConnectionSettings &settings, bool detached, QObject *parent);
    ~ZrSettingsCache() override;

    CacheSetting getSetting(const QString &name);
    ZrSqlVariant read(const QString &name);
    ZrSqlVariant readDirect(const QString &name);
    bool write(const QString &name, const ZrSqlVariant &value);
    bool writeDirect(const QString &name, const ZrSqlVariant &value);
    bool clear(const QString &name);
    void findAndCreateSettings(const QString &name, ZrSettings::Context context, ZrSettings::Type type,
                               const ZrSqlVariant &defaultValue, const QString &description);
    void updateSettingType(const QString &name, ZrSettings::Type type);

    void setContext(ZrSettings::Context context, int id);
    int contextId(ZrSettings::Context context) const;
    bool hasContext(ZrSettings::Context context) const;

    void setCache(bool enabled);
    bool cacheEnabled() const { return m_cacheEnabled; }
    void lockUpdates();
    void unlockUpdates();

    bool isDetached() const { return m_detached; }
    ZrSqlEvents *events() const { return m_events; }
    bool hasCachedValue(const QString &name) const { return m_values.contains(name); }

    static QString eventName(char context, int id);

signals:
    void settingChanged(const QString &aName, const ZrSqlVariant &value);

public slots:
    void updateContextData(const QString &aEvent, int aEventCount);

private:
    ZrSqlVariant contextParameter(char context) const;
    QDateTime serverTime();

    QHash<char, int> m_contexts;
    QHash<QString, CacheSetting> m_definitions;
    QHash<QString, ZrSqlVariant> m_values;
    QSet<QString> m_pendingEvents;
    ZrNeoSqlDatabaseConnectionSettings m_settings;
    ZrSqlEvents *m_events = nullptr;
    QTimer *m_dispatchTimer = nullptr;
    QHash<QString, QDateTime> m_lastChange;
    bool m_updatesLocked = false;
    bool m_cacheEnabled = true;
    bool m_detached = false;
};
