/*
 * Builds the SQL text of the fragment classes. Those derived from Sql compute their text once, in
 * the constructor, while SqlAnds and SqlOrs join their items at each conversion to QString, so
 * items appended later still count. An AND group without items converts to empty text, which
 * SqlWhere turns into no clause at all, so an unfiltered query needs no special case.
 */
#include "ZrSqlUtilities.h"

namespace ZrSqlUtilities {

namespace {

QString aliased(QStringView first, QStringView second)
{
    return first.toString() + QLatin1Char('.') + second.toString();
}

QString orderBy(QStringView column, Qt::SortOrder order)
{
    return QStringLiteral("ORDER BY %1 %2")
        .arg(column.toString(), order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC"));
}

// Page positions count from 0 and ROWS from 1, both ends included: first 0 and last 24 give "ROWS
// 1 TO 25".
QString rows(const std::optional<ZrCollectionPage> &page)
{
    if (!page)
        return QString();
    return QStringLiteral("ROWS %1 TO %2")
        .arg(static_cast<quint64>(page->first) + 1)
        .arg(static_cast<quint64>(page->last) + 1);
}

} // namespace

SqlAliased::SqlAliased(const QString &first, const QString &second) : Sql(aliased(first, second)) {}
SqlAliased::SqlAliased(const QString &first, const QStringView &second) : Sql(aliased(first, second)) {}
SqlAliased::SqlAliased(const QStringView &first, const QString &second) : Sql(aliased(first, second)) {}
SqlAliased::SqlAliased(const QStringView &first, const QStringView &second) : Sql(aliased(first, second)) {}

SqlEqualsParam::SqlEqualsParam(const QString &column) : Sql(column + QStringLiteral("=?")) {}
SqlEqualsParam::SqlEqualsParam(const QStringView &column) : SqlEqualsParam(column.toString()) {}

// A row whose column is NULL does not match, since SQL compares NULL with anything as unknown.
SqlUnequalParam::SqlUnequalParam(const QString &column) : Sql(column + QStringLiteral("<>?")) {}
SqlUnequalParam::SqlUnequalParam(const QStringView &column) : SqlUnequalParam(column.toString()) {}

SqlContainsParam::SqlContainsParam(const QString &column) : Sql(column + QStringLiteral(" containing ?")) {}
SqlContainsParam::SqlContainsParam(const QStringView &column) : SqlContainsParam(column.toString()) {}

SqlIsNull::SqlIsNull(const QString &column) : Sql(column + QStringLiteral(" is null")) {}
SqlIsNull::SqlIsNull(const QStringView &column) : SqlIsNull(column.toString()) {}

SqlOrderBy::SqlOrderBy(const QString &column, Qt::SortOrder order) : Sql(orderBy(column, order)) {}
SqlOrderBy::SqlOrderBy(const QStringView &column, Qt::SortOrder order) : Sql(orderBy(column, order)) {}

SqlRows::SqlRows(const std::optional<ZrCollectionPage> &page) : Sql(rows(page)) {}

SqlWhere::SqlWhere(const QString &condition)
    : Sql(condition.trimmed().isEmpty() ? QString() : QStringLiteral("WHERE ") + condition)
{
}

SqlAnds::operator QString() const
{
    return join(QStringLiteral(" AND "));
}

SqlOrs::operator QString() const
{
    // An empty join would leave "()", which is not valid SQL.
    if (isEmpty())
        return QStringLiteral("(1=0)");
    return QLatin1Char('(') + join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// The brackets keep the OR together when SqlAnds joins this text with others by AND.
void AndConditions::addNotDeletedCondition(const QString &column)
{
    addCondition(QStringLiteral("(%1 is null OR %1='F')").arg(column));
}

} // namespace ZrSqlUtilities
