/*
 * Holds one grid row and, recursively, the rows below it. Each item owns its children through a
 * list of raw pointers that exists only when needed: no list means no children, while an empty
 * list lets an announced but unloaded child count show. Content travels either by copying (copy
 * constructor, operator= and assign()) or by swapping whole identities (optainIdentity() and the
 * methods built on it), which moves a subtree without copying it. Whatever puts an item into a
 * child list must also set its m_parent.
 */
#include "ZrGridItem.h"

#include <stdexcept>
#include <utility>

namespace {

// extendedData() returns a reference, so the unset case needs an object that outlives the call.
const QVariant s_noExtendedData;

} // namespace

ZrGridItem::ZrGridItem(int key, ZrSqlVariantList data)
    : m_key(key)
    , m_data(std::move(data))
{
}

ZrGridItem::ZrGridItem(const ZrGridItem &other)
    : m_key(other.m_key)
    , m_fetched(other.m_fetched)
    , m_data(other.m_data)
    , m_extendedData(other.m_extendedData ? std::make_unique<QVariant>(*other.m_extendedData) : nullptr)
    , m_userData(other.m_userData)
{
    // A count other than 0, the initial -1 included, gives the copy an empty child list, so
    // countChilds() reports the announced number although no child was copied.
    setPossibleChildCount(other.m_possibleChildCount);
}

QVariant ZrGridItem::timestampAt(int column)
{
    ZrSqlVariant &value = dataAt(column);
    const QDateTime timestamp = value.asDateTime();
    value = timestamp;
    return QVariant(timestamp);
}

ZrGridItem &ZrGridItem::operator=(const ZrGridItem &other)
{
    if (this == &other)
        return *this;
    // The children go first, so other must not lie in this item's own subtree: it would be deleted
    // before it is read.
    clearChilds();
    m_key = other.m_key;
    m_fetched = other.m_fetched;
    m_data = other.m_data;
    m_possibleChildCount = other.m_possibleChildCount;
    m_userData = other.m_userData;
    m_extendedData = other.m_extendedData ? std::make_unique<QVariant>(*other.m_extendedData) : nullptr;
    return *this;
}

ZrGridItem::~ZrGridItem()
{
    if (m_childs)
        qDeleteAll(*m_childs);
}

void ZrGridItem::assign(const ZrGridItem &other)
{
    if (this == &other)
        return;
    *this = other;
    if (!other.m_childs)
        return;
    createChildList();
    for (const ZrGridItem *child : qAsConst(*other.m_childs)) {
        appendChild(*child);
        // appendChild() copied only the row itself; the recursive assign() fills in the subtree of
        // that child.
        m_childs->last()->assign(*child);
    }
}

void ZrGridItem::optainIdentity(ZrGridItem &other)
{
    if (this == &other)
        return;
    std::swap(m_key, other.m_key);
    std::swap(m_fetched, other.m_fetched);
    m_data.swap(other.m_data);
    m_extendedData.swap(other.m_extendedData);
    m_userData.swap(other.m_userData);
    std::swap(m_parent, other.m_parent);
    std::swap(m_possibleChildCount, other.m_possibleChildCount);
    m_childs.swap(other.m_childs);
    // The children moved along with their list but still point at their former owner, so both
    // sides repoint them.
    adoptChildren();
    other.adoptChildren();
}

void ZrGridItem::adoptChildren()
{
    if (m_childs) {
        for (ZrGridItem *child : qAsConst(*m_childs))
            child->m_parent = this;
    }
}

void ZrGridItem::createChildList()
{
    if (!m_childs)
        m_childs = std::make_unique<QList<ZrGridItem *>>();
}

void ZrGridItem::appendChild(const ZrGridItem &item)
{
    createChildList();
    auto *child = new ZrGridItem(item);
    child->m_parent = this;
    m_childs->append(child);
}

void ZrGridItem::insertChild(int row, const ZrGridItem &item)
{
    createChildList();
    auto *child = new ZrGridItem(item);
    child->m_parent = this;
    m_childs->insert(qBound(0, row, m_childs->size()), child);
}

void ZrGridItem::insertChildIdentity(int row, ZrGridItem &source)
{
    createChildList();
    // A blank item takes the place in the list and then swaps contents with source, which is left
    // with key 0 and no children. The swap also brings in the old parent pointer of source, so
    // m_parent is set afterwards.
    auto *child = new ZrGridItem(0);
    m_childs->insert(qBound(0, row, m_childs->size()), child);
    child->optainIdentity(source);
    child->m_parent = this;
}

// Without this an emptied list would make countChilds() fall back to m_possibleChildCount: with 5
// announced and the last child removed it would report 5 instead of 0.
void ZrGridItem::dropEmptyChildList()
{
    if (m_childs && m_childs->isEmpty())
        m_childs.reset();
}

void ZrGridItem::removeChild(int row)
{
    if (!m_childs)
        throw std::runtime_error("ZrGridItem::removeChild() was called without children");
    if (row < 0 || row >= m_childs->size())
        return;
    delete m_childs->takeAt(row);
    dropEmptyChildList();
}

ZrGridItem ZrGridItem::takeChild(int row)
{
    if (!m_childs || row < 0 || row >= m_childs->size())
        throw std::runtime_error("ZrGridItem::takeChild() was called without children");
    std::unique_ptr<ZrGridItem> child(m_childs->takeAt(row));
    dropEmptyChildList();
    // The copy leaves out the grandchildren, which are deleted together with child;
    // moveChildIdentity() is the way to keep the subtree.
    return ZrGridItem(*child);
}

void ZrGridItem::moveChildIdentity(int row, ZrGridItem &target)
{
    if (!m_childs || row < 0 || row >= m_childs->size())
        throw std::runtime_error("ZrGridItem::moveChildIdentity() was called without children");
    std::unique_ptr<ZrGridItem> child(m_childs->takeAt(row));
    // The target carries this item as its parent until it is inserted elsewhere; its former
    // contents are deleted with child.
    target.optainIdentity(*child);
    dropEmptyChildList();
}

void ZrGridItem::clearChilds()
{
    if (!m_childs)
        return;
    for (ZrGridItem *child : qAsConst(*m_childs)) {
        child->clearParent();
        delete child;
    }
    m_childs.reset();
}

ZrGridItem &ZrGridItem::childAt(int row)
{
    if (!m_childs || row < 0 || row >= m_childs->size())
        throw std::runtime_error("ZrGridItem::childAt() was called without children");
    return *m_childs->at(row);
}

const ZrGridItem &ZrGridItem::childAt(int row) const
{
    if (!m_childs || row < 0 || row >= m_childs->size())
        throw std::runtime_error("ZrGridItem::childAt() const was called without children");
    return *m_childs->at(row);
}

// Searches depth first: a child is compared before its own subtree, and that subtree before the
// next sibling.
ZrGridItem *ZrGridItem::childByKey(ZrSqlKey key)
{
    if (!m_childs)
        return nullptr;
    for (ZrGridItem *child : qAsConst(*m_childs)) {
        if (child->m_key == key)
            return child;
        if (ZrGridItem *found = child->childByKey(key))
            return found;
    }
    return nullptr;
}

int ZrGridItem::indexOfChild(const ZrGridItem *item) const
{
    if (!m_childs)
        return -1;
    for (int row = 0; row < m_childs->size(); ++row) {
        if (m_childs->at(row) == item)
            return row;
    }
    return -1;
}

bool ZrGridItem::hasChilds() const
{
    return m_childs && !m_childs->isEmpty();
}

int ZrGridItem::countChildsReal() const
{
    return m_childs ? m_childs->size() : 0;
}

int ZrGridItem::countChilds() const
{
    if (!m_childs)
        return 0;
    return m_childs->isEmpty() ? m_possibleChildCount : m_childs->size();
}

// Looks at direct children only and returns the row found, or -1. The column values stay in place;
// the fetched flag and the extended data go.
int ZrGridItem::invalidateChildByKey(ZrSqlKey key)
{
    if (!m_childs)
        return -1;
    for (int row = 0; row < m_childs->size(); ++row) {
        ZrGridItem *child = m_childs->at(row);
        if (child->m_key == key) {
            child->m_fetched = false;
            child->clearExtendedData();
            return row;
        }
    }
    return -1;
}

// Returns the key of the invalidated child, or 0 for a row out of range.
ZrSqlKey ZrGridItem::invalidateChildByRow(int row)
{
    if (!m_childs || row < 0 || row >= m_childs->size())
        return 0;
    ZrGridItem *child = m_childs->at(row);
    child->m_fetched = false;
    child->clearExtendedData();
    return child->m_key;
}

void ZrGridItem::setPossibleChildCount(int count)
{
    m_possibleChildCount = count;
    if (count != 0)
        createChildList();
}

void ZrGridItem::setExtendedData(const QVariant &value)
{
    if (m_extendedData)
        *m_extendedData = value;
    else
        m_extendedData = std::make_unique<QVariant>(value);
}

const QVariant &ZrGridItem::extendedData() const
{
    return m_extendedData ? *m_extendedData : s_noExtendedData;
}
