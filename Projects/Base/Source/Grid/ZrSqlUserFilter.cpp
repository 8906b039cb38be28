/*
 * Builds the select over users, joined with the address of their employee, from up to three search
 * values. The setters store a value and call change(); buildSql later turns the values that are
 * set into one group of alternatives, which is added to the caller's conditions. The order in
 * which the fields are visited fixes the order of the parameters.
 */
#include "ZrSqlUserFilter.h"

ZrSqlUserFilter::ZrSqlUserFilter()
    : ZrAbstractSqlFilter(nullptr)
{
    addFields(QStringLiteral("u.id"), QFlags<ZrSqlFieldState>(QFlag(0)));
    addFields(QStringLiteral("u.isactive"), QFlags<ZrSqlFieldState>(QFlag(6)));
    addFields(QStringLiteral("u.name"), QFlags<ZrSqlFieldState>(QFlag(7)));
    addFields(QStringLiteral("u.u_us"), QFlags<ZrSqlFieldState>(QFlag(7)));
    addFields(QStringLiteral("a.name1"), QFlags<ZrSqlFieldState>(QFlag(7)));
}

// The names must match the field names of the constructor, prefix included; u.id, u.isactive and
// unknown names are ignored.
void ZrSqlUserFilter::setFilterByName(const QString &name, const ZrSqlVariant &value)
{
    if (name == QLatin1String("u.u_us"))
        setSign(value);
    else if (name == QLatin1String("u.name"))
        setUserName(value);
    else if (name == QLatin1String("a.name1"))
        setEmployee(value);
}

void ZrSqlUserFilter::setFilterAll(const ZrSqlVariant &value)
{
    // Each of the three setters calls change(), so they run inside one begin and end pair.
    beginChanges();
    setSign(value);
    setUserName(value);
    setEmployee(value);
    endChanges();
}

void ZrSqlUserFilter::setSign(const ZrSqlVariant &sign)
{
    m_sign = sign;
    change();
}

void ZrSqlUserFilter::setUserName(const ZrSqlVariant &name)
{
    m_userName = name;
    change();
}

void ZrSqlUserFilter::setEmployee(const ZrSqlVariant &employee)
{
    m_employee = employee;
    change();
}

void ZrSqlUserFilter::clear()
{
    // The members are reset directly, as the setters would call change() three times.
    m_sign = ZrSqlVariant();
    m_userName = ZrSqlVariant();
    m_employee = ZrSqlVariant();
    ZrAbstractSqlFilter::clear();
}

QString ZrSqlUserFilter::buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy)
{
    QString where = wheres.buildWheres();
    ZrSqlWhereInfos search;
    ZrSqlVariantList words;
    // The values are references to the members, valid for this call and not copied.
    const struct {
        const char *field;
        const ZrSqlVariant &value;
    } parts[] = {{"u.u_us", m_sign}, {"u.name", m_userName}, {"a.name1", m_employee}};
    for (const auto &part : parts) {
        if (part.value.getType() == ZrSqlType::Null)
            continue;
        // A fresh list per field, so values reach words only together with their fragment. With no
        // sign, but name and employee set, words holds the name's values and then the employee's.
        ZrSqlVariantList values;
        const QString fragment = buildFragmentConditions(QLatin1String(part.field), part.value.asString(), values);
        if (fragment.isEmpty())
            continue;
        search.append(fragment, QStringLiteral("or"));
        words.append(values);
    }
    replaceBuildParams(words);
    if (!search.entries().isEmpty())
        where = where.isEmpty() ? search.buildWheres() : where + QStringLiteral(" and ") + search.buildWheres();

    const QString order = orderBy ? *orderBy : QStringLiteral("u.name");
    return baseSql(fields, where, &order);
}

QString ZrSqlUserFilter::buildBaseSql(const QString &fields) const
{
    // The left join keeps users without a matching address row; their a.name1 is null.
    return QStringLiteral("Select %1 from sys_users u left join add_main a on (u.id_employee = a.id)").arg(fields);
}
