#pragma once

#include "ZrBaseExport.h"

#include <QColor>

// Identifiers of the common colours: the systemId of their sys_colors rows and the cache keys.
enum ZrCommonColorId {
    ZrHighlightingInListColor = 1,
    ZrTrafficlightRedColor = 2,
    ZrTrafficlightYellowColor = 3,
    ZrTrafficlightGreenColor = 4,
    ZrPostedItemsInDocumentColor = 5,
    ZrDeletedDataColor = 6,
    ZrAlternativeRowColor1 = 7,
    ZrAlternativeRowColor2 = 8,
    ZrSelectionInListColor = 9,
    ZrHighlightingInInputColor = 10,
    ZrHighlightingInStatusColor = 11
};

// The colours shared by the suite's lists and inputs. Sources are stacked as decorators; the
// slot order is part of the interface handed to foreign hosts.
class ZRBASE_EXPORT ZrCommonColors
{
public:
    ZrCommonColors() = default;
    ZrCommonColors(const ZrCommonColors &) = default;
    ZrCommonColors &operator=(const ZrCommonColors &) = default;
    virtual ~ZrCommonColors();

    virtual QColor alternativeRowColor1() = 0;
    virtual QColor alternativeRowColor2() = 0;
    virtual QColor selectionInList() = 0;
    virtual QColor deletedData() = 0;
    virtual QColor highlightingInList() = 0;
    virtual QColor postedItemsInDocument() = 0;
    virtual QColor trafficlightRed() = 0;
    virtual QColor trafficlightYellow() = 0;
    virtual QColor trafficlightGreen() = 0;
    virtual QColor highlightingInInput() = 0;
    virtual QColor highlightingInStatus() = 0;
};
