/*
 * Builds the colour source from the inside out: the SQL source is wrapped by the defaults and
 * these by the cache, which is the object callers receive.
 */
#include "ZrGlobalCommonColorsFactory.h"

#include "ZrCachedCommonColors.h"
#include "ZrDefaultCommonColors.h"
#include "ZrSqlCommonColors.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlTransaction.h"

std::shared_ptr<ZrCommonColors> ZrGlobalCommonColorsFactory::factory() const
{
    // Requires an existing data connection, because the transaction is opened on it at once.
    ZrSqlDatabase *database = GetDatabaseData();
    const auto transaction = std::make_shared<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    const auto entities = ZrSqlDatabaseForEntities::Create(database, transaction, true);
    const auto stored = std::make_shared<ZrSqlCommonColors>(entities);
    const auto defaults = std::make_shared<ZrDefaultCommonColors>(stored);
    return std::make_shared<ZrCachedCommonColors>(defaults);
}
