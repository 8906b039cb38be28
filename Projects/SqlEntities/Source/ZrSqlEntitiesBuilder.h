/*
 * Starts the chain For(structure).withDatabase(database).build(). The private constructor makes
 * For the entry point, and the split into two types means build cannot be called before a database
 * is given.
 */
#pragma once

#include "ZrSqlEntitiesBuilderWithDatabase.h"
#include "ZrSqlEntitiesExport.h"

#include <memory>

class ZrSqlEntityDatabase;
class ZrSqlEntityStructure;

// First step of making a repository: the structure; withDatabase gives the second.
class ZRSQLENTITIES_EXPORT ZrSqlEntitiesBuilder
{
public:
    static ZrSqlEntitiesBuilder For(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure);

    ZrSqlEntitiesBuilder(const ZrSqlEntitiesBuilder &) = default;
    // The const member cannot be moved from, so a move copies the pointer and the source stays
    // usable.
    ZrSqlEntitiesBuilder(ZrSqlEntitiesBuilder &&) = default;
    ZrSqlEntitiesBuilder &operator=(const ZrSqlEntitiesBuilder &) = delete;
    ~ZrSqlEntitiesBuilder();

    ZrSqlEntitiesBuilderWithDatabase withDatabase(const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase) const;

private:
    explicit ZrSqlEntitiesBuilder(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure);

    const std::shared_ptr<const ZrSqlEntityStructure> structure;
};
