/*
 * Maps named colour roles to rows of sys_colors. The role methods pass a fixed identifier to
 * color(), which selects the row by systemId, wraps it in a ZrSqlCommonColor and returns its
 * converted colour. SqlCommonColorStructure defines the field ids that both color() and
 * ZrSqlCommonColor rely on.
 */
#include "ZrSqlCommonColors.h"

#include "TheEntity.h"
#include "ZrSqlCommonColor.h"
#include "ZrSqlEntities.h"
#include "ZrSqlEntitiesBuilder.h"
#include "ZrSqlEntityStructureBuilder.h"
#include "ZrSqlUserWithAliasAndName.h"

namespace {

// Calls a function defined further down during static initialisation; this works because the
// structure is created on the first call and is not itself a namespace-scope object.
const ZrSqlEntitiesBuilder commonColorBuilder = SqlCommonColorEntityBuilder();

} // namespace

std::shared_ptr<const ZrSqlEntityStructure> SqlCommonColorStructure()
{
    // C++ initialises a local static once even when several threads arrive together; later calls
    // share the same structure.
    static const std::shared_ptr<const ZrSqlEntityStructure> structure =
        ZrSqlEntityStructureBuilder::ForTable(QStringLiteral("sys_colors"))
            .withId(0, QStringLiteral("systemId"), QString())
            .withData(1, QStringLiteral("id_color"))
            .withData(2, QStringLiteral("creationdate"))
            .withData(3, QStringLiteral("lastchangedate"))
            .withOneToOne(4, QStringLiteral("usercreated"), SqlUserWithAliasAndNameStructure(), 0)
            .withOneToOne(5, QStringLiteral("userlastchanged"), SqlUserWithAliasAndNameStructure(), 0)
            .build();
    return structure;
}

ZrSqlEntitiesBuilder SqlCommonColorEntityBuilder()
{
    return ZrSqlEntitiesBuilder::For(SqlCommonColorStructure());
}

ZrSqlCommonColors::ZrSqlCommonColors(const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase)
    : database(aDatabase)
{
}

ZrSqlCommonColors::~ZrSqlCommonColors() = default;

QColor ZrSqlCommonColors::color(int aId)
{
    // The file-wide builder is const and created without a database; each lookup binds this
    // object's database to a copy.
    const auto entities = ZrSqlEntitiesBuilder(commonColorBuilder).withDatabase(database).build();
    const ZrSqlEntityFieldConditions conditions = TheEntity().where(0).is(QVariant(aId));
    const auto row = entities->selectOne(conditions);
    // The invalid QColor lets callers tell a missing row from a stored black, which is valid.
    if (!row)
        return QColor();
    const auto stored = std::make_shared<const ZrSqlCommonColor>(*row);
    return stored->color();
}

QColor ZrSqlCommonColors::alternativeRowColor1()
{
    return color(ZrAlternativeRowColor1);
}

QColor ZrSqlCommonColors::alternativeRowColor2()
{
    return color(ZrAlternativeRowColor2);
}

QColor ZrSqlCommonColors::selectionInList()
{
    return color(ZrSelectionInListColor);
}

QColor ZrSqlCommonColors::deletedData()
{
    return color(ZrDeletedDataColor);
}

QColor ZrSqlCommonColors::highlightingInList()
{
    return color(ZrHighlightingInListColor);
}

QColor ZrSqlCommonColors::postedItemsInDocument()
{
    return color(ZrPostedItemsInDocumentColor);
}

QColor ZrSqlCommonColors::trafficlightRed()
{
    return color(ZrTrafficlightRedColor);
}

QColor ZrSqlCommonColors::trafficlightYellow()
{
    return color(ZrTrafficlightYellowColor);
}

QColor ZrSqlCommonColors::trafficlightGreen()
{
    return color(ZrTrafficlightGreenColor);
}

QColor ZrSqlCommonColors::highlightingInInput()
{
    return color(ZrHighlightingInInputColor);
}

QColor ZrSqlCommonColors::highlightingInStatus()
{
    return color(ZrHighlightingInStatusColor);
}
