#pragma once

#include "ZrBaseExport.h"

#include "ZrSqlKey.h"
#include "ZrSqlVariantList.h"

#include <QHash>
#include <QList>
#include <QMetaType>
#include <QVariant>

#include <memory>

// One row of a grid buffer: its record key, its column values (loaded on demand), extra data of
// the model, per-role user data and its child rows. Children are held as separately allocated
// items, so an item's address stays valid while its siblings come and go. The child operations
// that need a child list throw std::runtime_error without one.
class ZRBASE_EXPORT ZrGridItem
{
public:
    ZrGridItem(int key = 0, ZrSqlVariantList data = ZrSqlVariantList());
    // Copies the row without parent and children; the possible child count is set anew.
    ZrGridItem(const ZrGridItem &other);
    // Drops the own children and copies the row; the parent stays.
    ZrGridItem &operator=(const ZrGridItem &other);
    virtual ~ZrGridItem();

    // operator= and then a deep copy of the other's children.
    void assign(const ZrGridItem &other);
    // Swaps the whole contents with the other item, subtrees and parent pointers included.
    void optainIdentity(ZrGridItem &other);

    void createChildList();
    void appendChild(const ZrGridItem &item);
    void insertChild(int row, const ZrGridItem &item);
    void insertChildIdentity(int row, ZrGridItem &source);
    void removeChild(int row);
    ZrGridItem takeChild(int row);
    void moveChildIdentity(int row, ZrGridItem &target);
    void clearChilds();

    ZrGridItem &childAt(int row);
    const ZrGridItem &childAt(int row) const;
    ZrGridItem *childByKey(ZrSqlKey key);
    int indexOfChild(const ZrGridItem *item) const;
    bool hasChilds() const;
    int countChildsReal() const;
    // The loaded children, or the count announced before they are loaded.
    int countChilds() const;

    int invalidateChildByKey(ZrSqlKey key);
    ZrSqlKey invalidateChildByRow(int row);

    ZrSqlKey key() const { return m_key; }
    bool isFetched() const { return m_fetched; }
    void setFetched(bool fetched) { m_fetched = fetched; }
    ZrGridItem *parent() { return m_parent; }
    const ZrGridItem *parent() const { return m_parent; }
    void clearParent() { m_parent = nullptr; }
    int possibleChildCount() const { return m_possibleChildCount; }
    void setPossibleChildCount(int count);

    ZrSqlVariantList &data() { return m_data; }
    const ZrSqlVariantList &data() const { return m_data; }
    ZrSqlVariant &dataAt(int column) { return m_data.at(static_cast<unsigned int>(column)); }
    const ZrSqlVariant &dataAt(int column) const { return m_data.at(static_cast<unsigned int>(column)); }
    int countData() const { return static_cast<int>(m_data.count()); }
    // The column's value as a QVariant. A timestamp cell is made its QDateTime at the first read
    // and kept so, since building a local QDateTime costs a time zone look-up; rows belong to the
    // thread of their buffer.
    QVariant variantAt(int column)
    {
        const ZrSqlVariant &value = dataAt(column);
        return value.getType() == ZrSqlType::Timestamp ? timestampAt(column) : value.asVariant();
    }
    bool dataIsEmpty() const { return m_data.isEmpty(); }
    void clearData() { m_data.clear(); }
    void appendData(const ZrSqlVariant &value) { m_data.append(value); }
    void appendData(const ZrSqlVariantList &values) { m_data.append(values); }
    void insertData(int column, const ZrSqlVariant &value) { m_data.insert(static_cast<unsigned int>(column), value); }
    void setData(const ZrSqlVariantList &values) { m_data = values; }

    void setUserData(int role, const QVariant &value) { m_userData.insert(role, value); }
    QVariant userData(int role) const { return m_userData.value(role); }

    void setExtendedData(const QVariant &value);
    // An invalid QVariant while nothing was set.
    const QVariant &extendedData() const;
    void clearExtendedData() { m_extendedData.reset(); }

private:
    QVariant timestampAt(int column);
    void setParent(ZrGridItem *parent) { m_parent = parent; }
    void dropEmptyChildList();
    void adoptChildren();

    ZrSqlKey m_key = 0;
    bool m_fetched = false;
    ZrSqlVariantList m_data;
    std::unique_ptr<QVariant> m_extendedData;
    QHash<int, QVariant> m_userData;
    ZrGridItem *m_parent = nullptr;
    int m_possibleChildCount = -1;
    std::unique_ptr<QList<ZrGridItem *>> m_childs;
};

Q_DECLARE_METATYPE(ZrGridItem *)
