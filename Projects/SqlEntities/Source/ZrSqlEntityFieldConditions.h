#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityFieldCondition.h"

#include <QList>
#include <QVariant>

#include <initializer_list>
#include <utility>

// Field conditions joined by AND, in order; also the order in which their values are bound.
class ZRSQLENTITIES_EXPORT ZrSqlEntityFieldConditions : public QList<ZrSqlEntityFieldCondition>
{
public:
    ZrSqlEntityFieldConditions() = default;
    ZrSqlEntityFieldConditions(const QList<ZrSqlEntityFieldCondition> &aConditions);
    ZrSqlEntityFieldConditions(std::initializer_list<ZrSqlEntityFieldCondition> aConditions);
    // Each pair becomes an equality condition on the field.
    ZrSqlEntityFieldConditions(std::initializer_list<std::pair<int, QVariant>> aEqualities);
};
