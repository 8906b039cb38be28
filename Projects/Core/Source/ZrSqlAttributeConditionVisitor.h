#pragma once

#include "ZrCoreExport.h"

#include "ZrAttributeCondition.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVariant>

#include <vector>

// Turns an attribute condition tree into a Firebird condition with "?" placeholders and its
// parameters. The structure (And, Or, True) is handled here; subclasses map Contains and
// Equals to columns through addCondition.
class ZRCORE_EXPORT ZrSqlAttributeConditionVisitor : public ZrAttributeCondition::Visitor
{
public:
    ZrSqlAttributeConditionVisitor();
    ZrSqlAttributeConditionVisitor(const ZrSqlAttributeConditionVisitor &other);
    ZrSqlAttributeConditionVisitor(ZrSqlAttributeConditionVisitor &&other) noexcept;
    ZrSqlAttributeConditionVisitor &operator=(const ZrSqlAttributeConditionVisitor &other);
    ZrSqlAttributeConditionVisitor &operator=(ZrSqlAttributeConditionVisitor &&other) noexcept;
    ~ZrSqlAttributeConditionVisitor() override;

    void visitOr() override;
    void visitOrEnd() override;
    void visitAnd() override;
    void visitAndEnd() override;
    void visitContains(const ZrAttributeCondition::Contains *condition) override;
    void visitEquals(const ZrAttributeCondition::Equals *condition) override;
    void visitTrue() override;

    // The clauses collected so far at the current level, joined with " and ".
    QPair<QString, QList<QVariant>> sqlAndParams() const;

protected:
    void addCondition(const QString &sql, const QList<QVariant> &values);
    void addCondition(const QString &sql, const QVariant &value);

    // A case-insensitive substring test of the column expression against one parameter.
    static QString containsSql(const QString &columnExpression);

private:
    void closeGroup(const QString &separator, const QString &emptyClause);

    std::vector<QStringList> m_clauses;
    QList<QVariant> m_params;
};
