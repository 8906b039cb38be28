/*
 * Answers interface queries by a linear search through a table that ends with a null identifier.
 */
#include "ZrInterface.h"

ZrInterface::~ZrInterface() = default;

int ZrQueryXImpl(void *object, const ZrQueryXTable *table, const ZrID &id, void **result)
{
    for (const ZrQueryXTable *entry = table; entry && entry->id; ++entry) {
        if (*entry->id != id)
            continue;
        // A null object still matches: the result is then null and 0 is returned.
        auto *found = object ? reinterpret_cast<ZrInterface *>(static_cast<char *>(object)
                                                               + entry->offset)
                             : nullptr;
        if (found)
            found->addRef();
        *result = found;
        return 0;
    }
    return 1;
}
