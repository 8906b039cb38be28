/*
 * Ends the builder chain: holds the structure and database and passes both to a
 * ZrStandardSqlEntities.
 */
#include "ZrSqlEntitiesBuilderWithDatabase.h"

#include "ZrStandardSqlEntities.h"

ZrSqlEntitiesBuilderWithDatabase::ZrSqlEntitiesBuilderWithDatabase(
    const std::shared_ptr<const ZrSqlEntityStructure> &aStructure, const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase)
    : structure(aStructure), database(aDatabase)
{
}

ZrSqlEntitiesBuilderWithDatabase::~ZrSqlEntitiesBuilderWithDatabase() = default;

std::shared_ptr<ZrSqlEntities> ZrSqlEntitiesBuilderWithDatabase::build() const
{
    // Repositories built from one builder are separate objects but share its structure and
    // database.
    return std::make_shared<ZrStandardSqlEntities>(structure, database);
}
