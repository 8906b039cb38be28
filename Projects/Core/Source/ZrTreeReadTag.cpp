/*
 * Finds dictionary entries by their number with a linear search in file order, so the first of
 * several entries with the same number wins.
 */
#include "ZrTreeReadTag.h"

const ZrTreeReadTag *ZrTreeReadTag::childByIndex(int32_t number) const
{
    for (const std::unique_ptr<ZrTreeReadTag> &child : children) {
        if (child->index == number)
            return child.get();
    }
    return nullptr;
}

const ZrTreeReadTag::AttribDefinition *ZrTreeReadTag::attribByIndex(int32_t number) const
{
    for (const AttribDefinition &definition : attribs) {
        if (definition.index == number)
            return &definition;
    }
    return nullptr;
}
