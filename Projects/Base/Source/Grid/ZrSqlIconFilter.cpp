/*
 * Builds the select over sys_icons from the caller's conditions, a text search and a set of ids.
 * Both setters store their value and emit changed, while buildSql turns the values into '?' marks
 * and collects the parameters in the same order.
 */
#include "ZrSqlIconFilter.h"

#include <QStringList>

ZrSqlIconFilter::ZrSqlIconFilter()
    : ZrAbstractSqlFilter(nullptr)
{
    addFields(QStringLiteral("i.id"), QFlags<ZrSqlFieldState>(QFlag(0)));
    addFields(QStringLiteral("i.text"), QFlags<ZrSqlFieldState>(QFlag(3)));
}

void ZrSqlIconFilter::setFilterByName(const QString &name, const ZrSqlVariant &value)
{
    if (name == QLatin1String("i.text"))
        setText(value);
}

void ZrSqlIconFilter::setFilterAll(const ZrSqlVariant &value)
{
    // setText emits changed, so it is called between the begin and end of the change.
    beginChanges();
    setText(value);
    endChanges();
}

void ZrSqlIconFilter::setText(const ZrSqlVariant &text)
{
    m_text = text;
    emit changed();
}

void ZrSqlIconFilter::setIds(const QSet<int> &ids)
{
    m_ids = ids;
    emit changed();
}

void ZrSqlIconFilter::clear()
{
    // Assigned directly, not through setText, so no changed signal is emitted before the base
    // class has cleared its part.
    m_text = ZrSqlVariant();
    ZrAbstractSqlFilter::clear();
}

QString ZrSqlIconFilter::buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy)
{
    QString where = wheres.buildWheres();
    ZrSqlWhereInfos search;
    ZrSqlVariantList values;
    if (m_text.getType() != ZrSqlType::Null) {
        const QString fragment = buildFragmentConditions(QStringLiteral("i.text"), m_text.asString(), values);
        if (!fragment.isEmpty())
            search.append(fragment, QStringLiteral("or"));
    }
    // An empty set means no restriction, not an empty result. The ids {4, 9} give i.id in (?,?)
    // and two values, placed after those of the text because its fragment comes first.
    if (!m_ids.isEmpty()) {
        QStringList marks;
        for (int id : qAsConst(m_ids)) {
            marks << QStringLiteral("?");
            values.append(ZrSqlVariant(id));
        }
        search.append(QStringLiteral("i.id in (%1)").arg(marks.join(QLatin1Char(','))), QStringLiteral("and"));
    }
    replaceBuildParams(values);
    if (!search.entries().isEmpty())
        where = where.isEmpty() ? search.buildWheres() : where + QStringLiteral(" and ") + search.buildWheres();

    const QString order = orderBy ? *orderBy : QStringLiteral("i.text");
    return baseSql(fields, where, &order);
}

QString ZrSqlIconFilter::buildBaseSql(const QString &fields) const
{
    return QStringLiteral("select %1 from sys_icons i").arg(fields);
}
