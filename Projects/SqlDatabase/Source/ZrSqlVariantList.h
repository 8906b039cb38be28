#pragma once

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlVariant.h"

#include <QMetaType>

#include <initializer_list>
#include <vector>

// An ordered list of SQL values: a statement's parameters in placeholder order, or one fetched
// row. Its storage is recycled through a pool of the thread that destroys the list, so building
// and dropping a row per record allocates nothing once the pool holds a block.
class ZRSQLDATABASE_EXPORT ZrSqlVariantList
{
public:
    using Columns = std::vector<ZrSqlVariant>;
    using iterator = Columns::iterator;
    using const_iterator = Columns::const_iterator;

    ZrSqlVariantList();
    ZrSqlVariantList(const ZrSqlVariantList &other);
    ZrSqlVariantList(const std::initializer_list<ZrSqlVariant> &values);
    // Takes the other's storage; the other is left empty.
    ZrSqlVariantList(ZrSqlVariantList &&other) noexcept;
    ~ZrSqlVariantList();

    ZrSqlVariantList &operator=(const ZrSqlVariantList &other);
    // Exchanges the two lists' storage.
    ZrSqlVariantList &operator=(ZrSqlVariantList &&other) noexcept;

    ZrSqlVariantList &operator<<(const ZrSqlVariant &value);
    ZrSqlVariantList &operator<<(const ZrSqlVariantList &other);
    void append(const ZrSqlVariant &value);
    void append(const ZrSqlVariantList &other);
    void prepend(const ZrSqlVariant &value);
    void prepend(const ZrSqlVariantList &other);
    // index may equal count(), which appends.
    void insert(unsigned int index, const ZrSqlVariant &value);

    // Throw std::out_of_range for an index at or beyond count(). Inline: the grid models read
    // every cell they show through them.
    ZrSqlVariant &at(unsigned int index)
    {
        if (index >= m_columns.size())
            throwOutOfRange();
        return m_columns[index];
    }
    const ZrSqlVariant &at(unsigned int index) const
    {
        if (index >= m_columns.size())
            throwOutOfRange();
        return m_columns[index];
    }
    ZrSqlVariant &operator[](unsigned int index) { return at(index); }
    const ZrSqlVariant &operator[](unsigned int index) const { return at(index); }

    // The list must not be empty.
    ZrSqlVariant &front() { return m_columns.front(); }
    const ZrSqlVariant &front() const { return m_columns.front(); }
    ZrSqlVariant &back() { return m_columns.back(); }
    const ZrSqlVariant &back() const { return m_columns.back(); }

    iterator begin() { return m_columns.begin(); }
    iterator end() { return m_columns.end(); }
    const_iterator begin() const { return m_columns.cbegin(); }
    const_iterator end() const { return m_columns.cend(); }
    const_iterator constBegin() const { return m_columns.cbegin(); }
    const_iterator constEnd() const { return m_columns.cend(); }

    unsigned int count() const { return static_cast<unsigned int>(m_columns.size()); }
    unsigned int size() const { return count(); }
    bool isEmpty() const { return m_columns.empty(); }
    bool empty() const { return m_columns.empty(); }

    // Keeps the capacity.
    void clear();
    // The list must not be empty.
    void removeLast();
    void reserve(unsigned int n);
    // Growing appends null values.
    void resize(unsigned int n);
    void swap(ZrSqlVariantList &other) noexcept;

    bool operator==(const ZrSqlVariantList &other) const;
    bool operator!=(const ZrSqlVariantList &other) const;

private:
    friend class ZrSqlVariantListPoolTest;

    [[noreturn]] static void throwOutOfRange();

    // Storage from the calling thread's pool, or an empty vector when the pool is empty.
    static Columns CreateColumns();
    // Offers the storage to the calling thread's pool: taken (and left without storage) when its
    // capacity is 1 to 64 values and the pool holds at most 128 blocks.
    static void DestoryColumns(Columns &&columns);

    Columns m_columns;
};

using ZrSqlRow = ZrSqlVariantList;

Q_DECLARE_METATYPE(ZrSqlVariantList)
