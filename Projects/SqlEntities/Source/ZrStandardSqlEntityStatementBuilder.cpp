/*
 * Turns an entity structure into the text of SELECT, UPDATE, INSERT and DELETE statements. The
 * public methods check the table name and the field ids first and throw before any text is put
 * together, then hand over to the small helpers for column names, joins and the WHERE part. Only
 * the SELECT gives its tables aliases, drawn from the alias source the builder holds; the other
 * three statements use bare column names. Whoever binds values has to follow the order of the
 * placeholders in the text, which puts written fields ahead of conditions.
 */
#include "ZrStandardSqlEntityStatementBuilder.h"

#include "ZrSqlEntityInvalidParameterException.h"
#include "ZrSqlEntityInvalidStructureException.h"
#include "ZrSqlEntityStructure.h"
#include "ZrStandardUniqueSqlAliases.h"

#include <QStringList>

namespace {

// Only id, data and one-to-one fields have a column; a one-to-many id passes hasField but has
// none, so every place that writes a column refuses it like an unknown id.
bool hasColumn(const ZrSqlEntityStructure &structure, int fieldId)
{
    // A new kind of field with a column has to be added here, or conditions, sorting and writing
    // will refuse it.
    return structure.hasIdField(fieldId) || structure.hasDataField(fieldId) || structure.hasOneToOneField(fieldId);
}

// An empty alias gives the bare name, as UPDATE and DELETE need it; alias "a0" and field "name"
// give "a0.name".
QString columnReference(const ZrSqlEntityStructure &structure, int fieldId, const QString &alias)
{
    const QString name = structure.fieldName(fieldId);
    return alias.isEmpty() ? name : QStringLiteral("%1.%2").arg(alias, name);
}

// Joins the fragments with AND in the order of the list, which is therefore also the order of
// their placeholders.
QString whereClause(const ZrSqlEntityStructure &structure, const ZrSqlEntityFieldConditions &conditions,
                    const QString &alias)
{
    // No conditions means no WHERE at all, so the statement covers the whole table.
    if (conditions.isEmpty())
        return QString();
    QStringList fragments;
    for (const ZrSqlEntityFieldCondition &entry : conditions)
        fragments.append(entry.condition->asSqlFragment(columnReference(structure, entry.fieldId, alias)));
    return QStringLiteral(" WHERE %1").arg(fragments.join(QStringLiteral(" AND ")));
}

// The message carries a %1 for the first id that fails. Runs before whereClause, which looks up
// names without checking them.
void checkConditions(const ZrSqlEntityStructure &structure, const ZrSqlEntityFieldConditions &conditions,
                     const QString &message)
{
    for (const ZrSqlEntityFieldCondition &entry : conditions) {
        if (!hasColumn(structure, entry.fieldId))
            throw ZrSqlEntityInvalidParameterException(message.arg(entry.fieldId));
    }
}

void checkTableName(const ZrSqlEntityStructure &structure)
{
    if (structure.tableName.isEmpty())
        throw ZrSqlEntityInvalidStructureException(QStringLiteral("Table name is invalid!"));
}

// The text after the last "." of a qualified name; the whole text without one.
QString columnOf(const QString &qualifiedName)
{
    return qualifiedName.mid(qualifiedName.lastIndexOf(QLatin1Char('.')) + 1);
}

// Goes depth first through the one-to-one fields and appends to both lists. With alias a0 and the
// field usercreated to a user table, it adds "a1.name as usercreated_name" and "LEFT JOIN
// ent_users a1 ON (a0.usercreated = a1.id)". Deeper levels lengthen the prefix, as in
// usercreated_x_name, so equal column names of different tables stay apart. The recursion ends at
// structures without one-to-one fields.
void joinWalk(const ZrSqlEntityStructure &structure, const QString &alias, const QString &prefix,
              ZrUniqueSqlAliases &aliases, QStringList &selectList, QStringList &joins)
{
    for (const auto &field : structure.oneToOneFields) {
        // A fresh alias per field, not per table: two fields that refer to the same table need two
        // separate joins.
        const QString targetAlias = aliases.next();
        const ZrSqlEntityStructure &target = *field.second.targetStructure;
        const QString referring = structure.fieldName(field.first);
        const QString targetPrefix = prefix.isEmpty() ? referring : prefix + QLatin1Char('_') + referring;
        for (const QString &entry : target.fieldNames(targetAlias)) {
            selectList.append(QStringLiteral("%1 as %2_%3").arg(entry, targetPrefix, columnOf(entry)));
        }
        // Appended before the descent, because the ON parts of nested joins refer to targetAlias,
        // which must already stand further left. LEFT keeps rows whose reference is NULL.
        joins.append(QStringLiteral("LEFT JOIN %1 %2 ON (%3.%4 = %5.%6)")
                         .arg(target.tableName, targetAlias, alias, referring, targetAlias,
                              target.fieldName(field.second.targetFieldId)));
        joinWalk(target, targetAlias, targetPrefix, aliases, selectList, joins);
    }
}

} // namespace

// Starts a counter of its own, which goes on across calls: if the first select used a0 to a2, the
// next one begins at a3.
ZrStandardSqlEntityStatementBuilder::ZrStandardSqlEntityStatementBuilder(
    const std::shared_ptr<const ZrSqlEntityStructure> &aStructure)
    : structure(aStructure), aliases(std::make_shared<ZrStandardUniqueSqlAliases>())
{
}

ZrStandardSqlEntityStatementBuilder::ZrStandardSqlEntityStatementBuilder(
    const std::shared_ptr<const ZrSqlEntityStructure> &aStructure, const std::shared_ptr<ZrUniqueSqlAliases> &aAliases)
    : structure(aStructure), aliases(aAliases)
{
}

// The members are const, so this copies both pointers; the source stays usable and shares the
// alias counter.
ZrStandardSqlEntityStatementBuilder::ZrStandardSqlEntityStatementBuilder(ZrStandardSqlEntityStatementBuilder &&other)
    : structure(other.structure), aliases(other.aliases)
{
}

ZrStandardSqlEntityStatementBuilder::~ZrStandardSqlEntityStatementBuilder() = default;

// The checks come before the first alias is drawn, so a refused call leaves the counter as it was.
QString ZrStandardSqlEntityStatementBuilder::selectForMany(const ZrSqlEntityFieldConditions &aConditions,
                                                           const std::optional<ZrSqlEntitySortCondition> &aSort) const
{
    if (!structure->hasFields())
        throw ZrSqlEntityInvalidStructureException(QStringLiteral("A structure needs at least one field!"));
    checkTableName(*structure);
    checkConditions(*structure, aConditions, QStringLiteral("The condition field identifier does not exist! (%1)"));
    if (aSort && !hasColumn(*structure, aSort->fieldId))
        throw ZrSqlEntityInvalidParameterException(
            QStringLiteral("The sort identifier does not exist! (%1)").arg(aSort->fieldId));

    // Drawn ahead of the joins, so the main table has the lowest number of the statement.
    const QString alias = aliases->next();
    QStringList selectList = structure->fieldNames(alias);
    QStringList joins;
    joinWalk(*structure, alias, QString(), *aliases, selectList, joins);

    QString text = QStringLiteral("SELECT %1 FROM %2 %3")
                       .arg(selectList.join(QStringLiteral(", ")), structure->tableName, alias);
    if (!joins.isEmpty())
        text += QLatin1Char(' ') + joins.join(QLatin1Char(' '));
    // Conditions and sorting use the alias of the main table, so a one-to-one field is compared
    // and ordered by its stored reference, not by a column of the joined table.
    text += whereClause(*structure, aConditions, alias);
    if (aSort) {
        text += QStringLiteral(" ORDER BY %1 %2")
                    .arg(structure->fieldNames(alias, {aSort->fieldId}).constFirst(),
                         aSort->order == Qt::AscendingOrder ? QStringLiteral("ASC") : QStringLiteral("DESC"));
    }
    return text;
}

QString ZrStandardSqlEntityStatementBuilder::update(const ZrSqlEntityFieldConditions &aConditions,
                                                    const QList<int> &aFieldIds) const
{
    if (aFieldIds.isEmpty())
        throw ZrSqlEntityInvalidParameterException(QStringLiteral("Need at least one field to update!"));
    checkTableName(*structure);
    checkConditions(*structure, aConditions, QStringLiteral("Unknown condition field: %1"));
    for (const int id : aFieldIds) {
        if (!hasColumn(*structure, id))
            throw ZrSqlEntityInvalidParameterException(QStringLiteral("Unknown field to update: %1").arg(id));
    }
    // The separator supplies "=?" after each name but the last, and the format supplies the last
    // one: two names a and b become "a=?, b=?".
    return QStringLiteral("UPDATE %1 SET %2=?")
               .arg(structure->tableName, structure->fieldNames(QString(), aFieldIds).join(QStringLiteral("=?, ")))
           + whereClause(*structure, aConditions, QString());
}

// Ids are not added here; an id column appears only if the caller lists it. Three fields give
// three placeholders, "(?,?,?)".
QString ZrStandardSqlEntityStatementBuilder::insert(const QList<int> &aFieldIds) const
{
    if (aFieldIds.isEmpty())
        throw ZrSqlEntityInvalidParameterException(QStringLiteral("At least one field to insert is required!"));
    checkTableName(*structure);
    for (const int id : aFieldIds) {
        if (!hasColumn(*structure, id))
            throw ZrSqlEntityInvalidParameterException(QStringLiteral("Unknown field: %1").arg(id));
    }
    QStringList placeholders;
    for (int i = 0; i < aFieldIds.size(); ++i)
        placeholders.append(QStringLiteral("?"));
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(structure->tableName, structure->fieldNames(QString(), aFieldIds).join(QStringLiteral(", ")),
             placeholders.join(QLatin1Char(',')));
}

// Unlike update and insert there is no minimum: an empty condition list yields a DELETE for the
// whole table.
QString ZrStandardSqlEntityStatementBuilder::remove(const ZrSqlEntityFieldConditions &aConditions) const
{
    checkTableName(*structure);
    checkConditions(*structure, aConditions, QStringLiteral("Unknown field: %1"));
    return QStringLiteral("DELETE FROM %1").arg(structure->tableName) + whereClause(*structure, aConditions, QString());
}
