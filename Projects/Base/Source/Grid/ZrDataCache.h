#pragma once

#include "ZrBaseExport.h"
#include "ZrSqlVariant.h"

#include <QHash>
#include <QObject>
#include <QPair>
#include <QString>
#include <QVector>

#include <memory>

class ZrSqlDatabase;
class ZrSqlEvents;
class ZrSqlStatement;
class ZrSqlTransaction;

// Remembers the first column of the first row a parameterised statement gives for a key. With a
// table name, the events "<table>_<inserted|updated|deleted>_<key or value>" forget an entry.
class ZRBASE_EXPORT ZrDataCache : public QObject
{
    Q_OBJECT

public:
    ZrDataCache(ZrSqlDatabase &database, const QString &sql, const QString &tableName, bool keyInEvents);
    // On the application's data database; without one the cache logs an error and every get
    // answers null.
    ZrDataCache(const QString &sql, const QString &tableName, bool keyInEvents);
    ~ZrDataCache() override;

    // Keys are matched by their text.
    ZrSqlVariant get(const ZrSqlVariant &key);

signals:
    void dataChanged(ZrSqlVariant aKey, ZrSqlVariant aValue);

private slots:
    void invalidateItemFromEvent(const QString &aEventName, int aCount);

private:
    using Entry = QPair<ZrSqlVariant, ZrSqlVariant>;

    ZrDataCache(ZrSqlDatabase *database, const QString &sql, const QString &tableName, bool keyInEvents);

    QVector<Entry>::iterator find(const ZrSqlVariant &value, bool byValue);
    void addEvent(Entry &entry, const QString &kind);
    void reindex();

    QVector<Entry> m_entries;
    ZrSqlDatabase *m_database;
    std::unique_ptr<ZrSqlTransaction> m_transaction;
    std::unique_ptr<ZrSqlStatement> m_statement;
    std::unique_ptr<ZrSqlEvents> m_events;
    QString m_tableName;
    bool m_keyInEvents;
    // Key text to the position of its entry, so a hit costs no walk over the entries.
    QHash<QString, int> m_keyIndex;
};
