/*
 * Gathers a table name and fields of four kinds, keyed by field id, and turns them into a shared
 * structure. A chain starts at ForTable, goes through the with... calls in whatever order suits,
 * and ends with build, which leaves the builder usable for further calls.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityStructure.h"

#include <initializer_list>
#include <map>
#include <memory>

// Fluent maker of an entity structure: each with... adds a field (the first definition of an id
// within one kind stays) and returns a copy of the builder.
class ZRSQLENTITIES_EXPORT ZrSqlEntityStructureBuilder
{
public:
    // The constructor is private, so a chain has to begin here.
    static ZrSqlEntityStructureBuilder ForTable(const QString &aTableName);

    ZrSqlEntityStructureBuilder withId(int aFieldId, const ZrSqlEntityIdField &aField);
    // Inserting through ZrStandardSqlEntities draws an id from aSequence when the caller gives
    // none; with an empty name the caller must supply the id, or the insert throws.
    ZrSqlEntityStructureBuilder withId(int aFieldId, const QString &aName, const QString &aSequence);
    ZrSqlEntityStructureBuilder withData(int aFieldId, const ZrSqlEntityDataField &aField);
    ZrSqlEntityStructureBuilder withData(int aFieldId, const QString &aName);
    ZrSqlEntityStructureBuilder withOneToOne(int aFieldId, const ZrSqlEntityOneToOneField &aField);
    ZrSqlEntityStructureBuilder withOneToOne(int aFieldId, const QString &aName,
                                             const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                                             int aTargetFieldId);
    ZrSqlEntityStructureBuilder withOneToMany(int aFieldId, const ZrSqlEntityOneToManyField &aField);
    // Selecting a row loads the target rows whose aTargetFieldId equals the row's value of
    // aOwnFieldId.
    ZrSqlEntityStructureBuilder withOneToMany(int aFieldId, int aOwnFieldId,
                                              const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                                              int aTargetFieldId);
    ZrSqlEntityStructureBuilder withOneToMany(int aFieldId, std::initializer_list<int> aOwnFieldIds,
                                              const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                                              std::initializer_list<int> aTargetFieldIds);

    std::shared_ptr<const ZrSqlEntityStructure> build() const;

private:
    explicit ZrSqlEntityStructureBuilder(const QString &aTableName);

    QString tableName;
    // The map types match the constructor parameters of ZrSqlEntityStructure, so build passes them
    // without conversion. Their const values cannot be reassigned once stored.
    std::map<int, const ZrSqlEntityIdField> idFields;
    std::map<int, const ZrSqlEntityDataField> dataFields;
    std::map<int, const ZrSqlEntityOneToOneField> oneToOneFields;
    std::map<int, const ZrSqlEntityOneToManyField> oneToManyFields;
};
