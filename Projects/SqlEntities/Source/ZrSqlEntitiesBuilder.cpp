/*
 * Carries the entity structure from For to withDatabase, which pairs it with a database in a
 * second builder. Nothing is created in the database by these steps.
 */
#include "ZrSqlEntitiesBuilder.h"

ZrSqlEntitiesBuilder::ZrSqlEntitiesBuilder(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure)
    : structure(aStructure)
{
}

ZrSqlEntitiesBuilder::~ZrSqlEntitiesBuilder() = default;

ZrSqlEntitiesBuilder ZrSqlEntitiesBuilder::For(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure)
{
    return ZrSqlEntitiesBuilder(aStructure);
}

ZrSqlEntitiesBuilderWithDatabase
ZrSqlEntitiesBuilder::withDatabase(const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase) const
{
    // A new object per call, so one first step can serve several databases.
    return ZrSqlEntitiesBuilderWithDatabase(structure, aDatabase);
}
