/*
 * Declares a decorator that fills the gaps of another ZrCommonColors. It implements the same
 * interface as the source it wraps, so callers need not know whether a colour was stored or built
 * in. The palette is static and can be asked without a source.
 */
#pragma once

#include "ZrBaseExport.h"
#include "ZrCommonColors.h"

#include <memory>

// Answers the source's colour when it is valid, otherwise the built-in default.
class ZRBASE_EXPORT ZrDefaultCommonColors : public ZrCommonColors
{
public:
    // The source must not be null: the getters call it unchecked.
    explicit ZrDefaultCommonColors(const std::shared_ptr<ZrCommonColors> &aSource);
    ZrDefaultCommonColors(const ZrDefaultCommonColors &) = default;
    // Moving takes the source along, so a moved-from object must be assigned again before a getter
    // is called.
    ZrDefaultCommonColors(ZrDefaultCommonColors &&) = default;
    ZrDefaultCommonColors &operator=(const ZrDefaultCommonColors &) = default;
    ZrDefaultCommonColors &operator=(ZrDefaultCommonColors &&) = default;
    ~ZrDefaultCommonColors() override;

    // The built-in default of the colour (opaque).
    static QColor defaultColor(ZrCommonColorId aId);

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
    std::shared_ptr<ZrCommonColors> source;
};
