/*
 * Presents one sys_colors row as a common colour, reading the fields from the held row on each
 * call. The numbers 0 to 5 are the field ids of SqlCommonColorStructure; renumbering there means
 * renumbering here.
 */
#include "ZrSqlCommonColor.h"

#include "ZrColorHelpers.h"
#include "ZrSqlEntityResult.h"
#include "ZrSqlUserWithAliasAndName.h"

ZrSqlCommonColor::ZrSqlCommonColor(const std::shared_ptr<const ZrSqlEntityResult> &aResult)
    : result(aResult)
{
}

ZrSqlCommonColor::~ZrSqlCommonColor() = default;

QDateTime ZrSqlCommonColor::creationDate() const
{
    return result->value(2).toDateTime();
}

std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> ZrSqlCommonColor::userCreated() const
{
    return user(4);
}

QDateTime ZrSqlCommonColor::lastChangeDate() const
{
    return result->value(3).toDateTime();
}

std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> ZrSqlCommonColor::userLastChanged() const
{
    return user(5);
}

int ZrSqlCommonColor::systemId() const
{
    return result->value(0).toInt();
}

QColor ZrSqlCommonColor::color() const
{
    return ConvertToQColor(colorValue());
}

int ZrSqlCommonColor::colorValue() const
{
    return result->value(1).toInt();
}

std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> ZrSqlCommonColor::user(int aFieldId) const
{
    const auto row = result->oneToOne(aFieldId);
    // Two levels can be empty: the lookup and the row it holds. Both give nullopt, so a filled
    // optional never contains a null pointer.
    if (!row || !*row)
        return std::nullopt;
    return std::shared_ptr<const ZrUserWithAliasAndName>(std::make_shared<ZrSqlUserWithAliasAndName>(*row));
}
