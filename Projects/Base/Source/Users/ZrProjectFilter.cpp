/*
 * Turns stored search criteria into one select over pj_project with positional values. Setters
 * store a value and call change(); the SQL text is made only in buildSql, from the members that
 * are set. buildSql empties m_params first, and from then on each "?" put into the text needs its
 * value appended in the same order. Include ids, rights and exclude ids are wrapped around the
 * joined conditions at the end, followed by the order clause.
 */
#include "ZrProjectFilter.h"

#include "ZrRights.h"

namespace {

const QString s_and = QStringLiteral("and");

const QString s_addressSearch = QStringLiteral(
    "select * from pj_address a where a.id_project=p.id and (upper(a.name1) containing upper(?) or upper(a.name2) "
    "containing upper(?) or upper(a.name3) containing upper(?) or upper(a.contact_name) containing upper(?) or "
    "upper(a.sortstring) containing upper(?) or upper(a.street) containing upper(?) or upper(a.city) containing "
    "upper(?))");
// One value per "?" in s_addressSearch. A column added there must raise this count, or all later
// values shift to the wrong placeholders.
constexpr int s_addressValues = 7;

const QString s_variableSearch = QStringLiteral(
    "select * from pj_variables pv left join sys_projectvariables sv on pv.id_variable = sv.id where sv.isactive <> "
    "'F' and pv.id_project=p.id and upper(pv.content) containing upper(?)");

// Must stay below the two texts it inserts, because constants in one source file are initialised
// in the order of their definition.
const QString s_freeSearch = QStringLiteral(
    "( (  upper(p.number) containing upper(?) or   upper(p.label) containing upper(?) or   upper(p.projectpath) "
    "containing upper(?) or   upper(p.projectName) containing upper(?)  ) or  exists(%1) or  exists(%2) )")
                                 .arg(s_addressSearch, s_variableSearch);
// 4 project columns + 7 address values + 1 variable value = 12.
constexpr int s_freeSearchValues = 12;

// Skipping empty parts means that a text of blanks alone yields no word and so no condition.
QStringList words(const QString &text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

ZrProjectFilter::ZrProjectFilter(QObject *parent) : ZrAbstractSqlFilter(parent) {}

ZrProjectFilter::~ZrProjectFilter() = default;

void ZrProjectFilter::setFilterByName(const QString &, const ZrSqlVariant &) {}

void ZrProjectFilter::setFilterAll(const ZrSqlVariant &) {}

// Unlike the address, editor, include and exclude setters, 0 does not clear here: {0} is a
// non-empty set and limits the list to id 0. An empty set passed to setIds lifts the limit.
void ZrProjectFilter::setId(int id)
{
    m_ids = {id};
    change();
}

void ZrProjectFilter::setIds(const QSet<int> &ids)
{
    m_ids = ids;
    change();
}

void ZrProjectFilter::setDeletionStates(ZrPrjDeletionStates states)
{
    m_deletionStates = states;
    change();
}

void ZrProjectFilter::setFreeSearch(const QString &text)
{
    m_freeSearch = text;
    change();
}

void ZrProjectFilter::setNumber(const QString &number, bool exact)
{
    m_number = number;
    m_numberExact = exact;
    change();
}

void ZrProjectFilter::setDocumentNumber(const QString &number, bool exact)
{
    m_documentNumber = number;
    m_documentNumberExact = exact;
    change();
}

void ZrProjectFilter::setLabel(const QString &label)
{
    m_label = label;
    change();
}

// Even an empty state gives a list with one element and therefore a status condition; use
// setStates with an empty list to lift it.
void ZrProjectFilter::setState(const QString &state)
{
    m_states = QStringList {state};
    change();
}

void ZrProjectFilter::setStates(const QStringList &states)
{
    m_states = states;
    change();
}

void ZrProjectFilter::setAddress(const QString &text)
{
    m_address = text;
    change();
}

void ZrProjectFilter::setAddressId(int id)
{
    m_addressIds = id ? QSet<int> {id} : QSet<int>();
    change();
}

void ZrProjectFilter::setAddressIds(const QSet<int> &ids)
{
    m_addressIds = ids;
    change();
}

void ZrProjectFilter::setEditor(int id)
{
    m_editors = id ? QSet<int> {id} : QSet<int>();
    change();
}

void ZrProjectFilter::setEditors(const QSet<int> &ids)
{
    m_editors = ids;
    change();
}

void ZrProjectFilter::setDateFrom(const QDateTime &from)
{
    m_dateFrom = from;
    change();
}

void ZrProjectFilter::setIncludeId(int id)
{
    m_includeIds = id ? QSet<int> {id} : QSet<int>();
    change();
}

void ZrProjectFilter::setIncludeIds(const QSet<int> &ids)
{
    m_includeIds = ids;
    change();
}

void ZrProjectFilter::setExcludeId(int id)
{
    m_excludeIds = id ? QSet<int> {id} : QSet<int>();
    change();
}

void ZrProjectFilter::setExcludeIds(const QSet<int> &ids)
{
    m_excludeIds = ids;
    change();
}

// The alias goes into the statement as text, not as a value, so it must be a valid SQL identifier.
// An unchanged alias returns early and causes no change().
void ZrProjectFilter::joinEditor(const QString &alias)
{
    if (m_editorAlias == alias)
        return;
    m_editorAlias = alias;
    change();
}

void ZrProjectFilter::unjoinEditor()
{
    if (m_editorAlias.isEmpty())
        return;
    m_editorAlias.clear();
    change();
}

// Resets the members directly instead of through the setters, so change() runs once for the whole
// reset.
void ZrProjectFilter::clear()
{
    m_ids.clear();
    m_deletionStates = {};
    m_freeSearch.clear();
    m_number.clear();
    m_documentNumber.clear();
    m_label.clear();
    m_states.clear();
    m_address.clear();
    m_addressIds.clear();
    m_editors.clear();
    m_dateFrom = QDateTime();
    change();
}

QString ZrProjectFilter::buildBaseSql(const QString &fields) const
{
    // A base statement that was set wins as it stands: the requested fields and the editor join
    // are then not applied.
    if (!baseSql().isEmpty())
        return baseSql();
    QString sql = QStringLiteral("select %1 from pj_project %2").arg(fields, alias());
    if (!m_editorAlias.isEmpty())
        sql += QStringLiteral(" left join sys_users %1 on (%2.editor = %1.id)").arg(m_editorAlias, alias());
    return sql;
}

// Marks and values come from the same loop, so they match even though a QSet has no defined order.
// {3, 7} for column editor gives "p.editor in (?,?)" and two values. The values enter m_params at
// once, so call this only while a statement is being built and at the place where its condition
// belongs; buildSql discards earlier ones.
template <typename Container>
void ZrProjectFilter::appendInCondition(const Container &values, ZrSqlWhereInfos &whereInfos, const QString &column,
                                        const QString &tableAlias)
{
    QStringList marks;
    for (const auto &value : values) {
        marks << QStringLiteral("?");
        m_params.append(ZrSqlVariant(value));
    }
    whereInfos.append(QStringLiteral("%1.%2 in (%3)").arg(tableAlias, column, marks.join(QLatin1Char(','))), s_and);
}

// The template body is visible only in this source file, so another container type needs its own
// instantiation here or its callers will not link.
template void ZrProjectFilter::appendInCondition(const QSet<int> &, ZrSqlWhereInfos &, const QString &,
                                                 const QString &);
template void ZrProjectFilter::appendInCondition(const QStringList &, ZrSqlWhereInfos &, const QString &,
                                                 const QString &);

QString ZrProjectFilter::placeholders(const QSet<int> &ids, const QString &separator)
{
    QStringList marks;
    for (int id : ids) {
        marks << QStringLiteral("?");
        m_params.append(ZrSqlVariant(id));
    }
    return QLatin1Char('(') + marks.join(separator) + QLatin1Char(')');
}

QString ZrProjectFilter::buildSql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy)
{
    m_params.clear();
    ZrSqlWhereInfos conditions;
    // Always present, so the text after "where" is never empty. SQL yields unknown for a null
    // number, so such projects fail this condition too.
    conditions.append(QStringLiteral("p.number not like '-1'"), s_and);

    if (!m_ids.isEmpty())
        appendInCondition(m_ids, conditions, QStringLiteral("id"), alias());

    QStringList states;
    // With no flag set this branch still applies, which keeps the brackets below from being empty.
    // PrjNotDeleted with PrjArchived gives "((p.isdeleted is null or p.isdeleted='F') or
    // p.isdeleted = 'A')"; the outer brackets keep the "or" from splitting the surrounding "and"
    // chain.
    if (m_deletionStates.testFlag(PrjNotDeleted) || !m_deletionStates)
        states << QStringLiteral("(p.isdeleted is null or p.isdeleted='F')");
    if (m_deletionStates.testFlag(PrjDeleted))
        states << QStringLiteral("(p.isdeleted = 'D' or p.isdeleted = 'd')");
    if (m_deletionStates.testFlag(PrjArchived))
        states << QStringLiteral("p.isdeleted = 'A'");
    conditions.append(QLatin1Char('(') + states.join(QStringLiteral(" or ")) + QLatin1Char(')'), s_and);

    QString search = m_freeSearch.toUpper();
    if (searchMode() == SearchLike)
        search.replace(QLatin1Char('*'), QLatin1Char('%')).replace(QLatin1Char('?'), QLatin1Char('_'));
    // Every word must be found, but each may match in a different field. In SearchLike mode "ab*
    // c" becomes "AB% C", which gives two conditions and 24 values.
    for (const QString &word : words(search)) {
        conditions.append(s_freeSearch, s_and);
        for (int i = 0; i < s_freeSearchValues; ++i)
            m_params.append(ZrSqlVariant(word));
    }

    // The rights hold for the included projects too, so they stay outside the other conditions
    // whenever include ids are set.
    const QList<int> &groups = ZrRights::GetUserGroupsFromSession();
    QString rights = QStringLiteral("id_right is null");
    // Without groups only projects with no right set remain, and an invalid "in ()" is avoided.
    // Groups 3 and 7 give "(id_right is null or id_right in (3,7))". The numbers are written into
    // the text, so this condition can move behind the include ids without disturbing the order of
    // the values.
    if (!groups.isEmpty()) {
        QStringList ids;
        for (int group : groups)
            ids << QString::number(group);
        rights = QStringLiteral("(%1 or id_right in (%2))").arg(rights, ids.join(QLatin1Char(',')));
    }
    if (m_includeIds.isEmpty())
        conditions.append(rights, s_and);

    if (!m_number.isEmpty()) {
        conditions.append(m_numberExact ? QStringLiteral("p.number=?") : QStringLiteral("p.number containing ?"), s_and);
        m_params.append(ZrSqlVariant(m_number.trimmed()));
    }
    if (!m_documentNumber.isEmpty()) {
        conditions.append(QStringLiteral("exists(select * from pj_document d where d.id_project=p.id and upper(d.number) "
                                         "%1 upper(?))")
                              .arg(m_documentNumberExact ? QStringLiteral("=") : QStringLiteral(" containing ")),
                          s_and);
        m_params.append(ZrSqlVariant(m_documentNumber.trimmed()));
    }
    if (!m_label.isEmpty()) {
        conditions.append(QStringLiteral("upper(p.label) containing (?)"), s_and);
        m_params.append(ZrSqlVariant(m_label));
    }
    if (!m_states.isEmpty())
        appendInCondition(m_states, conditions, QStringLiteral("status"), alias());
    // Each word gets its own exists, so two words may be found in two different addresses of the
    // same project.
    for (const QString &word : words(m_address)) {
        conditions.append(QStringLiteral("exists(%1)").arg(s_addressSearch), s_and);
        for (int i = 0; i < s_addressValues; ++i)
            m_params.append(ZrSqlVariant(word));
    }
    if (!m_addressIds.isEmpty())
        conditions.append(QStringLiteral("exists (select a.* from pj_address a where a.id_project=p.id and a.id_address in %1)")
                              .arg(placeholders(m_addressIds, QStringLiteral(", "))),
                          s_and);
    if (!m_editors.isEmpty())
        appendInCondition(m_editors, conditions, QStringLiteral("editor"), alias());
    if (m_dateFrom.isValid()) {
        conditions.append(QStringLiteral("p.projectdate >= ?"), s_and);
        m_params.append(ZrSqlVariant(m_dateFrom));
    }
    // The caller's conditions and their values are added together, after all own conditions and
    // before the include and exclude ids.
    conditions.append(wheres);
    m_params.append(wheres.parameters());

    QString statement = ZrAbstractSqlFilter::baseSql(fields, QString(), nullptr);
    // Finds the first lower-case "order by" only. The base statement must name the project table p
    // and have no where clause of its own, since one is added below. "select * from pj_project p
    // order by p.number" is split so that the conditions land between "p" and "order by".
    const int orderAt = statement.indexOf(QStringLiteral("order by"));
    QString baseOrder;
    if (orderAt >= 0) {
        baseOrder = statement.mid(orderAt);
        statement.truncate(orderAt);
        while (statement.endsWith(QLatin1Char(' ')))
            statement.chop(1);
    }

    QString where = conditions.buildWheres();
    // Included ids pass by all conditions above, the deletion states and the caller's conditions
    // among them, but not the rights. The brackets matter because "and" binds tighter than "or".
    // Including 5 gives "((conditions) or p.id in (?)) and rights".
    if (!m_includeIds.isEmpty()) {
        where = QStringLiteral("(%1) or p.id in %2").arg(where, placeholders(m_includeIds, QStringLiteral(", ")));
        where = QStringLiteral("(%1) and %2").arg(where, rights);
    }
    // Applied last and around everything, so an id that is both included and excluded is not
    // listed. Its values are likewise the last ones appended.
    if (!m_excludeIds.isEmpty())
        where = QStringLiteral("(%1) and p.id not in %2").arg(where, placeholders(m_excludeIds, QStringLiteral(", ")));
    statement += QStringLiteral(" where ") + where;

    // The caller passes the order without the words "order by"; the clause cut from the base
    // statement still contains them.
    if (orderBy && !orderBy->isEmpty())
        statement += QStringLiteral(" order by ") + *orderBy;
    else if (!baseOrder.isEmpty())
        statement += QLatin1Char(' ') + baseOrder;
    else
        statement += QStringLiteral(" order by p.projectdate");
    return modifySearch(statement);
}
