/*
 * Collects the parts of a select statement and joins them into SQL text with ? marks, keeping the
 * values for those marks in separate lists. Conditions and their values are stored per type, where
 * or having, and parameters() returns them in the order buildStatement() writes the marks. Calls
 * between beginChanges() and endChanges() form a group whose pending changes are signalled at its
 * end.
 */
#include "ZrSqlGenerator.h"

#include "ZrSqlGeneratorImpl.h"

ZrSqlGenerator::ZrSqlGenerator(QObject *parent) : QObject(parent), m_impl(new ZrSqlGeneratorImpl)
{
    connect(m_impl, &ZrSqlGeneratorImpl::structureChanged, this, &ZrSqlGenerator::structureChanged);
    connect(m_impl, &ZrSqlGeneratorImpl::conditionChanged, this, &ZrSqlGenerator::conditionChanged);
}

ZrSqlGenerator::~ZrSqlGenerator()
{
    // Created without a parent, so nothing else deletes it.
    delete m_impl;
}

void ZrSqlGenerator::addField(const QString &entry, bool searchable)
{
    m_impl->fields.append(qMakePair(entry, searchable));
    m_impl->structureChange();
}

void ZrSqlGenerator::addTable(const QString &table)
{
    m_impl->tables.append(table);
}

void ZrSqlGenerator::addJoin(const QString &join)
{
    m_impl->joins.append(join);
}

void ZrSqlGenerator::addGroupBy(const QString &column)
{
    m_impl->groupBy.append(column);
}

void ZrSqlGenerator::addOrderBy(const QString &column, ZrSqlOrderBy order)
{
    m_impl->orderBy.append(qMakePair(order, column));
}

void ZrSqlGenerator::addCondition(const QString &condition, const ZrSqlVariant &value, ZrSqlBinding binding,
                                  ZrSqlConditionType type)
{
    // Leaving before either list is touched keeps a value from being stored without a mark to take
    // it.
    if (condition.isEmpty())
        return;
    m_impl->conditions(type).append(qMakePair(binding, condition));
    m_impl->parameters(type).append(value);
    m_impl->conditionChange();
}

// The values must match the ? marks in the condition in number and order, since they are appended
// to one flat list that keeps no link to the condition.
void ZrSqlGenerator::addCondition(const QString &condition, const ZrSqlVariantList &values, ZrSqlBinding binding,
                                  ZrSqlConditionType type)
{
    m_impl->conditions(type).append(qMakePair(binding, condition));
    m_impl->parameters(type).append(values);
    m_impl->conditionChange();
}

void ZrSqlGenerator::addBetween(ZrSqlBinding binding, const QString &column, const ZrSqlVariant &from,
                                const ZrSqlVariant &to, ZrSqlConditionType type)
{
    if (column.isEmpty())
        return;
    // Column AGE with 18 and 65 gives "(AGE between ? and ?)" and the values 18, 65.
    addCondition(QStringLiteral("(%1 between ? and ?)").arg(column), ZrSqlVariantList {from, to}, binding, type);
}

void ZrSqlGenerator::addIn(ZrSqlBinding binding, const QString &column, const ZrSqlVariantList &values,
                           ZrSqlConditionType type)
{
    // An empty list adds no condition at all, so it does not restrict the result; "in ()" would
    // not be valid SQL.
    if (column.isEmpty() || values.isEmpty())
        return;
    QString condition;
    if (values.count() == 1) {
        condition = QStringLiteral("%1 = ?").arg(column);
    } else {
        QStringList marks;
        for (unsigned int i = 0; i < values.count(); ++i)
            marks << QStringLiteral("?");
        // One mark per value: column ID with three values gives "ID in (?,?,?)", while a single
        // value takes the branch above and gives "ID = ?".
        condition = QStringLiteral("%1 in (%2)").arg(column, marks.join(QLatin1Char(',')));
    }
    addCondition(condition, values, binding, type);
}

QString ZrSqlGenerator::buildStatement() const
{
    const ZrSqlGeneratorImpl &d = *m_impl;
    // Without a table there is no statement, whatever else has been added; callers get a null
    // string.
    if (d.tables.isEmpty())
        return QString();
    QString sql = QStringLiteral("select ");
    if (d.fields.isEmpty()) {
        sql += QLatin1Char('*');
    } else {
        QStringList entries;
        for (const auto &field : d.fields)
            entries << field.first;
        sql += entries.join(QStringLiteral(", "));
    }
    sql += QStringLiteral(" from ") + d.tables.join(QStringLiteral(", "));
    if (!d.joins.isEmpty())
        sql += QLatin1Char(' ') + d.joins.join(QLatin1Char(' '));
    if (!d.whereConditions.isEmpty())
        sql += QStringLiteral(" where ") + ZrSqlGeneratorImpl::conditionText(d.whereConditions);
    if (!d.groupBy.isEmpty())
        sql += QStringLiteral(" group by ") + d.groupBy.join(QStringLiteral(", "));
    if (!d.havingConditions.isEmpty())
        sql += QStringLiteral(" having ") + ZrSqlGeneratorImpl::conditionText(d.havingConditions);
    if (!d.orderBy.isEmpty()) {
        sql += QStringLiteral(" order by");
        // An entry whose order is neither ascending nor descending gets no keyword, which leaves
        // the direction to the database. NAME ascending and AGE descending give " order by NAME
        // asc, AGE desc".
        for (int i = 0; i < d.orderBy.size(); ++i) {
            if (i > 0)
                sql += QLatin1Char(',');
            sql += QLatin1Char(' ') + d.orderBy[i].second;
            if (d.orderBy[i].first == OrderAscending)
                sql += QStringLiteral(" asc");
            else if (d.orderBy[i].first == OrderDescending)
                sql += QStringLiteral(" desc");
        }
    }
    return sql;
}

ZrSqlVariantList ZrSqlGenerator::parameters() const
{
    // Where values come first because the where clause precedes having in the text; swapping them
    // would bind values to the wrong marks.
    ZrSqlVariantList values(m_impl->whereParameters);
    values.append(m_impl->havingParameters);
    return values;
}

const QList<QPair<QString, bool>> &ZrSqlGenerator::fields() const
{
    return m_impl->fields;
}

const QStringList &ZrSqlGenerator::tables() const
{
    return m_impl->tables;
}

const QStringList &ZrSqlGenerator::joins() const
{
    return m_impl->joins;
}

const QStringList &ZrSqlGenerator::groupBy() const
{
    return m_impl->groupBy;
}

const QList<QPair<ZrSqlGenerator::ZrSqlBinding, QString>> &ZrSqlGenerator::condition(ZrSqlConditionType type) const
{
    return m_impl->conditions(type);
}

bool ZrSqlGenerator::isSearchable(const QString &entry) const
{
    // The first entry with exactly this text decides, even if it was added twice; an unknown entry
    // counts as not searchable.
    for (const auto &field : m_impl->fields) {
        if (field.first == entry)
            return field.second;
    }
    return false;
}

void ZrSqlGenerator::beginChanges()
{
    // Both flags start cleared, so endChanges() reports only what the group itself changed.
    m_impl->structureChangePending = false;
    m_impl->conditionChangePending = false;
    m_impl->inChanges = true;
}

void ZrSqlGenerator::endChanges()
{
    m_impl->inChanges = false;
    // Each signal goes out at most once per group, structure before condition, however many
    // changes were made.
    if (m_impl->structureChangePending)
        emit structureChanged();
    if (m_impl->conditionChangePending)
        emit conditionChanged();
    m_impl->structureChangePending = false;
    m_impl->conditionChangePending = false;
}

void ZrSqlGenerator::clearConditions()
{
    // Conditions and values are emptied together so that marks and values still match. Grouping
    // and ordering go too, while fields, tables and joins stay.
    m_impl->whereConditions.clear();
    m_impl->whereParameters.clear();
    m_impl->havingConditions.clear();
    m_impl->havingParameters.clear();
    m_impl->groupBy.clear();
    m_impl->orderBy.clear();
    emit conditionChanged();
}

void ZrSqlGenerator::clear()
{
    m_impl->fields.clear();
    m_impl->tables.clear();
    m_impl->joins.clear();
    // Comes last, so a slot on conditionChanged already sees the tables gone and buildStatement()
    // returning an empty string.
    clearConditions();
}
