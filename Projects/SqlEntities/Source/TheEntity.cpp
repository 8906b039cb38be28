/*
 * Builds WHERE conditions step by step, each step passing copies of its state to the next object.
 * The state has two levels: finished fields in a list, and the alternatives still being gathered
 * for the current field. where() opens a field, its first condition starts the alternatives, and
 * the or-methods extend them. closed() wraps them up as one more finished field, either when
 * andWhere() opens another or when the chain is converted at its end.
 */
#include "TheEntity.h"

#include "ZrSqlEntityInCondition.h"
#include "ZrSqlEntityIsEqualCondition.h"
#include "ZrSqlEntityIsNotEqualCondition.h"
#include "ZrSqlEntityIsNotNullCondition.h"
#include "ZrSqlEntityIsNullCondition.h"
#include "ZrSqlEntityOredConditions.h"

namespace {

// A QList<int> does not convert to a QList<QVariant> by itself. Order and duplicates are kept, and
// an empty list stays empty.
QList<QVariant> asVariants(const QList<int> &values)
{
    QList<QVariant> variants;
    for (const int value : values)
        variants.append(QVariant(value));
    return variants;
}

} // namespace

TheEntity::TheEntity(const QList<ZrSqlEntityFieldCondition> &aConditions)
    : conditions(aConditions)
{
}

TheEntity::~TheEntity() = default;

// Leaves the entity unchanged, so one entity can start several independent chains.
TheEntity::ExpectsFirstCondition TheEntity::where(int aFieldId)
{
    return ExpectsFirstCondition(conditions, aFieldId);
}

TheEntity::ExpectsFirstCondition::ExpectsFirstCondition(const QList<ZrSqlEntityFieldCondition> &aConditions,
                                                        int aFieldId)
    : conditions(aConditions), fieldId(aFieldId)
{
}

TheEntity::ExpectsFirstCondition::~ExpectsFirstCondition() = default;

// Shared end of all first conditions. It starts the alternatives with exactly one entry, so a
// chain begun with where() never has an empty list of them.
TheEntity::ExpectsAdditionalOrNextWhereCondition
TheEntity::ExpectsFirstCondition::first(const std::shared_ptr<const ZrSqlEntityCondition> &aCondition) const
{
    return ExpectsAdditionalOrNextWhereCondition(conditions, fieldId, {aCondition});
}

TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsFirstCondition::is(const QVariant &aValue)
{
    return first(std::make_shared<const ZrSqlEntityIsEqualCondition>(aValue));
}

TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsFirstCondition::isNot(const QVariant &aValue)
{
    return first(std::make_shared<const ZrSqlEntityIsNotEqualCondition>(aValue));
}

TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsFirstCondition::isNull()
{
    return first(std::make_shared<const ZrSqlEntityIsNullCondition>());
}

TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsFirstCondition::isNotNull()
{
    return first(std::make_shared<const ZrSqlEntityIsNotNullCondition>());
}

// The list is passed on as it is, even when empty.
TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsFirstCondition::in(const QList<QVariant> &aValues)
{
    return first(std::make_shared<const ZrSqlEntityInCondition>(aValues));
}

// Goes through the QVariant overload, so both forms give the same kind of condition.
TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsFirstCondition::in(const QList<int> &aValues)
{
    return in(asVariants(aValues));
}

TheEntity::ExpectsAdditionalOrNextWhereCondition::ExpectsAdditionalOrNextWhereCondition(
    const QList<ZrSqlEntityFieldCondition> &aConditions, int aFieldId,
    const QList<std::shared_ptr<const ZrSqlEntityCondition>> &aAlternatives)
    : conditions(aConditions), fieldId(aFieldId), alternatives(aAlternatives)
{
}

TheEntity::ExpectsAdditionalOrNextWhereCondition::~ExpectsAdditionalOrNextWhereCondition() = default;

// Shared end of all or-methods. The list is extended in a copy, so a stored step can branch: after
// s = where(1).is(5), s.orIs(6) and s.orIsNull() each hold two alternatives and s still holds one.
TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsAdditionalOrNextWhereCondition::alternative(
    const std::shared_ptr<const ZrSqlEntityCondition> &aCondition) const
{
    return ExpectsAdditionalOrNextWhereCondition(conditions, fieldId, alternatives + QList<std::shared_ptr<const ZrSqlEntityCondition>>{aCondition});
}

TheEntity::ExpectsAdditionalOrNextWhereCondition
TheEntity::ExpectsAdditionalOrNextWhereCondition::orIs(const QVariant &aValue)
{
    return alternative(std::make_shared<const ZrSqlEntityIsEqualCondition>(aValue));
}

TheEntity::ExpectsAdditionalOrNextWhereCondition
TheEntity::ExpectsAdditionalOrNextWhereCondition::orIsNot(const QVariant &aValue)
{
    return alternative(std::make_shared<const ZrSqlEntityIsNotEqualCondition>(aValue));
}

TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsAdditionalOrNextWhereCondition::orIsNull()
{
    return alternative(std::make_shared<const ZrSqlEntityIsNullCondition>());
}

TheEntity::ExpectsAdditionalOrNextWhereCondition TheEntity::ExpectsAdditionalOrNextWhereCondition::orIsNotNull()
{
    return alternative(std::make_shared<const ZrSqlEntityIsNotNullCondition>());
}

TheEntity::ExpectsAdditionalOrNextWhereCondition
TheEntity::ExpectsAdditionalOrNextWhereCondition::orIn(const QList<QVariant> &aValues)
{
    return alternative(std::make_shared<const ZrSqlEntityInCondition>(aValues));
}

TheEntity::ExpectsAdditionalOrNextWhereCondition
TheEntity::ExpectsAdditionalOrNextWhereCondition::orIn(const QList<int> &aValues)
{
    return orIn(asVariants(aValues));
}

// Works on a copy, so calling it twice does not add the field twice. For
// where(1).is(5).orIsNull().andWhere(2).isNot(7) the result has two entries: field 1 with two
// alternatives and field 2 with one.
QList<ZrSqlEntityFieldCondition> TheEntity::ExpectsAdditionalOrNextWhereCondition::closed() const
{
    QList<ZrSqlEntityFieldCondition> all = conditions;
    // A single alternative is wrapped as well, so every entry has the same shape. A field named
    // twice gets two entries; they are not merged.
    all.append({fieldId, std::make_shared<const ZrSqlEntityOredConditions>(alternatives)});
    return all;
}

// Ends the current field for good: later or-methods add to the new field only.
TheEntity::ExpectsFirstCondition TheEntity::ExpectsAdditionalOrNextWhereCondition::andWhere(int aFieldId)
{
    return ExpectsFirstCondition(closed(), aFieldId);
}

// The last field is still open at this point and would be missing without closed().
TheEntity::ExpectsAdditionalOrNextWhereCondition::operator ZrSqlEntityFieldConditions() const
{
    return ZrSqlEntityFieldConditions(closed());
}
