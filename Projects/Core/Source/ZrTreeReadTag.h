#pragma once

#include "ZrCoreExport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One node of a tagged tree file's dictionary, as read during a load.
class ZRCORE_EXPORT ZrTreeReadTag
{
public:
    struct AttribDefinition
    {
        std::string name;
        int32_t index = 0;
        int32_t type = 0;
    };

    // First child node, or definition, carrying the number; null when there is none.
    const ZrTreeReadTag *childByIndex(int32_t number) const;
    const AttribDefinition *attribByIndex(int32_t number) const;

    std::string name;
    int32_t index = 0;
    std::vector<std::unique_ptr<ZrTreeReadTag>> children;
    std::vector<AttribDefinition> attribs;
};
