/*
 * Holds one mapped row and answers for its fields by id. Plain values are read from the record on
 * demand, through column indexes prepared for the whole select or, without those, through a name
 * lookup remembered per field. Related results were mapped beforehand and are only handed out.
 */
#include "ZrStandardSqlEntityResult.h"

#include "ZrSqlEntityColumnIndexes.h"
#include "ZrSqlEntityStructure.h"
#include "ZrSqlRecord.h"

ZrStandardSqlEntityResult::ZrStandardSqlEntityResult(OneToOneResults &aOneToOneResults,
                                                     OneToManyResults &aOneToManyResults,
                                                     const std::shared_ptr<ZrSqlRecord> &aRecord,
                                                     const std::shared_ptr<const ZrSqlEntityStructure> &aStructure)
    : record(aRecord), structure(aStructure)
{
    // Swapping takes over the contents without copying and leaves the caller's maps empty.
    oneToOneResults.swap(aOneToOneResults);
    oneToManyResults.swap(aOneToManyResults);
}

ZrStandardSqlEntityResult::ZrStandardSqlEntityResult(OneToOneResults &aOneToOneResults,
                                                     OneToManyResults &aOneToManyResults,
                                                     const std::shared_ptr<ZrSqlRecord> &aRecord,
                                                     const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                                                     const std::shared_ptr<const ZrSqlEntityColumnIndexes> &aColumns)
    : ZrStandardSqlEntityResult(aOneToOneResults, aOneToManyResults, aRecord, aStructure)
{
    // Assigned in the body because a delegating constructor cannot initialise members itself. A
    // null aColumns is allowed and makes value look up names.
    columns = aColumns;
}

ZrStandardSqlEntityResult::~ZrStandardSqlEntityResult() = default;

QVariant ZrStandardSqlEntityResult::value(int aFieldId) const
{
    if (columns) {
        const int index = columns->indexOf(aFieldId);
        return index < 0 ? QVariant() : record->getValueForFieldIndex(index);
    }
    // The index is remembered even when it is -1, so each field's name is looked up once per
    // result. This const method writes to the cache, so threads sharing a result need a lock.
    auto found = columnIndexes.constFind(aFieldId);
    if (found == columnIndexes.constEnd())
        found = columnIndexes.insert(aFieldId, record->getIndexForFieldNameUpper(structure->fieldNameUpper(aFieldId)));
    // A name the record does not hold answers -1: no value rather than another column's.
    if (found.value() < 0)
        return QVariant();
    return record->getValueForFieldIndex(found.value());
}

std::optional<std::shared_ptr<const ZrSqlEntityResult>> ZrStandardSqlEntityResult::oneToOne(int aFieldId) const
{
    // An unknown field id gives nullopt too, the same answer as for a target that has no row.
    return oneToOneResults.value(aFieldId);
}

QList<std::shared_ptr<const ZrSqlEntityResult>> ZrStandardSqlEntityResult::oneToMany(int aFieldId) const
{
    // An unknown field id gives an empty list, just like a field without target rows.
    return oneToManyResults.value(aFieldId);
}
