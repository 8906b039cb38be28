#pragma once

#include "ZrBaseExport.h"

#include "ZrGridItem.h"
#include "ZrSqlKey.h"

#include <QList>
#include <QMutex>
#include <QObject>

// The rows of one grid as a forest of ZrGridItem: keys first, values loaded on demand by the
// subclass's validate. A null parent item means the top level. The list changes are serialised
// by a non-recursive mutex; every signal is emitted after it is released, so a receiver may
// call the buffer again. GUI thread.
class ZRBASE_EXPORT ZrGridBuffer : public QObject
{
    Q_OBJECT

public:
    enum RowLimit { NoRowLimit = 0, DefaultRowLimit = 1, SettingsRowLimit = 2 };
    Q_ENUM(RowLimit)

    explicit ZrGridBuffer(QObject *parent = nullptr);
    ~ZrGridBuffer() override;

    virtual ZrGridItem *indexByKey(ZrSqlKey key);

private:
    // Loads the row (and a parent's announced children) from the data source.
    virtual void validate(int row, ZrGridItem *parent) = 0;

public:
    void insert(int row, ZrSqlKey key, ZrGridItem *parent);
    void insert(int row, ZrGridItem item, ZrGridItem *parent);
    void insertIdentity(int row, ZrGridItem &source);
    // No lock and no signal.
    void moveIdentity(int row, ZrGridItem &target);
    void removeByRow(int row, ZrGridItem *parent);
    void removeByKey(ZrSqlKey key);
    // A copy of the row without its children; the row is deleted. No lock and no signal.
    ZrGridItem takeRow(int row, ZrGridItem *parent);

    void invalidateByRow(int row, ZrGridItem *parent, bool silent);
    void invalidateByKey(ZrSqlKey key, bool silent);

    int indexOf(const ZrGridItem *item) const;
    // With validate the subclass first loads the row (and a parent's announced children). Inline,
    // as rowCount: the models ask for the row of every cell they read.
    ZrGridItem *rowAt(int row, ZrGridItem *parent, bool validate)
    {
        if (row < 0)
            return nullptr;
        if (validate)
            this->validate(row, parent);
        if (parent)
            return parent->countChildsReal() > row ? &parent->childAt(row) : nullptr;
        return row < m_rows.size() ? m_rows.at(row) : nullptr;
    }
    int rowCount(ZrGridItem *parent) const { return parent ? parent->countChilds() : m_rows.size(); }
    // 0 for a row that does not exist.
    ZrSqlKey keyAt(int row, const ZrGridItem *parent) const;
    QList<ZrGridItem *>::const_iterator rowBegin() const { return m_rows.constBegin(); }
    QList<ZrGridItem *>::const_iterator rowEnd() const { return m_rows.constEnd(); }

    int columnCount() const { return m_columnCount; }
    int maxRows() const { return m_maxRows; }
    void setMaxRows(int maxRows) { m_maxRows = maxRows; }
    bool isOneMoreRowAllowed() const;

    // Keys whose arrival through append is announced by identifierFetched; key 0 is never awaited.
    void setKey(ZrSqlKey key);
    void setKeys(const QList<int> &keys);
    void addKey(ZrSqlKey key);

public slots:
    virtual void clear();
    ZrGridItem *append(ZrSqlKey aKey, ZrGridItem *aParent = nullptr);
    virtual void setRowLimit(ZrGridBuffer::RowLimit aValue);

signals:
    void cleared();
    void appended(int aRow, ZrGridItem *aParent = nullptr);
    void removed(int aRow, ZrGridItem *aParent = nullptr);
    void columnsChanged(int aColumns);
    void identifierFetched(ZrSqlKey aKey);
    void invalidated(ZrGridItem *aRow);
    void invalidatedSilent(ZrGridItem *aRow);
    void childsFetched(ZrGridItem *aParent);

protected:
    void setColumnCount(int columns) { m_columnCount = columns; }

private:
    // True when the key was awaited; it is then no longer.
    bool checkForNotification(ZrSqlKey key);

    const int m_defaultLimit = 2000;
    QMutex m_mutex;
    QList<ZrGridItem *> m_rows;
    int m_columnCount = 0;
    QList<ZrSqlKey> m_awaitedKeys;
    int m_maxRows = 2000;
};

Q_DECLARE_METATYPE(ZrGridBuffer::RowLimit)
