/*
 * Remembers a list's size at construction, or 0 for a null list, and later transforms from that
 * index on.
 */
#include "ZrIntersectionListView.h"

#include "ZrIntersectionList.h"

ZrIntersectionListView::ZrIntersectionListView(ZrIntersectionList *list)
    : m_list(list), m_startIndex(list ? list->size() : 0)
{
}

void ZrIntersectionListView::transform(const ZrTransform &transform)
{
    if (m_list)
        m_list->transform(transform, m_startIndex);
}
