#pragma once

#include "ZrBaseExport.h"

#include "ZrSqlVariant.h"

#include <QDateTime>
#include <QObject>

using ZrSqlKey = int;

// Row states of ZrDatabaseRow: the row sets New and Changed itself, its owner any other.
enum ZrRowState : int { ZrRowStateUnchanged = 0, ZrRowStateNew = 1, ZrRowStateChanged = 2 };

// One row of a database table with its audit values. A row stays new through any change; once
// its owner gave it another state, a change of a stored value makes it changed, and an id of 0
// makes it new again.
class ZRBASE_EXPORT ZrDatabaseRow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(ZrSqlKey id READ id WRITE setId)
    Q_PROPERTY(ZrSqlVariant userLastChanged READ userLastChanged)
    Q_PROPERTY(ZrSqlVariant userCreated READ userCreated)
    Q_PROPERTY(QDateTime creationDate READ creationDate)
    Q_PROPERTY(QDateTime lastChangeDate READ lastChangeDate)

public:
    explicit ZrDatabaseRow(QObject *parent = nullptr);
    ZrDatabaseRow(const ZrDatabaseRow &other);
    ZrDatabaseRow &operator=(const ZrDatabaseRow &other);
    bool operator==(const ZrDatabaseRow &other) const;

    ZrSqlKey id() const { return m_id; }
    ZrRowState rowState() const { return m_rowState; }
    void setRowState(ZrRowState state) { m_rowState = state; }
    // The stored user, or the logged-in user's id (0 without a session) when none is stored.
    ZrSqlVariant userCreated() const;
    ZrSqlVariant userLastChanged() const;
    const QDateTime &creationDate() const { return m_creationDate; }
    const QDateTime &lastChangeDate() const { return m_lastChangeDate; }

    // Reading, inserting, updating and deleting the row; the subclass knows its table.
    virtual bool readRow() = 0;
    virtual bool insertRow() = 0;
    virtual bool updateRow() = 0;
    virtual bool deleteRow() = 0;

protected:
    void setId(int id);
    void setUserCreated(ZrSqlVariant user);
    void setUserLastChanged(ZrSqlVariant user);
    void setCreationDate(const QDateTime &date);
    void setLastChangeDate(const QDateTime &date);

private:
    void copyObject(const ZrDatabaseRow &other);
    void markChanged();

    ZrRowState m_rowState = ZrRowStateNew;
    ZrSqlKey m_id = 0;
    ZrSqlVariant m_userLastChanged;
    ZrSqlVariant m_userCreated;
    QDateTime m_creationDate;
    QDateTime m_lastChangeDate;
};
