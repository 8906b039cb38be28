/*
 * Stores the given values unchanged and derives only the integer form of the colour.
 */
#include "ZrPlainCommonColor.h"

#include "ZrColorHelpers.h"

ZrPlainCommonColor::ZrPlainCommonColor(
    int aSystemId, QColor aColor, const QDateTime &aCreationDate, const QDateTime &aLastChangeDate,
    const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> &aUserCreated,
    const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> &aUserLastChanged)
    : m_systemId(aSystemId)
    , m_color(aColor)
    , m_creationDate(aCreationDate)
    , m_lastChangeDate(aLastChangeDate)
    , m_userCreated(aUserCreated)
    , m_userLastChanged(aUserLastChanged)
{
}

ZrPlainCommonColor::~ZrPlainCommonColor() = default;

int ZrPlainCommonColor::colorValue() const
{
    // Computed on each call, so it cannot disagree with color(): 210, 232, 240 gives 0x00F0E8D2.
    return ConvertToInt(m_color);
}
