#pragma once

// Assembles one SELECT statement from select-list entries, tables, joins, WHERE and HAVING
// conditions, GROUP BY and ORDER BY columns. Texts are inserted verbatim: they come from code,
// never from user input; values travel only as "?" values, in placeholder order (parameters()).

#include "ZrSqlDatabaseExport.h"
#include "ZrSqlVariant.h"
#include "ZrSqlVariantList.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

class ZrSqlGeneratorImpl;

class ZRSQLDATABASE_EXPORT ZrSqlGenerator : public QObject
{
    Q_OBJECT
public:
    // Any value but BindingAnd joins with or.
    enum ZrSqlBinding : int { BindingOr = 0, BindingAnd = 1 };
    // Any value but WhereCondition means HAVING.
    enum ZrSqlConditionType : int { WhereCondition = 0, HavingCondition = 1 };
    // Any other value writes the column without a direction.
    enum ZrSqlOrderBy : int { OrderDescending = 0, OrderAscending = 1 };

    explicit ZrSqlGenerator(QObject *parent = nullptr);
    ~ZrSqlGenerator() override;

    void addField(const QString &entry, bool searchable);
    void addTable(const QString &table);
    void addJoin(const QString &join);
    void addGroupBy(const QString &column);
    void addOrderBy(const QString &column, ZrSqlOrderBy order);
    // An empty condition adds nothing.
    void addCondition(const QString &condition, const ZrSqlVariant &value, ZrSqlBinding binding,
                      ZrSqlConditionType type);
    void addCondition(const QString &condition, const ZrSqlVariantList &values, ZrSqlBinding binding,
                      ZrSqlConditionType type);
    // "(column between ? and ?)"; nothing for an empty column.
    void addBetween(ZrSqlBinding binding, const QString &column, const ZrSqlVariant &from, const ZrSqlVariant &to,
                    ZrSqlConditionType type);
    // "column = ?" for one value, "column in (?,?,...)" for more; nothing for an empty column or list.
    void addIn(ZrSqlBinding binding, const QString &column, const ZrSqlVariantList &values, ZrSqlConditionType type);

    // Empty without a table.
    QString buildStatement() const;
    // The WHERE values, then the HAVING values.
    ZrSqlVariantList parameters() const;
    const QList<QPair<QString, bool>> &fields() const;
    const QStringList &tables() const;
    const QStringList &joins() const;
    const QStringList &groupBy() const;
    const QList<QPair<ZrSqlBinding, QString>> &condition(ZrSqlConditionType type) const;
    bool isSearchable(const QString &entry) const;

    // Signals of changes made until endChanges come once, there. Brackets do not nest.
    void beginChanges();
    void endChanges();

    // Both emit conditionChanged at once, also inside a bracket.
    void clearConditions();
    void clear();

signals:
    void structureChanged();
    void conditionChanged();

private:
    ZrSqlGeneratorImpl *m_impl;
};
