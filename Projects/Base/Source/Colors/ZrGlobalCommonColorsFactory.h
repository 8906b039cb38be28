#pragma once

#include "ZrBaseExport.h"

#include <memory>

class ZrCommonColors;

// Makes the common colours of the current data connection for the suite's own windows.
class ZRBASE_EXPORT ZrGlobalCommonColorsFactory
{
public:
    ZrGlobalCommonColorsFactory() = default;
    ZrGlobalCommonColorsFactory(const ZrGlobalCommonColorsFactory &) = default;
    ZrGlobalCommonColorsFactory &operator=(const ZrGlobalCommonColorsFactory &) { return *this; }
    ZrGlobalCommonColorsFactory &operator=(ZrGlobalCommonColorsFactory &&) { return *this; }

    // A new chain on every call: cache over defaults over sys_colors, on a read-only transaction
    // of its own that lives as long as the chain. Null without a data connection.
    std::shared_ptr<ZrCommonColors> factory() const;
};
