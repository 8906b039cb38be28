/*
 * Builds the stack of common colours over the current data database. The transaction goes into the
 * entities, these into the stored colours, and defaults and cache are laid on top; a request
 * travels the other way, from the cache down.
 */
#include "ZrGlobalCommonColorsFactory.h"

#include "ZrCachedCommonColors.h"
#include "ZrDefaultCommonColors.h"
#include "ZrLogger.h"
#include "ZrSqlCommonColors.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlTransaction.h"

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

std::shared_ptr<ZrCommonColors> ZrGlobalCommonColorsFactory::factory() const
{
    // Looked up on each call, while a chain made earlier stays with the database it was built on.
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrGlobalCommonColorsFactory::factory", QStringLiteral("No data database"));
        return nullptr;
    }
    const auto transaction = std::make_shared<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    const auto entities = ZrSqlDatabaseForEntities::Create(database, transaction, true);
    const auto stored = std::make_shared<ZrSqlCommonColors>(entities);
    const auto defaults = std::make_shared<ZrDefaultCommonColors>(stored);
    return std::make_shared<ZrCachedCommonColors>(defaults);
}
