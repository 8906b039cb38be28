/*
 * Builds the ordered condition list, either from ready conditions or from pairs of field id and
 * value.
 */
#include "ZrSqlEntityFieldConditions.h"

#include "ZrSqlEntityIsEqualCondition.h"

ZrSqlEntityFieldConditions::ZrSqlEntityFieldConditions(const QList<ZrSqlEntityFieldCondition> &aConditions)
    : QList<ZrSqlEntityFieldCondition>(aConditions)
{
}

ZrSqlEntityFieldConditions::ZrSqlEntityFieldConditions(std::initializer_list<ZrSqlEntityFieldCondition> aConditions)
    : QList<ZrSqlEntityFieldCondition>(aConditions)
{
}

ZrSqlEntityFieldConditions::ZrSqlEntityFieldConditions(std::initializer_list<std::pair<int, QVariant>> aEqualities)
{
    // The pairs {1, x}, {2, y} become two entries, field 1 equal to x and then field 2 equal to y.
    for (const auto &equality : aEqualities)
        append({equality.first, std::make_shared<const ZrSqlEntityIsEqualCondition>(equality.second)});
}
