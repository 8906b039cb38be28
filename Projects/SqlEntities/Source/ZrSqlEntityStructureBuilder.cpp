/*
 * Collects a table's field definitions in four maps, one per field kind, and hands them to a new
 * structure in build. The overloads taking names or ids construct the field object and forward to
 * the overload that stores it, so each map is filled in one place. Storing changes the builder
 * itself before the copy is returned: calls on a named builder therefore accumulate in it as well.
 * A target structure is passed as a finished shared pointer, so it has to be built before the
 * structures that refer to it.
 */
#include "ZrSqlEntityStructureBuilder.h"

ZrSqlEntityStructureBuilder::ZrSqlEntityStructureBuilder(const QString &aTableName)
    : tableName(aTableName)
{
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::ForTable(const QString &aTableName)
{
    return ZrSqlEntityStructureBuilder(aTableName);
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withId(int aFieldId, const ZrSqlEntityIdField &aField)
{
    // emplace leaves an existing entry alone: after withId(1, a), withId(1, b) still keeps a. Only
    // this map is searched, so the same id used for another kind goes unnoticed here.
    idFields.emplace(aFieldId, aField);
    return *this;
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withId(int aFieldId, const QString &aName,
                                                                const QString &aSequence)
{
    return withId(aFieldId, ZrSqlEntityIdField(aName, aSequence));
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withData(int aFieldId, const ZrSqlEntityDataField &aField)
{
    dataFields.emplace(aFieldId, aField);
    return *this;
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withData(int aFieldId, const QString &aName)
{
    return withData(aFieldId, ZrSqlEntityDataField(aName));
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withOneToOne(int aFieldId,
                                                                      const ZrSqlEntityOneToOneField &aField)
{
    oneToOneFields.emplace(aFieldId, aField);
    return *this;
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withOneToOne(
    int aFieldId, const QString &aName, const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
    int aTargetFieldId)
{
    return withOneToOne(aFieldId, ZrSqlEntityOneToOneField(aName, aTargetStructure, aTargetFieldId));
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withOneToMany(int aFieldId,
                                                                       const ZrSqlEntityOneToManyField &aField)
{
    oneToManyFields.emplace(aFieldId, aField);
    return *this;
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withOneToMany(
    int aFieldId, int aOwnFieldId, const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
    int aTargetFieldId)
{
    return withOneToMany(aFieldId, ZrSqlEntityOneToManyField(aOwnFieldId, aTargetStructure, aTargetFieldId));
}

ZrSqlEntityStructureBuilder ZrSqlEntityStructureBuilder::withOneToMany(
    int aFieldId, std::initializer_list<int> aOwnFieldIds,
    const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure, std::initializer_list<int> aTargetFieldIds)
{
    // The two lists pair up by position: {1, 2} with {5, 6} links 1 to 5 and 2 to 6. Their lengths
    // are not compared here; ZrStandardSqlEntities refuses a shorter target list before it
    // selects.
    return withOneToMany(aFieldId,
                         ZrSqlEntityOneToManyField(QList<int>(aOwnFieldIds), aTargetStructure, QList<int>(aTargetFieldIds)));
}

std::shared_ptr<const ZrSqlEntityStructure> ZrSqlEntityStructureBuilder::build() const
{
    return std::make_shared<const ZrSqlEntityStructure>(tableName, idFields, dataFields, oneToOneFields,
                                                        oneToManyFields);
}
