#include "ZrDelphiCommonColors.h"

#include "ZrCachedCommonColors.h"
#include "ZrColorHelpers.h"
#include "ZrDefaultCommonColors.h"
#include "ZrLogger.h"
#include "ZrSqlCommonColors.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlTransaction.h"

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrIDelphiCommonColors::~ZrIDelphiCommonColors() = default;

ZrDelphiCommonColors::ZrDelphiCommonColors(const std::shared_ptr<ZrCommonColors> &aColors)
    : colors(aColors)
{
}

ZrDelphiCommonColors::~ZrDelphiCommonColors() = default;

int ZrDelphiCommonColors::alternativeRowColor1()
{
    return ConvertToInt(colors->alternativeRowColor1());
}

int ZrDelphiCommonColors::alternativeRowColor2()
{
    return ConvertToInt(colors->alternativeRowColor2());
}

int ZrDelphiCommonColors::selectionInList()
{
    return ConvertToInt(colors->selectionInList());
}

int ZrDelphiCommonColors::deletedData()
{
    return ConvertToInt(colors->deletedData());
}

int ZrDelphiCommonColors::highlightingInList()
{
    return ConvertToInt(colors->highlightingInList());
}

int ZrDelphiCommonColors::postedItemsInDocument()
{
    return ConvertToInt(colors->postedItemsInDocument());
}

int ZrDelphiCommonColors::trafficlightRed()
{
    return ConvertToInt(colors->trafficlightRed());
}

int ZrDelphiCommonColors::trafficlightYellow()
{
    return ConvertToInt(colors->trafficlightYellow());
}

int ZrDelphiCommonColors::trafficlightGreen()
{
    return ConvertToInt(colors->trafficlightGreen());
}

ZrIDelphiCommonColors *CreateCommonColors()
{
    ZrSqlDatabase *database = GetDatabaseData();
    if (!database) {
        ZR_LOG(s_logger, ZrLogger::Warning, "CreateCommonColors", QStringLiteral("No data database"));
        return nullptr;
    }
    // Read-only: nothing in the chain writes, and the transaction lives as long as the host
    // keeps the object.
    const auto transaction = std::make_shared<ZrSqlTransaction>(*database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
    const auto entities = ZrSqlDatabaseForEntities::Create(database, transaction, true);
    const auto stored = std::make_shared<ZrSqlCommonColors>(entities);
    const auto defaults = std::make_shared<ZrDefaultCommonColors>(stored);
    return new ZrDelphiCommonColors(std::make_shared<ZrCachedCommonColors>(defaults));
}

void DeleteCommonColors(ZrIDelphiCommonColors *aColors)
{
    delete aColors;
}
