#pragma once

#include "ZrBaseExport.h"

#include "ZrSqlGridBuffer.h"

// The SQL grid buffer whose key lookup finds key 0 too (and refuses negative keys).
class ZRBASE_EXPORT ZrSqlGridBufferExtended : public ZrSqlGridBuffer
{
    Q_OBJECT

public:
    static std::shared_ptr<ZrSqlGridBufferExtended> Create();

    ZrGridItem *indexByKey(ZrSqlKey key) override;

protected:
    ZrSqlGridBufferExtended() = default;
};
