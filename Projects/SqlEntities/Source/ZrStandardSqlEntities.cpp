/*
 * Runs entity reads and writes as SQL and turns the rows into results. Both selectMany overloads
 * end in mapAll, which calls map once per row; selectOne calls map directly for its single row.
 * map recurses into one-to-one targets found in the same row and starts a new selectMany for each
 * one-to-many field, so a result arrives with its related rows already loaded. Parameters are
 * bound by position, so each method has to bind in the order in which it named the fields to the
 * statement builder.
 */
#include "ZrStandardSqlEntities.h"

#include "ZrPrefixedSqlRecord.h"
#include "ZrSqlDatabaseRecord.h"
#include "ZrSqlEntityColumnIndexes.h"
#include "ZrSqlEntityDatabase.h"
#include "ZrSqlEntityDatabaseException.h"
#include "ZrSqlEntityDatabaseExecutedQuery.h"
#include "ZrSqlEntityDatabaseQuery.h"
#include "ZrSqlEntityDatabaseQueryResult.h"
#include "ZrSqlEntityIdGenerationException.h"
#include "ZrSqlEntityInvalidParameterException.h"
#include "ZrSqlEntityInvalidStructureException.h"
#include "ZrSqlEntityIsEqualCondition.h"
#include "ZrSqlEntityMultipleRowsInSingletonSelectException.h"
#include "ZrSqlEntityStatementBuilder.h"
#include "ZrSqlEntityStructure.h"
#include "ZrSqlRecord.h"
#include "ZrStandardSqlEntityResult.h"
#include "ZrStandardSqlEntityStatementBuilderFactory.h"

using Results = QList<std::shared_ptr<const ZrSqlEntityResult>>;
using OptionalResult = std::optional<std::shared_ptr<const ZrSqlEntityResult>>;

// Keeps the collaborators and the select and mapping steps that the public methods share. For a
// one-to-many target, map builds another repository with the target's structure and the same
// factory.
struct ZrStandardSqlEntities::Impl
{
    std::shared_ptr<const ZrSqlEntityStructure> structure;
    std::shared_ptr<ZrSqlEntityDatabase> database;
    std::shared_ptr<const ZrSqlEntityStatementBuilderFactory> factory;

    std::shared_ptr<ZrSqlEntityDatabaseQueryResult> select(const ZrSqlEntityFieldConditions &conditions,
                                                           const std::optional<ZrSqlEntitySortCondition> &sort) const;
    // Null columns switch the mapping to reading by name, and prefix matters only then. nullopt
    // stands for a row without a valid id.
    OptionalResult map(const std::shared_ptr<ZrSqlRecord> &record, const std::shared_ptr<const ZrSqlEntityStructure> &s,
                       const QString &prefix, const std::shared_ptr<const ZrSqlEntityColumnIndexes> &columns) const;
    Results mapAll(ZrSqlEntityDatabaseQueryResult &cursor) const;
};

namespace {

// The row mapping pairs fieldIds with targetFieldIds by position: a shorter target list is
// refused before any statement runs, here and in every structure the rows reach.
void checkOneToManyFields(const ZrSqlEntityStructure &structure)
{
    // With fieldIds {1, 2} and targetFieldIds {5}, map would ask for a second target id that does
    // not exist; 1 < 2 stops that here. Surplus target ids pass, and map ignores them.
    for (const auto &field : structure.oneToManyFields) {
        const ZrSqlEntityOneToManyField &oneToMany = field.second;
        if (oneToMany.targetFieldIds.size() < oneToMany.fieldIds.size()) {
            throw ZrSqlEntityInvalidStructureException(
                QStringLiteral("One-to-many field %1 has %2 fields and %3 target fields")
                    .arg(field.first)
                    .arg(oneToMany.fieldIds.size())
                    .arg(oneToMany.targetFieldIds.size()));
        }
        // The recursion does not remember which structures it has visited, so it ends only if the
        // targets form no cycle.
        if (oneToMany.targetStructure)
            checkOneToManyFields(*oneToMany.targetStructure);
    }
    // One-to-one targets can have one-to-many fields of their own, which map loads while it
    // handles the same row.
    for (const auto &field : structure.oneToOneFields) {
        if (field.second.targetStructure)
            checkOneToManyFields(*field.second.targetStructure);
    }
}

// The column lookups of one select. Rows of the SQL layer that share their alias map answer
// every name alike, so their columns are looked up once for all of them; any other record is
// read by name, row by row.
class SelectColumns
{
public:
    std::shared_ptr<const ZrSqlEntityColumnIndexes> of(const std::shared_ptr<ZrSqlRecord> &record,
                                                       const ZrSqlEntityStructure &structure)
    {
        // Records of another type give null here, which map takes as the sign to read by name.
        const auto *row = dynamic_cast<const ZrSqlDatabaseRecord *>(record.get());
        if (!row)
            return nullptr;
        // This compares the map pointers, not their contents: a hundred rows sharing one map cause
        // a single lookup, while a row with a different map object causes a new one even if the
        // names are equal.
        if (!indexes || names != row->columnNames()) {
            indexes = ZrSqlEntityColumnIndexes::Create(record, structure);
            // Held, so that no other map can take its address while the indexes are used.
            names = row->columnNames();
        }
        return indexes;
    }

private:
    std::shared_ptr<QMap<QString, int>> names;
    std::shared_ptr<const ZrSqlEntityColumnIndexes> indexes;
};

// A field's value in the row: by its column looked up for the select, or by name.
QVariant fieldValue(const ZrSqlRecord &view, const ZrSqlEntityColumnIndexes *columns, int fieldId,
                    const QString &nameUpper)
{
    if (!columns)
        return view.getValueForFieldNameUpper(nameUpper);
    // A negative index means there is no column for the field. It becomes an invalid QVariant,
    // which the id check in map then treats as a missing id.
    const int index = columns->indexOf(fieldId);
    return index < 0 ? QVariant() : view.getValueForFieldIndex(index);
}

} // namespace

std::shared_ptr<ZrSqlEntityDatabaseQueryResult>
ZrStandardSqlEntities::Impl::select(const ZrSqlEntityFieldConditions &conditions,
                                    const std::optional<ZrSqlEntitySortCondition> &sort) const
{
    QString sql;
    // Building the statement has a try block of its own, so that a failure there is reported as an
    // invalid structure, and one while preparing, binding or executing as a database error. The
    // callers read the rows later, outside both blocks.
    try {
        sql = factory->forStructureWithoutAliases(structure)->selectForMany(conditions, sort);
    } catch (const std::exception &error) {
        throw ZrSqlEntityInvalidStructureException(error);
    }
    try {
        const std::shared_ptr<ZrSqlEntityDatabaseQuery> query = database->prepared(sql);
        // The statement was built from this same list, so walking it in order keeps values and
        // parameters aligned.
        for (const ZrSqlEntityFieldCondition &entry : conditions)
            entry.condition->bindValueTo(query);
        return query->executed()->result();
    } catch (const std::exception &error) {
        throw ZrSqlEntityDatabaseException(error);
    }
}

// With columns, record is the row itself and joined rows are read by index through the
// targets' columns; without, through prefixed views by name.
OptionalResult ZrStandardSqlEntities::Impl::map(const std::shared_ptr<ZrSqlRecord> &record,
                                                const std::shared_ptr<const ZrSqlEntityStructure> &s,
                                                const QString &prefix,
                                                const std::shared_ptr<const ZrSqlEntityColumnIndexes> &columns) const
{
    // The prefixed view lets a joined target ask for its plain column names. A nested target wraps
    // its parent's view, so a target two levels down is read through both prefixes.
    const std::shared_ptr<ZrSqlRecord> view = columns ? record : ZrPrefixedSqlRecord::Create(prefix, record);

    ZrStandardSqlEntityResult::OneToOneResults oneToOne;
    // A nullopt from the recursive call is stored as well, so a joined target without a valid id
    // shows up as absent while the outer row is kept.
    for (const auto &field : s->oneToOneFields) {
        if (columns)
            oneToOne.insert(field.first, map(view, field.second.targetStructure, QString(), columns->target(field.first)));
        else
            oneToOne.insert(field.first,
                            map(view, field.second.targetStructure, field.second.name + QLatin1Char('_'), nullptr));
    }

    ZrStandardSqlEntityResult::OneToManyResults oneToMany;
    for (const auto &field : s->oneToManyFields) {
        const ZrSqlEntityOneToManyField &many = field.second;
        ZrSqlEntityFieldConditions conditions;
        // Each pair becomes one equality: fields {1, 2} paired with targets {5, 6}, on a row
        // holding 10 and 20, ask for 5 = 10 and 6 = 20.
        for (int d = 0; d < many.fieldIds.size(); ++d) {
            const int fieldId = many.fieldIds.at(d);
            const QVariant value = fieldValue(*view, columns.get(), fieldId, s->fieldNameUpper(fieldId));
            conditions.append({many.targetFieldIds.at(d), std::make_shared<const ZrSqlEntityIsEqualCondition>(value)});
        }
        // The caller's cursor may still have rows to read at this point, so the sub-select gets
        // the database object of a new transaction. It maps its rows in full, including their own
        // sub-selects: 10 outer rows with 2 one-to-many fields run 20 more statements at this
        // level alone.
        const ZrStandardSqlEntities targets(many.targetStructure, database->withNewTransaction(), factory);
        oneToMany.insert(field.first, targets.selectMany(conditions, std::nullopt));
    }

    // One invalid id value is enough to reject the row. The caller decides what that means: an
    // absent one-to-one target, a row left out by mapAll, or an empty answer from selectOne.
    for (const auto &field : s->idFields) {
        if (!fieldValue(*view, columns.get(), field.first, field.second.nameUpper).isValid())
            return std::nullopt;
    }
    // The result's constructor swaps both maps out of these locals, leaving them empty. It gets
    // view rather than record, so later reads by name go through the same prefix.
    return std::make_shared<const ZrStandardSqlEntityResult>(oneToOne, oneToMany, view, s, columns);
}

Results ZrStandardSqlEntities::Impl::mapAll(ZrSqlEntityDatabaseQueryResult &cursor) const
{
    Results results;
    // Lives for one cursor, so column lookups are shared among the rows of this select and not
    // carried over to the next.
    SelectColumns columns;
    while (cursor.hasNext()) {
        const std::shared_ptr<ZrSqlRecord> record = cursor.next();
        // Rows without a valid id are dropped, so the list can be shorter than the number of rows
        // read.
        if (const OptionalResult result = map(record, structure, QString(), columns.of(record, *structure)))
            results.append(*result);
    }
    return results;
}

ZrStandardSqlEntities::ZrStandardSqlEntities(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                                             const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase)
    : ZrStandardSqlEntities(aStructure, aDatabase, std::make_shared<const ZrStandardSqlEntityStatementBuilderFactory>())
{
}

ZrStandardSqlEntities::ZrStandardSqlEntities(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                                             const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase,
                                             const std::shared_ptr<const ZrSqlEntityStatementBuilderFactory> &aFactory)
    : d(new Impl{aStructure, aDatabase, aFactory})
{
}

// The unique_ptr cannot be copied, so the copy gets an Impl of its own whose pointers lead to the
// same structure, database and factory.
ZrStandardSqlEntities::ZrStandardSqlEntities(const ZrStandardSqlEntities &other)
    : ZrSqlEntities(other), d(new Impl(*other.d))
{
}

ZrStandardSqlEntities::~ZrStandardSqlEntities() = default;

OptionalResult ZrStandardSqlEntities::selectOne(const ZrSqlEntityFieldConditions &aConditions) const
{
    // Nothing would narrow the select to one row, so no statement is run.
    if (aConditions.isEmpty())
        return std::nullopt;
    for (const ZrSqlEntityFieldCondition &entry : aConditions) {
        if (d->structure->hasDataField(entry.fieldId))
            throw ZrSqlEntityInvalidParameterException(
                QStringLiteral("Column with identifier %1 is no id.").arg(entry.fieldId));
    }
    // Ids that are neither data nor id fields end in nullopt instead of an exception. The data
    // field check runs over the whole list first, so an unknown id followed by a data field still
    // throws, whatever their order.
    for (const ZrSqlEntityFieldCondition &entry : aConditions) {
        if (!d->structure->hasIdField(entry.fieldId))
            return std::nullopt;
    }
    checkOneToManyFields(*d->structure);

    const std::shared_ptr<ZrSqlEntityDatabaseQueryResult> cursor = d->select(aConditions, std::nullopt);
    if (!cursor->hasNext())
        return std::nullopt;
    const std::shared_ptr<ZrSqlRecord> record = cursor->next();
    // A second row means that the conditions do not identify a single entity; the call throws
    // instead of picking the first row.
    if (cursor->hasNext())
        throw ZrSqlEntityMultipleRowsInSingletonSelectException();
    // Null columns make map read by name; with a single row there is no other that could share a
    // column lookup.
    return d->map(record, d->structure, QString(), nullptr);
}

// aValues fill the parameters of aSql from first to last. The statement has to name its columns as
// the structure does, with those of a one-to-one target prefixed by the field's name and an
// underscore, because that is how rows are read by name.
Results ZrStandardSqlEntities::selectMany(const QString &aSql, const QList<QVariant> &aValues) const
{
    checkOneToManyFields(*d->structure);
    std::shared_ptr<ZrSqlEntityDatabaseQueryResult> cursor;
    try {
        const std::shared_ptr<ZrSqlEntityDatabaseQuery> query = d->database->prepared(aSql);
        for (const QVariant &value : aValues)
            query->bindValueToNextParameter(value);
        cursor = query->executed()->result();
    } catch (const std::exception &error) {
        throw ZrSqlEntityDatabaseException(error);
    }
    return d->mapAll(*cursor);
}

Results ZrStandardSqlEntities::selectMany(const ZrSqlEntityFieldConditions &aConditions,
                                          const std::optional<ZrSqlEntitySortCondition> &aSort) const
{
    // Unlike in selectOne, conditions on data fields are accepted here, and an unknown id throws
    // instead of giving an empty answer.
    for (const ZrSqlEntityFieldCondition &entry : aConditions) {
        if (!d->structure->hasField(entry.fieldId))
            throw ZrSqlEntityInvalidParameterException(
                QStringLiteral("Structure does not contain field identifier %1.").arg(entry.fieldId));
    }
    if (aSort && !d->structure->hasField(aSort->fieldId))
        throw ZrSqlEntityInvalidParameterException(
            QStringLiteral("Structure does not contain sort identifier %1.").arg(aSort->fieldId));
    checkOneToManyFields(*d->structure);

    const std::shared_ptr<ZrSqlEntityDatabaseQueryResult> cursor = d->select(aConditions, aSort);
    return d->mapAll(*cursor);
}

void ZrStandardSqlEntities::update(const ZrSqlEntityFieldConditions &aConditions,
                                   const QMap<int, QVariant> &aValues) const
{
    // QMap keys come in ascending order, and the loop below walks the values in that same order:
    // {7: b, 3: a} names columns 3, 7 and binds a, b. Exceptions from here on reach the caller
    // unwrapped, unlike those of a select.
    const QString sql = d->factory->forStructureWithoutAliases(d->structure)->update(aConditions, aValues.keys());
    const std::shared_ptr<ZrSqlEntityDatabaseQuery> query = d->database->prepared(sql);
    for (auto value = aValues.cbegin(); value != aValues.cend(); ++value)
        query->bindValueToNextParameter(value.value());
    // The WHERE clause follows the SET list in an UPDATE, so the conditions must be bound after
    // the new values.
    for (const ZrSqlEntityFieldCondition &entry : aConditions)
        entry.condition->bindValueTo(query);
    query->executed();
}

QMap<int, QVariant> ZrStandardSqlEntities::insert(const QMap<int, QVariant> &aIds,
                                                  const QMap<int, QVariant> &aValues) const
{
    // Starts from the given ids and is completed below, so the caller gets back given and
    // generated ids together.
    QMap<int, QVariant> outcome = aIds;
    for (const auto &field : d->structure->idFields) {
        if (aIds.contains(field.first))
            continue;
        // An empty sequence name means that the ids are not generated.
        const std::optional<QString> &sequence = field.second.sequence;
        // An id absent from aIds can come only from a sequence. The check runs before the INSERT,
        // so no row is written when it throws.
        if (!sequence || sequence->isEmpty())
            throw ZrSqlEntityInvalidStructureException(QStringLiteral("No sequence for required id field"));
        // In Firebird, GEN_ID with step 1 advances the generator and returns the new value: 41
        // becomes 42, and 42 is the id. A rollback does not undo the step, so a failed insert
        // leaves a gap. The name is an identifier and therefore part of the SQL text, not a bound
        // parameter.
        const std::shared_ptr<ZrSqlEntityDatabaseQueryResult> cursor =
            d->database->prepared(QStringLiteral("SELECT GEN_ID(%1, 1) FROM rdb$database").arg(*sequence))
                ->executed()
                ->result();
        if (!cursor->hasNext())
            throw ZrSqlEntityIdGenerationException(
                QStringLiteral("Could not generate id for sequence '%1'").arg(*sequence));
        outcome.insert(field.first, cursor->next()->getValueForFieldIndex(0));
    }

    // Ids come first, then values, each in ascending field order, and the two loops below bind in
    // just that order: ids {1: 42} with values {5: x, 2: y} name columns 1, 2, 5 and bind 42, y,
    // x. A field present in both maps would be named twice.
    const QList<int> columns = outcome.keys() + aValues.keys();
    const QString sql = d->factory->forStructureWithoutAliases(d->structure)->insert(columns);
    const std::shared_ptr<ZrSqlEntityDatabaseQuery> query = d->database->prepared(sql);
    for (auto value = outcome.cbegin(); value != outcome.cend(); ++value)
        query->bindValueToNextParameter(value.value());
    for (auto value = aValues.cbegin(); value != aValues.cend(); ++value)
        query->bindValueToNextParameter(value.value());
    query->executed();
    return outcome;
}

QMap<int, QVariant> ZrStandardSqlEntities::insert(const QMap<int, QVariant> &aValues) const
{
    // With no ids given, each id field needs a sequence.
    return insert(QMap<int, QVariant>(), aValues);
}

void ZrStandardSqlEntities::remove(const ZrSqlEntityFieldConditions &aConditions) const
{
    const QString sql = d->factory->forStructureWithoutAliases(d->structure)->remove(aConditions);
    const std::shared_ptr<ZrSqlEntityDatabaseQuery> query = d->database->prepared(sql);
    // Binds in list order, the order in which remove of the statement builder received the
    // conditions.
    for (const ZrSqlEntityFieldCondition &entry : aConditions)
        entry.condition->bindValueTo(query);
    query->executed();
}
