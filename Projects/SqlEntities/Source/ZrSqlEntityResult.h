#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QList>
#include <QVariant>

#include <memory>
#include <optional>

// One row of a table as the entity repository hands it out, read by field id.
class ZRSQLENTITIES_EXPORT ZrSqlEntityResult
{
public:
    ZrSqlEntityResult() = default;
    ZrSqlEntityResult(const ZrSqlEntityResult &) = default;
    ZrSqlEntityResult &operator=(const ZrSqlEntityResult &) = default;
    virtual ~ZrSqlEntityResult() {}

    virtual QVariant value(int aFieldId) const = 0;
    // The joined row of a one-to-one field; nothing when it was missing.
    virtual std::optional<std::shared_ptr<const ZrSqlEntityResult>> oneToOne(int aFieldId) const = 0;
    virtual QList<std::shared_ptr<const ZrSqlEntityResult>> oneToMany(int aFieldId) const = 0;
};
