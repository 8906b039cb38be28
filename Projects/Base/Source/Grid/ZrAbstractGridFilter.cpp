/*
 * Collects filter values under integer indexes and turns them into SQL text with "?" placeholders.
 * Setting or clearing a value goes through change(), which emits changed() at once or, inside a
 * batch, leaves it to the outermost endChanges(). The statement builders compute their text afresh
 * on each call from the values, joins, fields and ordering; subclasses supply the condition for
 * each value and the id statement's template. getWhereSql() is the central step: it also replaces
 * the parameter list and resets the changed flag, so params() belongs to the WHERE text built
 * last.
 */
#include "ZrAbstractGridFilter.h"

#include "ZrLogger.h"

#include <QRegularExpression>

#include <algorithm>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrAbstractGridFilter::ChangesLocker::ChangesLocker(ZrAbstractGridFilter &filter)
    : m_filter(&filter)
{
    m_filter->beginChanges();
}

// The moved-from locker is left with no filter, so the batch is closed once, by the new owner.
ZrAbstractGridFilter::ChangesLocker::ChangesLocker(ChangesLocker &&other) noexcept
    : m_filter(other.m_filter)
{
    other.m_filter = nullptr;
}

ZrAbstractGridFilter::ChangesLocker::~ChangesLocker()
{
    if (m_filter)
        m_filter->endChanges();
}

ZrAbstractGridFilter::ZrAbstractGridFilter(QObject *parent)
    : QObject(parent)
{
}

ZrAbstractGridFilter::~ZrAbstractGridFilter() = default;

void ZrAbstractGridFilter::setValue(int index, const QVariant &value)
{
    // An existing value is replaced, and the change is reported even when the new value equals the
    // old one.
    m_values.insert(index, value);
    change();
}

QVariant ZrAbstractGridFilter::value(int index) const
{
    // A missing index gives an invalid QVariant; containsValue() tells that apart from a stored
    // invalid value.
    return m_values.value(index);
}

bool ZrAbstractGridFilter::containsValue(int index) const
{
    return m_values.contains(index);
}

void ZrAbstractGridFilter::clearValue(int index)
{
    if (m_values.remove(index) > 0)
        change();
}

void ZrAbstractGridFilter::clear()
{
    // Drops the values alone; joins, fields, custom condition and ordering stay. Unlike
    // clearValue(), it reports a change even when there was nothing to remove.
    m_values.clear();
    change();
}

void ZrAbstractGridFilter::reset()
{
    clear();
}

void ZrAbstractGridFilter::printKeys() const
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrAbstractGridFilter::printKeys", QStringLiteral("Printing setting keys: "));
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrAbstractGridFilter::printKeys", QStringLiteral("Key: %1"), it.key());
}

void ZrAbstractGridFilter::change()
{
    // Two flags with different lifetimes: m_changed lasts until the next WHERE text is built,
    // m_pending until the batch ends.
    m_changed = true;
    m_pending = true;
    if (m_changeDepth == 0)
        emit changed();
}

void ZrAbstractGridFilter::beginChanges()
{
    // Only the outermost batch starts afresh; a nested one keeps what the outer one collected.
    if (m_changeDepth == 0)
        m_pending = false;
    ++m_changeDepth;
}

void ZrAbstractGridFilter::endChanges()
{
    if (m_changeDepth == 0) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrAbstractGridFilter::endChanges",
               QStringLiteral("End of changes without a begin, ignored"));
        return;
    }
    // With depth 2 the inner end leaves depth 1 and stays silent; the outer end reaches 0 and
    // emits once for both levels, provided something changed.
    --m_changeDepth;
    if (m_changeDepth > 0)
        return;
    const bool emitNow = m_pending;
    // Reset before the signal, so a slot that opens its own batch or changes values starts from a
    // settled state.
    m_pending = false;
    if (emitNow)
        emit changed();
}

// Ends one batch level like endChanges() but without the signal. What an enclosing batch had
// collected up to here is dropped as well, while isChanged() keeps its value.
void ZrAbstractGridFilter::hideChanges()
{
    if (m_changeDepth == 0) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrAbstractGridFilter::hideChanges",
               QStringLiteral("Hidden end of changes without a begin, ignored"));
        return;
    }
    --m_changeDepth;
    m_pending = false;
}

ZrAbstractGridFilter::ChangesLocker ZrAbstractGridFilter::getChangesLocker()
{
    return ChangesLocker(*this);
}

void ZrAbstractGridFilter::addField(const QString &field)
{
    m_fields.append(field);
}

void ZrAbstractGridFilter::setFields(const QStringList &fields)
{
    m_fields = fields;
}

void ZrAbstractGridFilter::setCustomWhere(const QString &where)
{
    m_customWhere = where;
}

void ZrAbstractGridFilter::setOrderBy(const QString &field, QList<int> joins)
{
    m_orderByField = field;
    // These join numbers make isJoinRequired() keep the joins that the ordering column needs, even
    // when no value uses them.
    m_orderByJoins = std::move(joins);
}

void ZrAbstractGridFilter::setJoin(int join, const JoinProducer &sql, const QString &alias, bool always,
                                   bool leftJoin)
{
    // An empty producer is ignored, and a join set earlier under this number stays as it was.
    if (!sql)
        return;
    Join &entry = m_joins[join];
    entry.sql = sql;
    entry.alias = alias;
    entry.always = always;
    entry.leftJoin = leftJoin;
}

void ZrAbstractGridFilter::setJoin(int join, const QString &sql, const QString &alias, bool always, bool leftJoin)
{
    // The text is captured by value, and the explicit JoinProducer selects the other overload
    // instead of calling this one again.
    setJoin(join, JoinProducer([sql](const ZrAbstractGridFilter &) { return sql; }), alias, always, leftJoin);
}

QString ZrAbstractGridFilter::getJoin(int join) const
{
    const auto it = m_joins.constFind(join);
    if (it == m_joins.cend() || !it->sql)
        return QString();
    // The producer runs on each call, so its text can follow the filter's current values.
    return it->sql(*this);
}

QString ZrAbstractGridFilter::getJoinAlias(int join) const
{
    const auto it = m_joins.constFind(join);
    return it == m_joins.cend() ? QString() : it->alias;
}

// Falls back to the table's own alias when no join is given, the join is unknown or it has no
// alias. With table alias "c", the field "name" becomes "c.name".
QString ZrAbstractGridFilter::bindAlias(QStringView field, int join) const
{
    QString alias;
    if (join >= 0)
        alias = getJoinAlias(join);
    if (alias.isEmpty())
        alias = tableAlias();
    return alias + QLatin1Char('.') + field.toString();
}

bool ZrAbstractGridFilter::isJoinRequired(int join)
{
    // The ordering is checked first, then each set value is asked through the two-argument
    // overload. Without values or ordering joins the answer is false.
    if (m_orderByJoins.contains(join))
        return true;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        if (isJoinRequired(it.key(), join))
            return true;
    }
    return false;
}

bool ZrAbstractGridFilter::isJoinRequired(int, int)
{
    // The cautious default: as soon as one value is set, all joins are kept. Subclasses can
    // override this to leave out joins that a value does not use.
    return true;
}

// Joins all conditions with "and", gathering those with a non-zero orGroup into one "or" bracket
// behind the others. Values giving a, b (or), c, d (or) become "a and c and (b or d)".
QString ZrAbstractGridFilter::getWhereSql(const QStringList &conditions)
{
    m_params.clear();
    QStringList andList;
    ZrSqlVariantList andParams;
    QStringList orList;
    ZrSqlVariantList orParams;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        // A fresh list for each condition, so its parameters can be filed with the "and" or the
        // "or" part; those of a blank condition are dropped.
        ZrSqlVariantList p;
        int orGroup = 0;
        const QString condition = buildCondition(it.key(), it.value(), p, orGroup);
        if (condition.trimmed().isEmpty())
            continue;
        if (orGroup != 0) {
            orList << condition;
            orParams.append(p);
        } else {
            andList << condition;
            andParams.append(p);
        }
    }
    if (!orList.isEmpty()) {
        andList << QStringLiteral("(%1)").arg(orList.join(QStringLiteral(" or ")));
        // Appended after the "and" parameters because the "or" bracket also comes after them in
        // the text; placeholders are matched by position.
        andParams.append(orParams);
    }
    // The caller's conditions add text but no parameters. The brackets keep an "or" inside one
    // from splitting the whole clause.
    for (const QString &condition : conditions) {
        if (!condition.trimmed().isEmpty())
            andList << QStringLiteral("(%1)").arg(condition);
    }
    m_where = andList.join(QStringLiteral(" and "));
    m_changed = false;
    m_params = andParams;
    return m_where;
}

QString ZrAbstractGridFilter::getJoinSql(bool all)
{
    QStringList parts;
    for (auto it = m_joins.cbegin(); it != m_joins.cend(); ++it) {
        if (!all && !it->always && !isJoinRequired(it.key()))
            continue;
        if (!it->sql)
            continue;
        const QString text = it->sql(*this);
        if (text.isEmpty())
            continue;
        // Only the full join list marks left joins; in id and count statements the same join is
        // written without the word "left".
        if (all && it->leftJoin)
            parts << QStringLiteral(" left ");
        parts << text;
    }
    return parts.join(QLatin1Char(' '));
}

QString ZrAbstractGridFilter::getIdSql(const QStringList &conditions)
{
    // Conditions passed in replace the custom condition rather than adding to it. A blank custom
    // condition is skipped by getWhereSql().
    const QStringList list = conditions.isEmpty() ? QStringList {m_customWhere} : conditions;
    const QString join = getJoinSql(false);
    const QString sqlTemplate = idSqlTemplate(false, !join.isEmpty());
    const QString where = getWhereSql(list);
    // The template needs two place markers even without joins: the lower-numbered takes the joins,
    // the next the WHERE text.
    QString sql = sqlTemplate.arg(join).arg(where);
    if (!m_orderByField.isEmpty())
        sql += QStringLiteral(" order by %1").arg(m_orderByField);
    return sql;
}

QString ZrAbstractGridFilter::getChildCountSql(const QStringList &conditions)
{
    const QString join = getJoinSql(false);
    const QString sqlTemplate = idSqlTemplate(true, !join.isEmpty());
    return sqlTemplate.arg(join).arg(getWhereSql(conditions));
}

QString ZrAbstractGridFilter::getDataSql()
{
    // Blank fields alone would give an empty or comma-only select list.
    const bool allBlank =
        std::all_of(m_fields.cbegin(), m_fields.cend(), [](const QString &field) { return field.trimmed().isEmpty(); });
    const QString fields = allBlank ? QStringLiteral("*") : m_fields.join(QStringLiteral(", "));
    // The one "?" is the row id, which the caller binds itself; it is not part of params(). All
    // joins are included, since any field may refer to them.
    return QStringLiteral("select %1 from %2 %3 %4 where %3.id=?")
        .arg(fields, tableName(), tableAlias(), getJoinSql(true));
}

bool ZrAbstractGridFilter::hasSameConditions(ZrAbstractGridFilter *other)
{
    // Differing value counts are settled here without building any text. Past this point both
    // filters rebuild their WHERE text, which replaces params() and resets isChanged() on each.
    if (!other || m_values.size() != other->m_values.size())
        return false;
    const QString mine = getWhereSql(QStringList());
    return mine == other->getWhereSql(QStringList());
}

// Both limits are inclusive and a null one is left open; with neither, the empty result makes
// getWhereSql() skip the condition. Parameters are appended in the order of their placeholders,
// from before to.
QString ZrAbstractGridFilter::addBetween(ZrSqlVariantList &params, const ZrSqlVariant &from, const ZrSqlVariant &to,
                                         const QString &field, const QString &alias) const
{
    const QString a = alias.isEmpty() ? tableAlias() : alias;
    const bool hasFrom = !from.isNull();
    const bool hasTo = !to.isNull();
    if (hasFrom && hasTo) {
        params.append(from);
        params.append(to);
        return QStringLiteral("(%1.%2 >= ? and %1.%2 <= ?)").arg(a, field);
    }
    if (hasFrom) {
        params.append(from);
        return QStringLiteral("%1.%2 >= ?").arg(a, field);
    }
    if (hasTo) {
        params.append(to);
        return QStringLiteral("%1.%2 <= ?").arg(a, field);
    }
    return QString();
}

QString ZrAbstractGridFilter::addBetween(ZrSqlVariantList &params, const QDateTime &from, const QDateTime &to,
                                         const QString &field, const QString &alias) const
{
    return addBetween(params, from.isNull() ? ZrSqlVariant() : ZrSqlVariant(from),
                      to.isNull() ? ZrSqlVariant() : ZrSqlVariant(to), field, alias);
}

QString ZrAbstractGridFilter::addBetween(ZrSqlVariantList &params, int from, int to, const QString &field,
                                         const QString &alias) const
{
    // -1 stands for an open limit, so from 5 and to -1 gives "a.field >= ?" with the single
    // parameter 5; 0 is a real limit.
    return addBetween(params, from == -1 ? ZrSqlVariant() : ZrSqlVariant(from),
                      to == -1 ? ZrSqlVariant() : ZrSqlVariant(to), field, alias);
}

QString ZrAbstractGridFilter::addInlineIn(const QList<int> &ids, const QString &field, const QString &alias) const
{
    if (ids.isEmpty())
        return QString();
    // The ids are written into the text and need no parameters: 3 and 7 give "a.field in (3,7)".
    QStringList numbers;
    numbers.reserve(ids.size());
    for (int id : ids)
        numbers << QString::number(id);
    return QStringLiteral("%1.%2 in (%3)").arg(alias.isEmpty() ? tableAlias() : alias, field, numbers.join(QLatin1Char(',')));
}

QString ZrAbstractGridFilter::buildFragmentSearch(const QVariant &value, ZrSqlVariantList &params,
                                                  const QString &field)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    const QStringList words = value.toString().split(blank, Qt::SkipEmptyParts);
    // Without a word there is no condition: "()" is not valid SQL.
    if (words.isEmpty())
        return QString();
    QStringList conditions;
    // One placeholder and one parameter per word, joined with "or": "red car" matches a field
    // containing either word, in any case. The field is used as given, without adding an alias.
    for (const QString &word : words) {
        conditions << QStringLiteral("upper(%1) containing upper(?)").arg(field);
        params.append(ZrSqlVariant(word));
    }
    return QStringLiteral("(%1)").arg(conditions.join(QStringLiteral(" or ")));
}
