/*
 * Holds what a repository needs until build is called. The return type is the ZrSqlEntities
 * interface, so callers do not depend on the implementing class, but they must include
 * ZrSqlEntities.h to use the result.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <memory>

class ZrSqlEntities;
class ZrSqlEntityDatabase;
class ZrSqlEntityStructure;

// Second step: structure and database; build makes a new repository each time.
class ZRSQLENTITIES_EXPORT ZrSqlEntitiesBuilderWithDatabase
{
public:
    // Public because ZrSqlEntitiesBuilder, a separate class, makes this object.
    ZrSqlEntitiesBuilderWithDatabase(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                                     const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase);
    ZrSqlEntitiesBuilderWithDatabase(const ZrSqlEntitiesBuilderWithDatabase &) = default;
    ZrSqlEntitiesBuilderWithDatabase(ZrSqlEntitiesBuilderWithDatabase &&) = default;
    // The const members rule out assignment; copying is still possible.
    ZrSqlEntitiesBuilderWithDatabase &operator=(const ZrSqlEntitiesBuilderWithDatabase &) = delete;
    ~ZrSqlEntitiesBuilderWithDatabase();

    std::shared_ptr<ZrSqlEntities> build() const;

private:
    const std::shared_ptr<const ZrSqlEntityStructure> structure;
    const std::shared_ptr<ZrSqlEntityDatabase> database;
};
