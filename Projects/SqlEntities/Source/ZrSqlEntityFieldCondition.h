#pragma once

#include "ZrSqlEntityCondition.h"

#include <memory>

// A condition on one field of an entity structure.
struct ZrSqlEntityFieldCondition
{
    int fieldId;
    std::shared_ptr<const ZrSqlEntityCondition> condition;
};
