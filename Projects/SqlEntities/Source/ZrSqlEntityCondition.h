#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <memory>

class ZrSqlEntityBindableQuery;

// A restriction of one column: writes its WHERE fragment with "?" placeholders and binds the
// values for them in the same order.
class ZRSQLENTITIES_EXPORT ZrSqlEntityCondition
{
public:
    ZrSqlEntityCondition() = default;
    ZrSqlEntityCondition(const ZrSqlEntityCondition &) = default;
    ZrSqlEntityCondition &operator=(const ZrSqlEntityCondition &) = default;
    virtual ~ZrSqlEntityCondition() {}

    virtual const QString asSqlFragment(const QString &aColumnName) const = 0;
    virtual void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const = 0;
};
