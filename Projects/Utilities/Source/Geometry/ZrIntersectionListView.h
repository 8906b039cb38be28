#pragma once

#include "ZrUtilitiesExport.h"

class ZrIntersectionList;
class ZrTransform;

// Marks a list's end, so that only the entries appended afterwards are transformed.
class ZRUTILITIES_EXPORT ZrIntersectionListView
{
public:
    explicit ZrIntersectionListView(ZrIntersectionList *list);

    void transform(const ZrTransform &transform);

private:
    ZrIntersectionList *m_list;
    unsigned int m_startIndex;
};
