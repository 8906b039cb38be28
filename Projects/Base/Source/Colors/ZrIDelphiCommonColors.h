#pragma once

#include "ZrBaseExport.h"

// The common colours as 0x00BBGGRR integers for hosts not built on Qt. The host declares the
// same table: the destructor first, then these nine operations in this order.
class ZRBASE_EXPORT ZrIDelphiCommonColors
{
public:
    virtual ~ZrIDelphiCommonColors();

    virtual int alternativeRowColor1() = 0;
    virtual int alternativeRowColor2() = 0;
    virtual int selectionInList() = 0;
    virtual int deletedData() = 0;
    virtual int highlightingInList() = 0;
    virtual int postedItemsInDocument() = 0;
    virtual int trafficlightRed() = 0;
    virtual int trafficlightYellow() = 0;
    virtual int trafficlightGreen() = 0;
};
