/*
 * Holds the meeting points that intersection routines collect, in an order the caller can rely on.
 * Entries come in through the add methods, which keep positions distinct, and are then read by
 * index, by visitor or in pairs. Sorting, discarding and adding at the front change indices, so an
 * index from a search or a remembered start holds only until the next such call.
 */
#pragma once

#include "ZrIntersection.h"
#include "ZrUtilitiesExport.h"

#include <functional>
#include <vector>

class ZrRotation;
class ZrTransform;
class ZrVector3d;

// An ordered list of meeting points; an entry at a position already present is merged into it.
class ZRUTILITIES_EXPORT ZrIntersectionList
{
public:
    using Visitor = std::function<bool(ZrIntersection &)>;
    using ConstVisitor = std::function<bool(const ZrIntersection &)>;
    using PairVisitor = std::function<bool(const ZrIntersection &, const ZrIntersection &)>;

    ZrIntersectionList() = default;
    ZrIntersectionList(const ZrIntersectionList &) = default;
    // Clearing the source makes its empty state explicit, so a list that has been moved from can
    // be filled again.
    ZrIntersectionList(ZrIntersectionList &&o) noexcept : m_entries(std::move(o.m_entries)) { o.m_entries.clear(); }
    ZrIntersectionList &operator=(const ZrIntersectionList &) = default;
    ZrIntersectionList &operator=(ZrIntersectionList &&o) noexcept
    {
        // A vector's move assignment leaves the source valid but unspecified, hence the clear that
        // follows.
        m_entries = std::move(o.m_entries);
        o.m_entries.clear();
        return *this;
    }

    // Order counts: the same entries in a different sequence compare unequal.
    bool operator==(const ZrIntersectionList &o) const { return m_entries == o.m_entries; }
    bool operator!=(const ZrIntersectionList &o) const { return !(*this == o); }

    unsigned int size() const { return static_cast<unsigned int>(m_entries.size()); }
    bool empty() const { return m_entries.empty(); }
    void clear() { m_entries.clear(); }
    // The index is not checked and must be below size(). Changing a position through the reference
    // bypasses the merging done by the add methods and can leave two entries at one position.
    ZrIntersection &operator[](unsigned int i) { return m_entries[i]; }
    const ZrIntersection &operator[](unsigned int i) const { return m_entries[i]; }
    // The list must not be empty for this or the other front and back accessors.
    ZrIntersection &getFront() { return m_entries.front(); }
    const ZrIntersection &getFront() const { return m_entries.front(); }
    ZrIntersection &getBack() { return m_entries.back(); }
    const ZrIntersection &getBack() const { return m_entries.back(); }

    void add(const ZrIntersection &i) { addBack(i); }
    void add(const ZrPoint3d &p, const ZrIntersectionType &t) { addBack(p, t); }
    void addBack(const ZrIntersection &i);
    void addBack(const ZrPoint3d &p, const ZrIntersectionType &t) { addBack(ZrIntersection(p, t)); }
    void addFront(const ZrIntersection &i);
    void addFront(const ZrPoint3d &p, const ZrIntersectionType &t) { addFront(ZrIntersection(p, t)); }

    // Walks stop at the first false and then return false.
    bool forEachIntersection(const Visitor &fn);
    bool forEachIntersection(const ConstVisitor &fn) const;
    bool forEachStraightIntersectionPair(const PairVisitor &fn) const;
    bool forEachCircularIntersectionPair(const PairVisitor &fn) const;
    // fn returns true for the entries to discard; the kept ones keep their order.
    unsigned int forEachDiscardIntersection(const ConstVisitor &fn);
    void removeAllIntersectionsMatchingAnyOfType(const ZrIntersectionType &type);
    void removeAllIntersectionsNotMatchingAnyOfType(const ZrIntersectionType &type);
    void sort(const PairVisitor &before);
    void sortByDistanceTo(const ZrPoint3d &point, bool includeZ);
    bool indexOfIntersectionClosestTo(const ZrPoint3d &point, bool includeZ, unsigned int &index) const;
    bool indexOfIntersectionClosestToInDirection(const ZrPoint3d &point, bool includeZ, const ZrVector3d &direction,
                                                 const ZrRotation &tolerance, unsigned int &index) const;
    // Entries before startIndex stay as they are; a startIndex at or past the end changes nothing.
    void transform(const ZrTransform &transform, unsigned int startIndex);

private:
    ZrIntersection *find(const ZrPoint3d &position);

    // Contiguous storage: adding may reallocate, so references to entries do not outlive an add.
    std::vector<ZrIntersection> m_entries;
};
