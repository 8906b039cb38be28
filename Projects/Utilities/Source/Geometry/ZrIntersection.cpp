/*
 * Moves an intersection through a transform, with the copying form built on the in-place one.
 */
#include "ZrIntersection.h"

#include "ZrTransform.h"

// The same member is source and destination, so mapPoint must have read all coordinates before it
// overwrites them. The type is left as it was.
void ZrIntersection::transform(const ZrTransform &transform) { transform.mapPoint(m_position, m_position); }

ZrIntersection ZrIntersection::transformed(const ZrTransform &transform) const
{
    ZrIntersection copy(*this);
    copy.transform(transform);
    return copy;
}
