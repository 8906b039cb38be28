/*
 * Turns a main id and five search values into one select over add_contact. The setters store a
 * value and report it with change(), and buildSql reads the stored values when it joins the
 * statement. Conditions and parameter values grow side by side, first the main id, then sign,
 * name, position, branch and infos; they must keep this common order, because placeholders are
 * matched by position.
 */
#include "ZrSqlContactFilter.h"

ZrSqlContactFilter::ZrSqlContactFilter(QObject *parent)
    : ZrAbstractSqlFilter(parent)
{
    const struct {
        const char *name;
        int state;
    } fields[] = {{"c.id", 0},       {"c.maincontact", 0},  {"c.name", 3},
                  {"c.sign", 3},     {"c.pos", 3},          {"c.branch", 3},
                  {"c.infos", 3},    {"c.creationdate", 2}, {"c.lastchangedate", 2}};
    beginChanges();
    // The numbers are raw ZrSqlFieldState bits; 3 sets the bits 1 and 2 together.
    for (const auto &field : fields)
        addFields(QLatin1String(field.name), QFlags<ZrSqlFieldState>(QFlag(field.state)));
    endChanges();
}

ZrSqlContactFilter::~ZrSqlContactFilter() = default;

void ZrSqlContactFilter::setMainId(int id)
{
    // An equal id causes no change(), unlike the search setters, which report every call.
    if (id == m_mainId)
        return;
    m_mainId = id;
    change();
}

void ZrSqlContactFilter::setSignFilter(const ZrSqlVariant &value)
{
    m_sign = value;
    change();
}

void ZrSqlContactFilter::setNameFilter(const ZrSqlVariant &value)
{
    m_name = value;
    change();
}

void ZrSqlContactFilter::setPositionFilter(const ZrSqlVariant &value)
{
    m_position = value;
    change();
}

void ZrSqlContactFilter::setBranchFilter(const ZrSqlVariant &value)
{
    m_branch = value;
    change();
}

void ZrSqlContactFilter::setInfosFilter(const ZrSqlVariant &value)
{
    m_infos = value;
    change();
}

void ZrSqlContactFilter::setFilterByName(const QString &field, const ZrSqlVariant &value)
{
    // Other field names, c.id among them, are ignored without a change().
    if (field == QLatin1String("c.name"))
        setNameFilter(value);
    else if (field == QLatin1String("c.sign"))
        setSignFilter(value);
    else if (field == QLatin1String("c.pos"))
        setPositionFilter(value);
    else if (field == QLatin1String("c.branch"))
        setBranchFilter(value);
    else if (field == QLatin1String("c.infos"))
        setInfosFilter(value);
}

void ZrSqlContactFilter::setFilterAll(const ZrSqlVariant &value)
{
    // Each of the five setters calls change(), so they run inside one beginChanges and endChanges
    // pair.
    beginChanges();
    setSignFilter(value);
    setNameFilter(value);
    setPositionFilter(value);
    setBranchFilter(value);
    setInfosFilter(value);
    endChanges();
}

void ZrSqlContactFilter::clear()
{
    // Direct assignment avoids a change() for each value; the base class's clear runs last, on
    // values already reset.
    m_sign = ZrSqlVariant();
    m_name = ZrSqlVariant();
    m_position = ZrSqlVariant();
    m_branch = ZrSqlVariant();
    m_infos = ZrSqlVariant();
    ZrAbstractSqlFilter::clear();
}

QString ZrSqlContactFilter::buildBaseSql(const QString &fields) const
{
    return QStringLiteral("select %1 from add_contact c").arg(fields);
}

QString ZrSqlContactFilter::buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy)
{
    QString where = wheres.buildWheres();
    ZrSqlVariantList values;
    // Id 0 filters too; only a negative id means all. Its value goes first, as c.id_main=? stands
    // ahead of the search conditions in the text.
    if (m_mainId >= 0)
        values.append(ZrSqlVariant(m_mainId));

    ZrSqlWhereInfos search;
    const struct {
        const char *column;
        const ZrSqlVariant &value;
    } columns[] = {{"c.sign", m_sign}, {"c.pos", m_position}, {"c.branch", m_branch}, {"c.infos", m_infos}};
    const auto addSearch = [&](const char *column, const ZrSqlVariant &value) {
        if (value.getType() == ZrSqlType::Null)
            return;
        ZrSqlVariantList words;
        const QString condition = buildFragmentConditions(QLatin1String(column), value.asString(), words);
        if (condition.isEmpty())
            return;
        // Words enter the parameter list only together with their condition; a value without its
        // placeholder would shift all that follow.
        search.append(condition, QStringLiteral("or"));
        values.append(words);
    };
    addSearch(columns[0].column, columns[0].value);
    addSearch("c.name", m_name);
    for (int k = 1; k < 4; ++k)
        addSearch(columns[k].column, columns[k].value);

    // Several search conditions are grouped, so that the deletion condition holds for each.
    ZrSqlWhereInfos conditions;
    if (search.entries().size() > 1)
        conditions.append(search.buildWheres(), QStringLiteral("or"));
    else
        conditions.append(search);
    conditions.append(QStringLiteral("(c.isdeleted is null or c.isdeleted = 'F')"), QStringLiteral("and"));

    if (where.isEmpty())
        where = QStringLiteral("c.name <> ''");
    else
        where += QStringLiteral("and c.name <> ''");
    if (m_mainId >= 0)
        where += QStringLiteral(" and c.id_main=? ");
    where += QStringLiteral(" and ") + conditions.buildWheres();

    replaceBuildParams(values);

    // Only a null pointer brings the default order by name; an empty string is passed on as it is.
    const QString order = orderBy ? *orderBy : QStringLiteral("c.name");
    return baseSql(fields, where, &order);
}
