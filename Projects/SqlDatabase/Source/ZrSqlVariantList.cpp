/*
 * Keeps an ordered run of SQL values in one vector and recycles its storage per thread.
 * Constructors other than the move constructor start from a block of the calling thread's pool,
 * and the destructor offers the block back to the pool of the thread it runs on. Blocks wait there
 * without values, so just their capacity is reused. Editing calls pass straight to the vector,
 * apart from appending or prepending a list to itself, which works from a copy.
 */
#include "ZrSqlVariantList.h"

#include <new>
#include <stdexcept>
#include <utility>

namespace {

constexpr std::size_t kLargestPooledCapacity = 64;
// Tested with > before the push, so a return is still taken at 128 blocks and the pool can grow to
// 129.
constexpr std::size_t kLargestPoolBeforeReturn = 128;

// Lists destroyed after the thread's pool (static lists at exit) free their storage themselves.
thread_local bool t_poolDestroyed = false;

// The destructor body runs before blocks is destroyed, so the flag is already set while the pooled
// vectors are being freed.
struct Pool
{
    std::vector<ZrSqlVariantList::Columns> blocks;
    ~Pool() { t_poolDestroyed = true; }
};

std::vector<ZrSqlVariantList::Columns> *pool()
{
    // Must come before threadPool is touched, because using a destroyed thread_local object is
    // undefined.
    if (t_poolDestroyed)
        return nullptr;
    thread_local Pool threadPool;
    return &threadPool.blocks;
}

} // namespace

void ZrSqlVariantList::throwOutOfRange()
{
    throw std::out_of_range("invalid vector subscript");
}

ZrSqlVariantList::Columns ZrSqlVariantList::CreateColumns()
{
    std::vector<Columns> *blocks = pool();
    if (!blocks || blocks->empty())
        return Columns();
    Columns columns = std::move(blocks->back());
    blocks->pop_back();
    return columns;
}

void ZrSqlVariantList::DestoryColumns(Columns &&columns)
{
    const std::size_t capacity = columns.capacity();
    // Capacity 0 is what a moved-from list typically brings. A list grown to 65 values is freed,
    // so rare large rows do not stay in memory.
    if (capacity == 0 || capacity > kLargestPooledCapacity)
        return;
    std::vector<Columns> *blocks = pool();
    if (!blocks || blocks->size() > kLargestPoolBeforeReturn)
        return;
    // Destroys the values but keeps the capacity, which is why CreateColumns can hand out a block
    // without clearing it.
    columns.clear();
    try {
        blocks->push_back(std::move(columns));
    } catch (const std::bad_alloc &) {
        // Not pooled: the owner frees the storage.
    }
}

ZrSqlVariantList::ZrSqlVariantList()
    : m_columns(CreateColumns())
{
}

ZrSqlVariantList::ZrSqlVariantList(const ZrSqlVariantList &other)
    : m_columns(CreateColumns())
{
    m_columns.assign(other.m_columns.begin(), other.m_columns.end());
}

ZrSqlVariantList::ZrSqlVariantList(const std::initializer_list<ZrSqlVariant> &values)
    : m_columns(CreateColumns())
{
    m_columns.reserve(values.size());
    m_columns.insert(m_columns.end(), values.begin(), values.end());
}

ZrSqlVariantList::ZrSqlVariantList(ZrSqlVariantList &&other) noexcept
    : m_columns(std::move(other.m_columns))
{
}

ZrSqlVariantList::~ZrSqlVariantList()
{
    // Runs before the member's own destructor, which then frees whatever the pool did not take.
    DestoryColumns(std::move(m_columns));
}

ZrSqlVariantList &ZrSqlVariantList::operator=(const ZrSqlVariantList &other)
{
    if (this != &other)
        m_columns = other.m_columns;
    return *this;
}

ZrSqlVariantList &ZrSqlVariantList::operator=(ZrSqlVariantList &&other) noexcept
{
    swap(other);
    return *this;
}

ZrSqlVariantList &ZrSqlVariantList::operator<<(const ZrSqlVariant &value)
{
    append(value);
    return *this;
}

ZrSqlVariantList &ZrSqlVariantList::operator<<(const ZrSqlVariantList &other)
{
    append(other);
    return *this;
}

void ZrSqlVariantList::append(const ZrSqlVariant &value)
{
    m_columns.push_back(value);
}

void ZrSqlVariantList::append(const ZrSqlVariantList &other)
{
    // A vector may not insert a range of its own elements, and reserve would invalidate the
    // iterators, hence the copy.
    if (&other == this) {
        const ZrSqlVariantList copy(other);
        append(copy);
        return;
    }
    m_columns.reserve(m_columns.size() + other.m_columns.size());
    m_columns.insert(m_columns.end(), other.m_columns.begin(), other.m_columns.end());
}

void ZrSqlVariantList::prepend(const ZrSqlVariant &value)
{
    m_columns.insert(m_columns.begin(), value);
}

void ZrSqlVariantList::prepend(const ZrSqlVariantList &other)
{
    if (&other == this) {
        const ZrSqlVariantList copy(other);
        prepend(copy);
        return;
    }
    m_columns.reserve(m_columns.size() + other.m_columns.size());
    // The other list's order is kept: prepending [1, 2] to [3] gives [1, 2, 3].
    m_columns.insert(m_columns.begin(), other.m_columns.begin(), other.m_columns.end());
}

void ZrSqlVariantList::insert(unsigned int index, const ZrSqlVariant &value)
{
    // Unlike at(), the index is not checked; beyond count() the behaviour is undefined.
    m_columns.insert(m_columns.begin() + index, value);
}

void ZrSqlVariantList::clear()
{
    m_columns.clear();
}

void ZrSqlVariantList::removeLast()
{
    m_columns.pop_back();
}

void ZrSqlVariantList::reserve(unsigned int n)
{
    m_columns.reserve(n);
}

void ZrSqlVariantList::resize(unsigned int n)
{
    m_columns.resize(n);
}

void ZrSqlVariantList::swap(ZrSqlVariantList &other) noexcept
{
    if (&other != this)
        m_columns.swap(other.m_columns);
}

bool ZrSqlVariantList::operator==(const ZrSqlVariantList &other) const
{
    return m_columns == other.m_columns;
}

bool ZrSqlVariantList::operator!=(const ZrSqlVariantList &other) const
{
    return !(*this == other);
}
