/*
 * Declares the fluent chain so that the compiler enforces its grammar. The two nested types stand
 * for what may come next: after where() or andWhere() only a condition is possible, and after a
 * condition either another alternative, a new field or the conversion. A field without a condition
 * therefore cannot reach the result.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityFieldConditions.h"

#include <QList>
#include <QVariant>

#include <memory>

// A declaration is enough here because the header only holds shared pointers to it; the concrete
// conditions are included in the source file.
class ZrSqlEntityCondition;

// Fluent WHERE description: where(field).is(value).orIsNull().andWhere(field).isNot(value),
// converted to ZrSqlEntityFieldConditions. Every step returns a new object.
class ZRSQLENTITIES_EXPORT TheEntity
{
public:
    // Needed early as the return type of ExpectsFirstCondition, which is defined before it.
    class ExpectsAdditionalOrNextWhereCondition;

    class ZRSQLENTITIES_EXPORT ExpectsFirstCondition
    {
    public:
        ExpectsFirstCondition(const QList<ZrSqlEntityFieldCondition> &aConditions, int aFieldId);
        ExpectsFirstCondition(const ExpectsFirstCondition &) = default;
        // Has to be spelled out because the declared destructor suppresses the implicit one.
        // Declaring it also deletes the implicit copy assignment, so a step can be copied but not
        // assigned to.
        ExpectsFirstCondition(ExpectsFirstCondition &&) = default;
        ~ExpectsFirstCondition();

        ExpectsAdditionalOrNextWhereCondition is(const QVariant &aValue);
        ExpectsAdditionalOrNextWhereCondition isNot(const QVariant &aValue);
        ExpectsAdditionalOrNextWhereCondition isNull();
        ExpectsAdditionalOrNextWhereCondition isNotNull();
        ExpectsAdditionalOrNextWhereCondition in(const QList<QVariant> &aValues);
        ExpectsAdditionalOrNextWhereCondition in(const QList<int> &aValues);

    private:
        ExpectsAdditionalOrNextWhereCondition first(const std::shared_ptr<const ZrSqlEntityCondition> &aCondition) const;

        // Fields already finished; the current one is not among them.
        QList<ZrSqlEntityFieldCondition> conditions;
        int fieldId;
    };

    class ZRSQLENTITIES_EXPORT ExpectsAdditionalOrNextWhereCondition
    {
    public:
        ExpectsAdditionalOrNextWhereCondition(const QList<ZrSqlEntityFieldCondition> &aConditions, int aFieldId,
                                              const QList<std::shared_ptr<const ZrSqlEntityCondition>> &aAlternatives);
        ExpectsAdditionalOrNextWhereCondition(const ExpectsAdditionalOrNextWhereCondition &) = default;
        ExpectsAdditionalOrNextWhereCondition(ExpectsAdditionalOrNextWhereCondition &&) = default;
        ~ExpectsAdditionalOrNextWhereCondition();

        ExpectsAdditionalOrNextWhereCondition orIs(const QVariant &aValue);
        ExpectsAdditionalOrNextWhereCondition orIsNot(const QVariant &aValue);
        ExpectsAdditionalOrNextWhereCondition orIsNull();
        ExpectsAdditionalOrNextWhereCondition orIsNotNull();
        ExpectsAdditionalOrNextWhereCondition orIn(const QList<QVariant> &aValues);
        ExpectsAdditionalOrNextWhereCondition orIn(const QList<int> &aValues);
        ExpectsFirstCondition andWhere(int aFieldId);

        // Implicit on purpose of use: a chain can be passed directly where
        // ZrSqlEntityFieldConditions is expected.
        operator ZrSqlEntityFieldConditions() const;

    private:
        ExpectsAdditionalOrNextWhereCondition
        alternative(const std::shared_ptr<const ZrSqlEntityCondition> &aCondition) const;
        QList<ZrSqlEntityFieldCondition> closed() const;

        QList<ZrSqlEntityFieldCondition> conditions;
        int fieldId;
        // Conditions of the current field, joined by OR. Copied steps share the condition objects,
        // which works because they are const.
        QList<std::shared_ptr<const ZrSqlEntityCondition>> alternatives;
    };

    TheEntity() = default;
    TheEntity(const TheEntity &) = default;
    TheEntity(TheEntity &&) = default;
    ~TheEntity();

    ExpectsFirstCondition where(int aFieldId);

private:
    explicit TheEntity(const QList<ZrSqlEntityFieldCondition> &aConditions);

    // Starting list that where() hands to each chain; empty for a default-constructed entity.
    QList<ZrSqlEntityFieldCondition> conditions;
};
