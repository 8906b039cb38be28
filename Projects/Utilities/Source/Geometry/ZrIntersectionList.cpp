/*
 * Keeps an ordered collection of meeting points in a vector and walks, filters, sorts, searches
 * and transforms it. Both ways of adding look the position up first, so one already present
 * absorbs the new type instead of gaining a second entry. The two removals by type share one
 * compacting loop, and the two nearest-entry searches share one scan that differs only in which
 * positions qualify.
 */
#include "ZrIntersectionList.h"

#include "ZrParallelity.h"
#include "ZrRotation.h"
#include "ZrTransform.h"
#include "ZrVector3d.h"

#include <algorithm>

ZrIntersection *ZrIntersectionList::find(const ZrPoint3d &position)
{
    for (ZrIntersection &entry : m_entries) {
        if (entry.getPosition() == position)
            return &entry;
    }
    return nullptr;
}

void ZrIntersectionList::addBack(const ZrIntersection &i)
{
    if (ZrIntersection *existing = find(i.getPosition()))
        existing->combineIntersectionType(i);
    else
        m_entries.push_back(i);
}

// A position already present is merged where it stands and is not moved to the front. A new one
// shifts the existing entries up by one index.
void ZrIntersectionList::addFront(const ZrIntersection &i)
{
    if (ZrIntersection *existing = find(i.getPosition()))
        existing->combineIntersectionType(i);
    else
        m_entries.insert(m_entries.begin(), i);
}

namespace {
// The size is read again before each call.
template<typename Entries, typename Fn>
bool walk(Entries &entries, const Fn &fn)
{
    if (!fn)
        return true;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!fn(entries[i]))
            return false;
    }
    return true;
}
} // namespace

bool ZrIntersectionList::forEachIntersection(const Visitor &fn) { return walk(m_entries, fn); }
bool ZrIntersectionList::forEachIntersection(const ConstVisitor &fn) const { return walk(m_entries, fn); }

bool ZrIntersectionList::forEachStraightIntersectionPair(const PairVisitor &fn) const
{
    const size_t n = m_entries.size();
    if (!fn || n < 2)
        return true;
    for (size_t i = 1; i < n; ++i) {
        if (!fn(m_entries[i - 1], m_entries[i]))
            return false;
    }
    return true;
}

bool ZrIntersectionList::forEachCircularIntersectionPair(const PairVisitor &fn) const
{
    const size_t n = m_entries.size();
    if (!fn || n < 2)
        return true;
    for (size_t i = 0; i < n; ++i) {
        // The modulo closes the ring: three entries give (0,1), (1,2) and (2,0), while two give
        // (0,1) and (1,0).
        if (!fn(m_entries[i], m_entries[(i + 1) % n]))
            return false;
    }
    return true;
}

unsigned int ZrIntersectionList::forEachDiscardIntersection(const ConstVisitor &fn)
{
    if (!fn)
        return 0;
    const size_t before = m_entries.size();
    size_t kept = 0;
    for (size_t j = 0; j < before; ++j) {
        if (!fn(m_entries[j])) {
            // Moves a kept entry down to the next free slot. With A, B, C, D and fn true for B and
            // C, D is swapped into slot 1, kept ends at 2, and the resize leaves A, D.
            std::swap(m_entries[j], m_entries[kept]);
            ++kept;
        }
    }
    m_entries.resize(kept);
    return static_cast<unsigned int>(before - kept);
}

void ZrIntersectionList::removeAllIntersectionsMatchingAnyOfType(const ZrIntersectionType &type)
{
    forEachDiscardIntersection([&](const ZrIntersection &i) { return i.getIntersectionType().matchesAny(type); });
}

// A type with no bits set matches nothing, so this then empties the list, while its counterpart
// removes nothing.
void ZrIntersectionList::removeAllIntersectionsNotMatchingAnyOfType(const ZrIntersectionType &type)
{
    forEachDiscardIntersection([&](const ZrIntersection &i) { return !i.getIntersectionType().matchesAny(type); });
}

// before must be a strict ordering that is false for equal entries; those may change their
// relative order.
void ZrIntersectionList::sort(const PairVisitor &before)
{
    if (m_entries.size() < 2)
        return;
    std::sort(m_entries.begin(), m_entries.end(), before);
}

void ZrIntersectionList::sortByDistanceTo(const ZrPoint3d &point, bool includeZ)
{
    // Squared distances sort like true ones and save the root. point is held by reference while
    // entries move, so it must not refer to a position inside this list.
    sort([&](const ZrIntersection &a, const ZrIntersection &b) {
        return point.distanceTo(a.getPosition(), includeZ, EuclideanSq) <
               point.distanceTo(b.getPosition(), includeZ, EuclideanSq);
    });
}

namespace {
template<typename Qualifies>
bool closest(const std::vector<ZrIntersection> &entries, const ZrPoint3d &point, bool includeZ, unsigned int &index,
             Qualifies qualifies)
{
    double best = -1.0;
    unsigned int bestIndex = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        const ZrPoint3d &p = entries[i].getPosition();
        if (!qualifies(p))
            continue;
        const double d = p.distanceTo(point, includeZ, EuclideanSq);
        // A negative best means nothing has qualified yet. The strict comparison keeps the first
        // of equals: squared distances 9, 4, 4 give index 1.
        if (best < 0 || best > d) {
            bestIndex = static_cast<unsigned int>(i);
            best = d;
        }
    }
    // Written on failure too, as 0, so callers must go by the return value.
    index = bestIndex;
    return best >= 0;
}
} // namespace

bool ZrIntersectionList::indexOfIntersectionClosestTo(const ZrPoint3d &point, bool includeZ,
                                                      unsigned int &index) const
{
    return closest(m_entries, point, includeZ, index, [](const ZrPoint3d &) { return true; });
}

bool ZrIntersectionList::indexOfIntersectionClosestToInDirection(const ZrPoint3d &point, bool includeZ,
                                                                 const ZrVector3d &direction,
                                                                 const ZrRotation &tolerance,
                                                                 unsigned int &index) const
{
    // Only the result Parallel qualifies, measured from point towards the entry.
    return closest(m_entries, point, includeZ, index, [&](const ZrPoint3d &p) {
        return point.directionTo(p).getIsParallelTo(direction, tolerance) == Parallel;
    });
}

// Positions are not compared again afterwards, so entries that come to coincide stay separate.
void ZrIntersectionList::transform(const ZrTransform &transform, unsigned int startIndex)
{
    for (size_t i = startIndex; i < m_entries.size(); ++i)
        m_entries[i].transform(transform);
}
