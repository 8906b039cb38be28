/*
 * Translates between row objects and SQL. The writing methods build a statement text and a
 * parameter list side by side and hand both to the back-end's execute; since the marks are
 * positional, parameters must be appended in the order in which their marks appear in the text.
 * Reading goes the other way: filter builds a select from the entity's columns, executeFilter
 * collects the result, and fetch assigns values to names by position. The alias settings shape the
 * select list and are used again in fetch, so they must stay the same from building a statement to
 * reading its last row.
 */
#include "ZrDatabaseRepository.h"

#include "ZrColumn.h"
#include "ZrEntityColumns.h"
#include "ZrEntityInfo.h"
#include "ZrEntityRow.h"
#include "ZrPoco.h"

#include <stdexcept>

namespace {

// The POCO's row, or null when there is no POCO or it has no row.
ZrEntityRow *rowOf(const std::shared_ptr<ZrPoco> &poco)
{
    // The pointer does not own the row, so it is usable only while the POCO keeps that row.
    return poco ? poco->row().get() : nullptr;
}

// The names of the primary-key columns, as written in the table.
QStringList primaryKeyNames(const ZrEntityColumns &columns)
{
    QStringList names;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        // Entries are dereferenced without a test, so the list must not contain an empty column
        // pointer.
        if ((*it)->isPrimaryKey())
            names << (*it)->getName();
    }
    return names;
}

// Gives drop its conditions when a table has no primary key.
QStringList columnNames(const ZrEntityColumns &columns)
{
    QStringList names;
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        names << (*it)->getName();
    return names;
}

[[noreturn]] void throwMissingKey(const QString &key)
{
    // The text passes through Latin-1, so characters of a key outside that set are not preserved
    // in the message.
    throw std::runtime_error(
        QStringLiteral("There is no value for the primary key field '%1'").arg(key).toLatin1().toStdString());
}

// "name = ?" for each entry of the row, the values appended to params.
QStringList setItems(const ZrEntityRow &row, ZrSqlVariantList &params)
{
    QStringList items;
    // QHash iterates in no defined order. Filling items and params in the same pass keeps the nth
    // mark and the nth value together whatever that order is.
    const QHash<QString, ZrSqlVariant> &values = row.values();
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        items << QStringLiteral("%1 = ?").arg(it.key());
        params << it.value();
    }
    return items;
}

// "key = ?" for each key, its value appended to params; a null value throws first.
QStringList keyItems(const QStringList &keys, const ZrEntityRow &row, ZrSqlVariantList &params, bool nullAllowed)
{
    QStringList items;
    // Collected separately so that a throw on a later key leaves the caller's params untouched.
    ZrSqlVariantList values;
    for (const QString &key : keys) {
        const ZrSqlVariant &value = row.valueForKey(key);
        if (value.isNull() && !nullAllowed)
            throwMissingKey(key);
        items << QStringLiteral("%1 = ?").arg(key);
        values << value;
    }
    // Goes behind what params already holds, which lets update put its SET values in front.
    params << values;
    return items;
}

} // namespace

// The alias has a value from the start but appears in no statement until setUseAlias(true).
ZrDatabaseRepository::ZrDatabaseRepository()
    : m_defaultAlias(QStringLiteral("a"))
{
}

ZrDatabaseRepository::ZrDatabaseRepository(const ZrDatabaseRepository &other) = default;
ZrDatabaseRepository::ZrDatabaseRepository(ZrDatabaseRepository &&other) noexcept = default;
ZrDatabaseRepository &ZrDatabaseRepository::operator=(const ZrDatabaseRepository &other) = default;
ZrDatabaseRepository &ZrDatabaseRepository::operator=(ZrDatabaseRepository &&other) noexcept = default;
ZrDatabaseRepository::~ZrDatabaseRepository() = default;

void ZrDatabaseRepository::create(const std::shared_ptr<ZrPoco> &poco)
{
    const ZrEntityRow *row = rowOf(poco);
    if (!row)
        return;
    QStringList names;
    QStringList marks;
    ZrSqlVariantList params;
    const QHash<QString, ZrSqlVariant> &values = row->values();
    // Names, marks and parameters grow together: a row with ID 7 and NAME "x" gives two names, two
    // marks and the values 7 and "x" in matching order.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        params << it.value();
    }
    const QString sql = QStringLiteral("insert into %1(%2) values(%3)")
                            .arg(poco->entity()->getTableName())
                            .arg(names.join(QLatin1String(", ")))
                            .arg(marks.join(QLatin1String(", ")));
    execute(sql, params, RowCallback());
}

void ZrDatabaseRepository::drop(const std::shared_ptr<ZrPoco> &poco)
{
    const ZrEntityRow *row = rowOf(poco);
    if (!row)
        return;
    const std::shared_ptr<ZrEntityInfo> info = poco->entity();
    QStringList keys = primaryKeyNames(*info->getColumns());
    // Must be read before keys is refilled, because afterwards the list no longer tells whether a
    // primary key exists. It also turns off the null check in keyItems.
    const bool withoutKey = keys.isEmpty();
    // A table without a primary key is matched on every column.
    if (withoutKey)
        keys = columnNames(*info->getColumns());
    ZrSqlVariantList params;
    // With ID as the key and a value of 7 this yields "ID = ?" and the parameter 7; without a key,
    // each column adds one condition, joined by "and".
    const QStringList where = keyItems(keys, *row, params, withoutKey);
    const QString sql = QStringLiteral("delete from %1 where %2")
                            .arg(info->getTableName())
                            .arg(where.join(QLatin1String(" and ")));
    execute(sql, params, RowCallback());
}

void ZrDatabaseRepository::update(const std::shared_ptr<ZrPoco> &poco)
{
    const ZrEntityRow *row = rowOf(poco);
    if (!row)
        return;
    const std::shared_ptr<ZrEntityInfo> info = poco->entity();
    const QStringList keys = primaryKeyNames(*info->getColumns());
    // Checked before any text is built, since an empty key list would leave nothing after "where".
    if (keys.isEmpty())
        throw std::runtime_error(
            QStringLiteral("There is no primary key in table '%1'").arg(info->getTableName()).toLatin1().toStdString());
    ZrSqlVariantList params;
    // Has to run before keyItems, as the SET marks come first in the text. A row with ID 7 and
    // NAME "x" and the key ID binds two SET values and then 7 again for the condition, because the
    // key column is written too.
    const QStringList set = setItems(*row, params);
    const QStringList where = keyItems(keys, *row, params, false);
    const QString sql = QStringLiteral("update %1 set %2 where %3")
                            .arg(info->getTableName())
                            .arg(set.join(QLatin1String(", ")))
                            .arg(where.join(QLatin1String(" and ")));
    execute(sql, params, RowCallback());
}

// Forwards to the back-end's overload with an empty callback, for statements whose result rows are
// not wanted.
void ZrDatabaseRepository::execute(const QString &sql, const ZrSqlVariantList &params)
{
    execute(sql, params, RowCallback());
}

void ZrDatabaseRepository::update(const std::shared_ptr<ZrPoco> &poco, const QString &where,
                                  const ZrSqlVariantList &params)
{
    const ZrEntityRow *row = rowOf(poco);
    if (!row)
        return;
    ZrSqlVariantList values;
    const QStringList set = setItems(*row, values);
    // The caller's parameters belong to marks in where, which follows the SET list, so they come
    // after the row's values.
    values << params;
    // The condition is substituted last, so a "%1" inside it, as in a like pattern, is not
    // mistaken for a placeholder.
    const QString sql = QStringLiteral("update %1 set %2 %3")
                            .arg(poco->entity()->getTableName())
                            .arg(set.join(QLatin1String(", ")))
                            .arg(where);
    execute(sql, values, RowCallback());
}

QVector<std::shared_ptr<ZrEntityRow>> ZrDatabaseRepository::filter(std::shared_ptr<ZrPoco> poco, const QString &where,
                                                                   const ZrSqlVariantList &params)
{
    // Only the entity is needed here; a POCO without a row can still be used to query its table.
    if (!poco)
        return {};
    const std::shared_ptr<ZrEntityInfo> info = poco->entity();
    // The same call builds the select list inside getFilterStatement, so name i describes value i
    // of each fetched row.
    const QStringList names = getColumnStringList(info->getColumns());
    return executeFilter(info, getFilterStatement(poco, where), names, params);
}

std::shared_ptr<ZrEntityRow> ZrDatabaseRepository::filterSingle(std::shared_ptr<ZrPoco> poco, const QString &where,
                                                                const ZrSqlVariantList &params)
{
    // Runs the whole filter and keeps the first row, so the condition text decides which row that
    // is; no match gives an empty pointer.
    const QVector<std::shared_ptr<ZrEntityRow>> rows = filter(std::move(poco), where, params);
    return rows.isEmpty() ? std::shared_ptr<ZrEntityRow>() : rows.first();
}

QVector<std::shared_ptr<ZrPoco>> ZrDatabaseRepository::filter(const QString &sql, const ZrSqlVariantList &params)
{
    const std::shared_ptr<ZrEntityColumns> columns = ZrEntityColumns::create();
    QVector<std::shared_ptr<ZrPoco>> pocos;
    // The lambda refers to local variables, so execute must make its callbacks before it returns.
    execute(sql, params, [&](const ZrSqlVariantList &values) {
        const std::shared_ptr<ZrEntityRow> row = ZrEntityRow::create(columns);
        for (unsigned int i = 0; i < values.count(); ++i) {
            const QString name = QString::number(i);
            // An arbitrary select has no entity to name its columns, so the position serves as the
            // name and the value supplies the type. Two rows of two values leave columns named 0,
            // 1, 0, 1, of which a lookup by name finds the first match.
            columns->append(ZrColumn::create(name, values[i].getType(), false));
            row->setValueForKey(name, values[i]);
        }
        auto poco = std::make_shared<ZrPoco>(columns);
        poco->setRow(row);
        pocos.append(poco);
        return true;
    });
    return pocos;
}

const QString &ZrDatabaseRepository::getDefaultAlias() const
{
    return m_defaultAlias;
}

// Affects statements built from now on; fetch strips only the current alias, so a select list made
// with the previous one would keep its prefix.
void ZrDatabaseRepository::setDefaultAlias(const QString &alias)
{
    m_defaultAlias = alias;
}

void ZrDatabaseRepository::setUseAlias(bool use)
{
    m_useAlias = use;
}

QString ZrDatabaseRepository::wrapFieldInAlias(const QString &field) const
{
    // With the alias "a" in use, "ID" becomes "a.ID"; wrapTableAlias must introduce the same alias
    // in the from clause.
    return m_useAlias ? QStringLiteral("%1.%2").arg(m_defaultAlias, field) : field;
}

QString ZrDatabaseRepository::wrapTableAlias(const QString &table) const
{
    return m_useAlias ? QStringLiteral("%1 %2").arg(table, m_defaultAlias) : table;
}

QVector<std::shared_ptr<ZrEntityRow>> ZrDatabaseRepository::executeFilter(std::shared_ptr<ZrEntityInfo> info,
                                                                          const QString &sql,
                                                                          const QStringList &columns,
                                                                          const ZrSqlVariantList &params)
{
    QVector<std::shared_ptr<ZrEntityRow>> rows;
    execute(sql, params, [&](const ZrSqlVariantList &values) {
        rows.append(fetch(info, columns, values));
        return true;
    });
    return rows;
}

std::shared_ptr<ZrEntityRow> ZrDatabaseRepository::fetch(std::shared_ptr<ZrEntityInfo> info,
                                                         const QStringList &columns, const ZrSqlVariantList &values)
{
    const std::shared_ptr<ZrEntityRow> row = ZrEntityRow::create(info->getColumns());
    const QString prefix = QStringLiteral("%1.").arg(m_defaultAlias);
    // Guards both directions: with three names and two values, the third name is simply not set.
    const int count = qMin(int(values.count()), columns.size());
    for (int i = 0; i < count; ++i) {
        QString name = columns.at(i);
        // Undoes wrapFieldInAlias, turning "a.ID" back into "ID", so row values are stored under
        // the plain column name.
        if (m_useAlias)
            name.remove(prefix, Qt::CaseSensitive);
        row->setValueForKey(name, values[i]);
    }
    return row;
}

QStringList ZrDatabaseRepository::getColumnStringList(std::shared_ptr<ZrEntityColumns> columns) const
{
    QStringList names;
    for (auto it = columns->constBegin(); it != columns->constEnd(); ++it) {
        const QString &name = (*it)->getName();
        // A name that starts with NULL in any case is written as it stands, because a prefix would
        // turn a NULL expression into a column reference.
        names << (name.startsWith(QLatin1String("NULL"), Qt::CaseInsensitive) ? name : wrapFieldInAlias(name));
    }
    return names;
}

QStringList ZrDatabaseRepository::getColumnPrimaryKeyStringList(std::shared_ptr<ZrEntityColumns> columns) const
{
    QStringList names;
    for (auto it = columns->constBegin(); it != columns->constEnd(); ++it) {
        // Key columns take the alias prefix without the exception for NULL names made in
        // getColumnStringList.
        if ((*it)->isPrimaryKey())
            names << wrapFieldInAlias((*it)->getName());
    }
    return names;
}

QString ZrDatabaseRepository::getFilterStatement(std::shared_ptr<ZrPoco> poco, const QString &where) const
{
    // With the alias on, a table T with ID and NAME gives "select a.ID, a.NAME from T a" followed
    // by the condition. An empty condition selects the whole table.
    return QStringLiteral("select %1 from %2 %3")
        .arg(getColumnStringList(poco->entity()->getColumns()).join(QLatin1String(", ")))
        .arg(wrapTableAlias(poco->entity()->getTableName()))
        .arg(where);
}

QString ZrDatabaseRepository::getFilterStatementSingle(std::shared_ptr<ZrPoco> poco, const QString &where) const
{
    // The limit first(1) is not standard SQL, so the database behind execute must understand it.
    return QStringLiteral("select first(1) %1 from %2 %3")
        .arg(getColumnStringList(poco->entity()->getColumns()).join(QLatin1String(", ")))
        .arg(wrapTableAlias(poco->entity()->getTableName()))
        .arg(where);
}
