/*
 * Builds the select over sys_usergroups from fixed restrictions, the caller's conditions and an
 * optional name search. The setters just store values; buildSql reads them and hands the search
 * words over as parameters before it puts the text together.
 */
#include "ZrSqlGroupFilter.h"

ZrSqlGroupFilter::ZrSqlGroupFilter(bool withUserGroups, bool showDisabledGroups)
    : ZrAbstractSqlFilter(nullptr)
    , m_withUserGroups(withUserGroups)
    , m_showDisabledGroups(showDisabledGroups)
{
    addFields(QStringLiteral("id"), QFlags<ZrSqlFieldState>(QFlag(0)));
    addFields(QStringLiteral("name"), QFlags<ZrSqlFieldState>(QFlag(7)));
}

// Names other than "name" are ignored without notice.
void ZrSqlGroupFilter::setFilterByName(const QString &name, const ZrSqlVariant &value)
{
    if (name == QLatin1String("name"))
        setGroupName(value);
}

void ZrSqlGroupFilter::setFilterAll(const ZrSqlVariant &value)
{
    beginChanges();
    setGroupName(value);
    endChanges();
}

// Resets the name alone; the excluded id and the switch for disabled groups keep their values.
void ZrSqlGroupFilter::clear()
{
    m_groupName = ZrSqlVariant();
    ZrAbstractSqlFilter::clear();
}

QString ZrSqlGroupFilter::buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy)
{
    // The stored conditions came in with wheres: this build is their only one.
    dropCustomConditions();

    ZrSqlWhereInfos fixed(wheres);
    // The parentheses keep the or from taking in the conditions joined after it. With both
    // switches off and an excluded id of 5, the added conditions are issystem = 'f', isactive =
    // 'T' and id != 5.
    fixed.append(m_withUserGroups ? QStringLiteral("(issystem = 'f' or id_user > 0)") : QStringLiteral("issystem = 'f'"),
                 QStringLiteral("and"));
    if (!m_showDisabledGroups)
        fixed.append(QStringLiteral("isactive = 'T'"), QStringLiteral("and"));
    if (m_excludeId > 0)
        fixed.append(QStringLiteral("id != %1").arg(m_excludeId), QStringLiteral("and"));
    QString where = fixed.buildWheres();

    ZrSqlWhereInfos search;
    ZrSqlVariantList values;
    if (m_groupName.getType() != ZrSqlType::Null) {
        const QString fragment = buildFragmentConditions(QStringLiteral("name"), m_groupName.asString(), values);
        if (!fragment.isEmpty())
            search.append(fragment, QStringLiteral("or"));
    }
    // Runs without a search too, so that values of an earlier build are not paired with this text.
    replaceBuildParams(values);
    if (!search.entries().isEmpty())
        where = where.isEmpty() ? search.buildWheres() : where + QStringLiteral(" and ") + search.buildWheres();

    const QString order = orderBy ? *orderBy : QStringLiteral("name");
    return baseSql(fields, where, &order);
}

QString ZrSqlGroupFilter::buildBaseSql(const QString &fields) const
{
    return QStringLiteral("select %1 from sys_usergroups").arg(fields);
}
