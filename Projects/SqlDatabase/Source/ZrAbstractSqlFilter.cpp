/*
 * Holds the state from which subclasses build a select: fields, custom conditions, order text and
 * search mode. The sql overloads narrow down to the one taking ZrSqlWhereInfos, which puts the
 * stored conditions before the caller's and hands both to buildSql. During that call a subclass
 * may use replaceBuildParams and dropCustomConditions, which rely on the snapshot of values taken
 * just before. Changes to the field list go through change, which signals at once or leaves it to
 * the end of a batch.
 */
#include "ZrAbstractSqlFilter.h"

#include <QStringList>

ZrAbstractSqlFilter::ZrAbstractSqlFilter(QObject *parent) : QObject(parent) {}

QString ZrAbstractSqlFilter::baseSql(const ZrSqlWhereInfos &wheres, const QString *orderBy)
{
    return baseSql(fieldsToSeparated(QStringLiteral(", ")), wheres.buildWheres(), orderBy);
}

void ZrAbstractSqlFilter::setFilterByName(const QString &, const ZrSqlVariant &) {}

void ZrAbstractSqlFilter::setFilterAll(const ZrSqlVariant &) {}

void ZrAbstractSqlFilter::addField(const ZrSqlFieldInfo &field)
{
    m_fields.append(field);
    change();
}

void ZrAbstractSqlFilter::insertField(int position, const ZrSqlFieldInfo &field)
{
    m_fields.insert(position, field);
    change();
}

// Removes the first field of that name only; a duplicate further on stays. Without a match there
// is no signal.
bool ZrAbstractSqlFilter::removeField(const QString &name)
{
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].name == name) {
            m_fields.removeAt(i);
            change();
            return true;
        }
    }
    return false;
}

void ZrAbstractSqlFilter::clearFields()
{
    m_fields.clear();
    change();
}

void ZrAbstractSqlFilter::addFields(const QString &names, QFlags<ZrSqlFieldState> state)
{
    const QStringList parts = names.split(QLatin1Char(','), Qt::SkipEmptyParts);
    // For "ID,NAME,,CITY" this makes three addField calls but one signal; a text without names
    // makes none.
    beginChanges();
    for (const QString &part : parts)
        addField(ZrSqlFieldInfo(part.trimmed(), state));
    endChanges();
}

const QList<ZrSqlFieldInfo> &ZrAbstractSqlFilter::fields() const
{
    return m_fields;
}

void ZrAbstractSqlFilter::addCustomCondition(const QString &condition, const ZrSqlVariant &value,
                                             const QString &logicalOperator)
{
    m_customConditions.append(condition, logicalOperator);
    m_customConditions.appendParam(value);
    // The value is kept twice on purpose. replaceBuildParams rewrites the parameters of
    // m_customConditions with each build's own values, so m_customValues is the record of what
    // belongs to the conditions alone.
    m_customValues.append(value);
    m_cachedSql.clear();
}

void ZrAbstractSqlFilter::addCustomCondition(const QString &condition, const ZrSqlVariantList &values,
                                             const QString &logicalOperator)
{
    m_customConditions.append(condition, logicalOperator);
    m_customConditions.appendParam(values);
    m_customValues.append(values);
    m_cachedSql.clear();
}

const ZrSqlVariantList &ZrAbstractSqlFilter::wheresParameters() const
{
    return m_customConditions.parameters();
}

const ZrSqlVariantList &ZrAbstractSqlFilter::params() const
{
    return m_params;
}

int ZrAbstractSqlFilter::paramCount() const
{
    return static_cast<int>(m_params.count());
}

ZrSqlVariant ZrAbstractSqlFilter::param(int i)
{
    // The range is tested while i is still signed; cast first, -1 would turn into a huge index.
    if (i < 0 || i >= paramCount())
        return ZrSqlVariant();
    return m_params.at(static_cast<unsigned int>(i));
}

void ZrAbstractSqlFilter::setOrderBy(const QString &orderBy)
{
    m_orderBy = orderBy;
    m_cachedSql.clear();
}

const QString &ZrAbstractSqlFilter::orderBy() const
{
    return m_orderBy;
}

void ZrAbstractSqlFilter::setBaseSql(const QString &sql)
{
    m_baseSql = sql;
    m_cachedSql.clear();
}

const QString &ZrAbstractSqlFilter::baseSql() const
{
    return m_baseSql;
}

void ZrAbstractSqlFilter::setSearchMode(const ZrSqlSearchMode &mode)
{
    m_searchMode = mode;
    emit changed();
}

const ZrSqlSearchMode &ZrAbstractSqlFilter::searchMode() const
{
    return m_searchMode;
}

// The argument stays as it is and the changed copy is returned. Only the lower-case word with a
// blank on both sides is found, the form buildFragmentConditions writes.
QString ZrAbstractSqlFilter::modifySearch(QString &sql)
{
    QString result = sql;
    if (m_searchMode == SearchStartingWith)
        result.replace(QStringLiteral(" containing "), QStringLiteral(" starting with "));
    else if (m_searchMode == SearchLike)
        result.replace(QStringLiteral(" containing "), QStringLiteral(" like "));
    return result;
}

void ZrAbstractSqlFilter::change()
{
    m_changed = true;
    m_changePending = true;
    if (m_batchDepth == 0)
        emit changed();
}

void ZrAbstractSqlFilter::beginChanges()
{
    // Forgets a change signalled before the batch, so that an empty batch stays silent. Inner
    // levels must not do this, or they would lose what the outer one has collected.
    if (m_batchDepth == 0)
        m_changePending = false;
    ++m_batchDepth;
}

void ZrAbstractSqlFilter::endChanges()
{
    if (m_batchDepth == 0)
        return;
    if (--m_batchDepth == 0 && m_changePending) {
        m_changePending = false;
        emit changed();
    }
}

void ZrAbstractSqlFilter::hideChanges()
{
    if (m_batchDepth == 0)
        return;
    // Only the outermost level discards the mark. With depth 2 and one change, hideChanges goes to
    // 1 and a following endChanges still emits.
    if (--m_batchDepth == 0)
        m_changePending = false;
}

bool ZrAbstractSqlFilter::isChanged() const
{
    return m_changed;
}

void ZrAbstractSqlFilter::clear()
{
    m_customConditions.clearParams();
    m_customValues.clear();
    m_builtCustomValues.clear();
    change();
}

void ZrAbstractSqlFilter::replaceBuildParams(const ZrSqlVariantList &values)
{
    // Clearing first keeps repeated builds from piling up values: with a stored 7, a build for
    // "ab" leaves 7, "ab" and the next for "cd" leaves 7, "cd".
    m_customConditions.clearParams();
    m_customConditions.appendParam(m_builtCustomValues);
    m_customConditions.appendParam(values);
}

void ZrAbstractSqlFilter::dropCustomConditions()
{
    // Copied before the object is replaced, because wheresParameters must still return the values
    // of the running build.
    const ZrSqlVariantList parameters = m_customConditions.parameters();
    m_customConditions = ZrSqlWhereInfos();
    m_customConditions.appendParam(parameters);
    m_customValues.clear();
}

QString ZrAbstractSqlFilter::sql()
{
    if (m_changed || m_cachedSql.isEmpty())
        m_cachedSql = sql(fieldsToSeparated(QStringLiteral(", ")), QString(), nullptr);
    return m_cachedSql;
}

QString ZrAbstractSqlFilter::sql(const QString &fields, const QString &where, const QString *orderBy)
{
    m_params.clear();
    ZrSqlWhereInfos wheres;
    if (!where.isEmpty())
        wheres.append(where, QString());
    return sql(fields, wheres, orderBy);
}

QString ZrAbstractSqlFilter::sql(const QString &fields, const ZrSqlWhereInfos &wheres, const QString *orderBy)
{
    m_params.clear();
    const QString fieldList = fields.isEmpty() ? fieldsToSeparated(QStringLiteral(", ")) : fields;
    // The values of the conditions this build writes, whatever the build does with the stored ones.
    m_builtCustomValues = m_customValues;
    // A separate copy, so a buildSql that calls dropCustomConditions does not lose the conditions
    // it is still writing.
    ZrSqlWhereInfos all;
    all.append(m_customConditions);
    all.append(wheres);
    return buildSql(fieldList, all, orderBy);
}

QString ZrAbstractSqlFilter::baseSql(const QString &fields, const QString &where, const QString *orderBy) const
{
    const QString fieldList = fields.isEmpty() ? fieldsToSeparated(QStringLiteral(", ")) : fields;
    QString text = buildBaseSql(fieldList);
    if (!where.isEmpty())
        text += QStringLiteral(" where ") + where;
    // A null pointer means the stored order, while a pointer to an empty text leaves the order
    // clause out even when one is stored.
    const QString &order = orderBy ? *orderBy : m_orderBy;
    if (!order.isEmpty())
        text += QStringLiteral(" order by ") + order;
    return text;
}

QString ZrAbstractSqlFilter::buildFragmentConditions(const QString &field, const QString &text,
                                                     ZrSqlVariantList &params) const
{
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return QString();
    QStringList conditions;
    for (const QString &word : words) {
        conditions << QStringLiteral("Upper(%1) containing Upper(?)").arg(field);
        // One value per placeholder, in the same order. For field NAME and text "ann lee" the
        // result holds two conditions joined by "or", and params gains ann, then lee.
        params.append(ZrSqlVariant(word));
    }
    return QLatin1Char('(') + conditions.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

QString ZrAbstractSqlFilter::fieldsToSeparated(const QString &separator) const
{
    QStringList names;
    for (const ZrSqlFieldInfo &field : m_fields)
        names << field.name;
    return names.join(separator);
}
