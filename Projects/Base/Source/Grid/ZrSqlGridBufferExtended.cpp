/*
 * Creates the shared buffer with deletion through the event loop, and looks up a key by testing
 * each top-level item and then its children before going on to the next row.
 */
#include "ZrSqlGridBufferExtended.h"

std::shared_ptr<ZrSqlGridBufferExtended> ZrSqlGridBufferExtended::Create()
{
    return std::shared_ptr<ZrSqlGridBufferExtended>(new ZrSqlGridBufferExtended(),
                                                    [](ZrSqlGridBufferExtended *buffer) { buffer->deleteLater(); });
}

ZrGridItem *ZrSqlGridBufferExtended::indexByKey(ZrSqlKey key)
{
    if (key < 0)
        return nullptr;
    for (auto it = rowBegin(); it != rowEnd(); ++it) {
        if ((*it)->key() == key)
            return *it;
        if (ZrGridItem *found = (*it)->childByKey(key))
            return found;
    }
    return nullptr;
}
