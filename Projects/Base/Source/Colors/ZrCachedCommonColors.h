#pragma once

#include "ZrBaseExport.h"
#include "ZrCommonColors.h"

#include <array>
#include <cstddef>
#include <memory>

// Asks its source once per colour and keeps the answer, valid or not, for its lifetime.
class ZRBASE_EXPORT ZrCachedCommonColors : public ZrCommonColors
{
public:
    explicit ZrCachedCommonColors(const std::shared_ptr<ZrCommonColors> &aSource);
    ZrCachedCommonColors(const ZrCachedCommonColors &) = default;
    // The moved-from object keeps neither source nor answers.
    ZrCachedCommonColors(ZrCachedCommonColors &&other) noexcept;
    ZrCachedCommonColors &operator=(const ZrCachedCommonColors &) = default;
    ZrCachedCommonColors &operator=(ZrCachedCommonColors &&other) noexcept;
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
    struct Entry
    {
        QColor color;
        bool stored = false;
    };

    // Inline so that a stored answer costs no call beyond the virtual one.
    QColor cached(int aId, QColor (ZrCommonColors::*aAsk)())
    {
        Entry &entry = cache[static_cast<std::size_t>(aId)];
        if (!entry.stored)
            ask(entry, aAsk);
        return entry.color;
    }
    void ask(Entry &entry, QColor (ZrCommonColors::*aAsk)());

    std::shared_ptr<ZrCommonColors> source;
    // Indexed by ZrCommonColorId, which runs from 1 to ZrHighlightingInStatusColor.
    std::array<Entry, ZrHighlightingInStatusColor + 1> cache {};
};
