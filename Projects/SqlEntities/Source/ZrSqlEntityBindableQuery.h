#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QVariant>

// What a condition binds its values to: one call per "?" in text order.
class ZRSQLENTITIES_EXPORT ZrSqlEntityBindableQuery
{
public:
    ZrSqlEntityBindableQuery() = default;
    ZrSqlEntityBindableQuery(const ZrSqlEntityBindableQuery &) = default;
    ZrSqlEntityBindableQuery &operator=(const ZrSqlEntityBindableQuery &) = default;
    virtual ~ZrSqlEntityBindableQuery() {}

    virtual void bindValueToNextParameter(const QVariant &aValue) = 0;
};
