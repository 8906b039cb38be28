/*
 * Couples the position where two objects meet with a code for the kind of meeting. Position and
 * code are set independently, and nothing here checks that they agree. Codes found separately for
 * one meeting point can be merged into a single entry with combineIntersectionType().
 */
#pragma once

#include "ZrIntersectionType.h"
#include "ZrPoint3d.h"
#include "ZrUtilitiesExport.h"

class ZrTransform;

// One meeting point of two objects.
class ZRUTILITIES_EXPORT ZrIntersection
{
public:
    ZrIntersection() = default;
    // The default constructor instead leaves both parts to the default constructors of their own
    // types.
    ZrIntersection(const ZrPoint3d &position, const ZrIntersectionType &type) : m_position(position), m_type(type) {}

    bool operator==(const ZrIntersection &o) const { return m_position == o.m_position && m_type == o.m_type; }
    bool operator!=(const ZrIntersection &o) const { return !(*this == o); }

    const ZrPoint3d &getPosition() const { return m_position; }
    const ZrIntersectionType &getIntersectionType() const { return m_type; }
    void setPosition(const ZrPoint3d &p) { m_position = p; }
    void setIntersectionType(const ZrIntersectionType &t) { m_type = t; }
    // Merges only the code; the position of the other intersection is ignored. Callers must
    // therefore decide beforehand that both describe the same point.
    void combineIntersectionType(const ZrIntersection &o) { m_type |= o.m_type; }
    void combineIntersectionType(const ZrIntersectionType &t) { m_type |= t; }
    void transform(const ZrTransform &transform);
    ZrIntersection transformed(const ZrTransform &transform) const;

private:
    ZrPoint3d m_position;
    ZrIntersectionType m_type;
};
