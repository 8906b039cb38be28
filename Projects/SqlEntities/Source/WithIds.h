#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QMap>
#include <QVariant>

// A map of id values by field id; nothing fills it yet.
class ZRSQLENTITIES_EXPORT WithIds
{
public:
    WithIds() = default;
    WithIds(const WithIds &) = default;
    WithIds(WithIds &&) = default;
    WithIds &operator=(const WithIds &) = default;
    WithIds &operator=(WithIds &&) = default;
    ~WithIds();

private:
    QMap<int, QVariant> values;
};
