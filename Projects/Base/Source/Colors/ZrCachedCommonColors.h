#pragma once

#include "ZrBaseExport.h"
#include "ZrCommonColors.h"

#include <QMap>

#include <memory>

// Asks its source once per colour and keeps the answer, valid or not, for its lifetime.
class ZRBASE_EXPORT ZrCachedCommonColors : public ZrCommonColors
{
public:
    explicit ZrCachedCommonColors(const std::shared_ptr<ZrCommonColors> &aSource);
    ZrCachedCommonColors(const ZrCachedCommonColors &) = default;
    ZrCachedCommonColors(ZrCachedCommonColors &&) = default;
    ZrCachedCommonColors &operator=(const ZrCachedCommonColors &) = default;
    ZrCachedCommonColors &operator=(ZrCachedCommonColors &&) = default;
    ~ZrCachedCommonColors() override;

    QColor alternativeRowColor1() override;
    QColor alternativeRowColor2() override;
    QColor selectionInList() override;
    QColor deletedData() override;
    QColor highlightingInList() override;
    QColor postedItemsInDocument() override;
    QColor trafficlightRed() override;
    QColor trafficlightYellow() override;
    QColor trafficlightGreen() override;
    QColor highlightingInInput() override;
    QColor highlightingInStatus() override;

private:
    QColor cached(int aId, QColor (ZrCommonColors::*aAsk)());

    std::shared_ptr<ZrCommonColors> source;
    QMap<int, QColor> cache;
};
