/*
 * Bridges the Qt colour interface to a host that takes plain integers. CreateCommonColors stacks
 * stored colours, defaults and a cache and wraps them in a ZrDelphiCommonColors. Each getter hands
 * its entry name, interface method and colour id to answer, which makes the call under
 * ZrGuardedCall and converts the QColor. The host holds the raw pointer until it passes it to
 * DeleteCommonColors.
 */
#include "ZrDelphiCommonColors.h"

#include "ZrCachedCommonColors.h"
#include "ZrColorHelpers.h"
#include "ZrDefaultCommonColors.h"
#include "ZrGuardedCall.h"
#include "ZrLogger.h"
#include "ZrSqlCommonColors.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabaseForEntities.h"
#include "ZrSqlTransaction.h"

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

// The host cannot catch C++ exceptions: a colour that cannot be read (a lost connection) is
// logged and answered with its default.
int answer(const char *aEntry, ZrCommonColors &aColors, QColor (ZrCommonColors::*aAsk)(), ZrCommonColorId aId)
{
    // The fallback is computed before the guard runs, which works without a database because the
    // palette is fixed. The lambda delays the real read until the guard is in place. For
    // ZrTrafficlightRedColor the fallback 250, 193, 196 becomes 0x00C4C1FA.
    return ZrGuardedCall(s_logger, aEntry, ConvertToInt(ZrDefaultCommonColors::defaultColor(aId)),
                         [&] { return ConvertToInt((aColors.*aAsk)()); });
}

} // namespace

ZrIDelphiCommonColors::~ZrIDelphiCommonColors() = default;

// aColors must not be null: the getters dereference it before answer and its guard are entered.
ZrDelphiCommonColors::ZrDelphiCommonColors(const std::shared_ptr<ZrCommonColors> &aColors)
    : colors(aColors)
{
}

ZrDelphiCommonColors::~ZrDelphiCommonColors() = default;

int ZrDelphiCommonColors::alternativeRowColor1()
{
    return answer("ZrDelphiCommonColors::alternativeRowColor1", *colors,
                  &ZrCommonColors::alternativeRowColor1, ZrAlternativeRowColor1);
}

int ZrDelphiCommonColors::alternativeRowColor2()
{
    return answer("ZrDelphiCommonColors::alternativeRowColor2", *colors,
                  &ZrCommonColors::alternativeRowColor2, ZrAlternativeRowColor2);
}

int ZrDelphiCommonColors::selectionInList()
{
    return answer("ZrDelphiCommonColors::selectionInList", *colors,
                  &ZrCommonColors::selectionInList, ZrSelectionInListColor);
}

int ZrDelphiCommonColors::deletedData()
{
    return answer("ZrDelphiCommonColors::deletedData", *colors,
                  &ZrCommonColors::deletedData, ZrDeletedDataColor);
}

int ZrDelphiCommonColors::highlightingInList()
{
    return answer("ZrDelphiCommonColors::highlightingInList", *colors,
                  &ZrCommonColors::highlightingInList, ZrHighlightingInListColor);
}

int ZrDelphiCommonColors::postedItemsInDocument()
{
    return answer("ZrDelphiCommonColors::postedItemsInDocument", *colors,
                  &ZrCommonColors::postedItemsInDocument, ZrPostedItemsInDocumentColor);
}

int ZrDelphiCommonColors::trafficlightRed()
{
    return answer("ZrDelphiCommonColors::trafficlightRed", *colors,
                  &ZrCommonColors::trafficlightRed, ZrTrafficlightRedColor);
}

int ZrDelphiCommonColors::trafficlightYellow()
{
    return answer("ZrDelphiCommonColors::trafficlightYellow", *colors,
                  &ZrCommonColors::trafficlightYellow, ZrTrafficlightYellowColor);
}

// The last of the nine entries; highlightingInInput and highlightingInStatus are not offered to
// the host.
int ZrDelphiCommonColors::trafficlightGreen()
{
    return answer("ZrDelphiCommonColors::trafficlightGreen", *colors,
                  &ZrCommonColors::trafficlightGreen, ZrTrafficlightGreenColor);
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
    // The defaults sit below the cache, so the cache receives colours whose gaps are already
    // filled.
    const auto defaults = std::make_shared<ZrDefaultCommonColors>(stored);
    // Only the outermost object is a raw pointer. Deleting it drops its reference to the cache,
    // and the shared pointers release the rest of the chain.
    return new ZrDelphiCommonColors(std::make_shared<ZrCachedCommonColors>(defaults));
}

void DeleteCommonColors(ZrIDelphiCommonColors *aColors)
{
    // The virtual destructor of the interface makes this delete reach the derived object, and it
    // runs in the module that allocated it.
    delete aColors;
}
