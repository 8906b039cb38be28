/*
 * Collects what changed in a statement under construction and turns condition lists into text: a
 * change sets its pending flag and emits at once only outside a bracket, while WHERE and HAVING
 * share the same code through the two selectors.
 */
#include "ZrSqlGeneratorImpl.h"

void ZrSqlGeneratorImpl::structureChange()
{
    structureChangePending = true;
    if (!inChanges)
        emit structureChanged();
}

void ZrSqlGeneratorImpl::conditionChange()
{
    conditionChangePending = true;
    if (!inChanges)
        emit conditionChanged();
}

QList<ZrSqlGeneratorImpl::Condition> &ZrSqlGeneratorImpl::conditions(ZrSqlGenerator::ZrSqlConditionType type)
{
    return type == ZrSqlGenerator::WhereCondition ? whereConditions : havingConditions;
}

ZrSqlVariantList &ZrSqlGeneratorImpl::parameters(ZrSqlGenerator::ZrSqlConditionType type)
{
    return type == ZrSqlGenerator::WhereCondition ? whereParameters : havingParameters;
}

QString ZrSqlGeneratorImpl::conditionText(const QList<Condition> &conditions)
{
    QString text;
    for (int i = 0; i < conditions.size(); ++i) {
        // The first entry's binding is ignored: (Or, a), (And, b), (Or, c) gives "a and b or c",
        // with no brackets added.
        if (i > 0)
            text += conditions[i].first == ZrSqlGenerator::BindingAnd ? QStringLiteral(" and ")
                                                                       : QStringLiteral(" or ");
        text += conditions[i].second;
    }
    return text;
}
