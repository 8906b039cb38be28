/*
 * Keeps the parts of a SELECT as separate lists, with condition texts and values held apart for
 * WHERE and HAVING, beside the flags that delay change signals.
 */
#pragma once

#include "ZrSqlGenerator.h"

class ZrSqlGeneratorImpl : public QObject
{
    Q_OBJECT
public:
    using Condition = QPair<ZrSqlGenerator::ZrSqlBinding, QString>;

    void structureChange();
    void conditionChange();
    QList<Condition> &conditions(ZrSqlGenerator::ZrSqlConditionType type);
    ZrSqlVariantList &parameters(ZrSqlGenerator::ZrSqlConditionType type);
    static QString conditionText(const QList<Condition> &conditions);

    QList<QPair<QString, bool>> fields;
    QStringList tables;
    QStringList joins;
    QList<Condition> whereConditions;
    /* Grows in step with whereConditions, since a value finds its "?" by position alone. */
    ZrSqlVariantList whereParameters;
    QList<Condition> havingConditions;
    ZrSqlVariantList havingParameters;
    QStringList groupBy;
    QList<QPair<ZrSqlGenerator::ZrSqlOrderBy, QString>> orderBy;
    bool conditionChangePending = false;
    bool structureChangePending = false;
    /* While true, changes only set their pending flags. */
    bool inChanges = false;

signals:
    void structureChanged();
    void conditionChanged();
};
