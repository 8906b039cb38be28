/*
 * Collects where conditions and their placeholder values in two separate lists and joins the
 * conditions into one bracketed text. Nothing ties a value to its condition, so callers must add
 * values in the order in which the '?' marks appear in the built text.
 */
#include "ZrSqlWhereInfos.h"

#include <QStringList>

ZrSqlWhereInfos::ZrSqlWhereInfos(ZrSqlWhereInfos &&other) noexcept
    : m_entries(std::move(other.m_entries)), m_parameters(std::move(other.m_parameters))
{
    // Leaves the source with no entries for certain, since a moved-from container promises no
    // particular content.
    other.m_entries.clear();
}

ZrSqlWhereInfos &ZrSqlWhereInfos::operator=(ZrSqlWhereInfos &&other) noexcept
{
    if (this != &other) {
        m_entries = std::move(other.m_entries);
        other.m_entries.clear();
        // The source keeps this object's former values, while its entries end up empty.
        m_parameters.swap(other.m_parameters);
    }
    return *this;
}

void ZrSqlWhereInfos::append(const ZrSqlWhereInfo &entry)
{
    m_entries.append(entry);
}

void ZrSqlWhereInfos::append(const QString &condition, const QString &logicalOperator)
{
    m_entries.append(ZrSqlWhereInfo(logicalOperator, condition));
}

void ZrSqlWhereInfos::append(const ZrSqlWhereInfos &other)
{
    m_entries += other.m_entries;
}

void ZrSqlWhereInfos::insert(unsigned int position, const QString &condition, const QString &logicalOperator)
{
    m_entries.insert(static_cast<int>(position), ZrSqlWhereInfo(logicalOperator, condition));
}

void ZrSqlWhereInfos::appendParam(const ZrSqlVariant &value)
{
    m_parameters.append(value);
}

void ZrSqlWhereInfos::appendParam(const ZrSqlVariantList &values)
{
    m_parameters.append(values);
}

void ZrSqlWhereInfos::clearParams()
{
    m_parameters.clear();
}

int ZrSqlWhereInfos::paramCount() const
{
    return static_cast<int>(m_parameters.count());
}

const ZrSqlVariantList &ZrSqlWhereInfos::parameters() const
{
    return m_parameters;
}

QString ZrSqlWhereInfos::buildWheres() const
{
    if (m_entries.isEmpty())
        return QString();
    QStringList further;
    // Starts at 1 because the first condition has nothing before it to join. Entries a, (or, b),
    // (and, c) give "(a or b and c)".
    for (int i = 1; i < m_entries.size(); ++i)
        further << QStringLiteral("%1 %2").arg(m_entries[i].logicalOperator, m_entries[i].condition);
    return QStringLiteral("(%1 ").arg(m_entries.first().condition) + further.join(QLatin1Char(' '))
           + QLatin1Char(')');
}
