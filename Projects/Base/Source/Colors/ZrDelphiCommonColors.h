#pragma once

#include "ZrBaseExport.h"
#include "ZrIDelphiCommonColors.h"

#include <memory>

class ZrCommonColors;

// Hands the wrapped colours out as integers; alpha is dropped.
class ZRBASE_EXPORT ZrDelphiCommonColors : public ZrIDelphiCommonColors
{
public:
    explicit ZrDelphiCommonColors(const std::shared_ptr<ZrCommonColors> &aColors);
    ~ZrDelphiCommonColors() override;

    int alternativeRowColor1() override;
    int alternativeRowColor2() override;
    int selectionInList() override;
    int deletedData() override;
    int highlightingInList() override;
    int postedItemsInDocument() override;
    int trafficlightRed() override;
    int trafficlightYellow() override;
    int trafficlightGreen() override;

private:
    std::shared_ptr<ZrCommonColors> colors;
};

extern "C" {
// The cached, defaulted colours of the data database for a foreign host, which owns the object
// and hands it back to DeleteCommonColors. Null without an open data connection.
ZRBASE_EXPORT ZrIDelphiCommonColors *CreateCommonColors();
// Deletes the object; null does nothing.
ZRBASE_EXPORT void DeleteCommonColors(ZrIDelphiCommonColors *aColors);
}
