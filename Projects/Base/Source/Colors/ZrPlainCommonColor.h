/*
 * Declares a ZrCommonColor whose answers are all fixed at construction. The getters read members
 * that no method here changes, and equality still follows the system id alone.
 */
#pragma once

#include "ZrBaseExport.h"
#include "ZrCommonColor.h"

// A common colour held as plain values.
class ZRBASE_EXPORT ZrPlainCommonColor : public ZrCommonColor
{
public:
    // The values are taken unchecked: an invalid colour or a null date is stored as it stands.
    ZrPlainCommonColor(int aSystemId, QColor aColor, const QDateTime &aCreationDate, const QDateTime &aLastChangeDate,
                       const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> &aUserCreated,
                       const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> &aUserLastChanged);
    ZrPlainCommonColor(const ZrPlainCommonColor &) = default;
    // With a move constructor declared and no assignment operator, assignment is deleted: an
    // object can be copied but not overwritten.
    ZrPlainCommonColor(ZrPlainCommonColor &&) = default;
    ~ZrPlainCommonColor() override;

    QDateTime creationDate() const override { return m_creationDate; }
    // The optional and the pointer inside it can be empty independently, so callers must test
    // both.
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userCreated() const override { return m_userCreated; }
    QDateTime lastChangeDate() const override { return m_lastChangeDate; }
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userLastChanged() const override
    {
        return m_userLastChanged;
    }
    int systemId() const override { return m_systemId; }
    QColor color() const override { return m_color; }
    int colorValue() const override;

private:
    int m_systemId;
    QColor m_color;
    QDateTime m_creationDate;
    QDateTime m_lastChangeDate;
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> m_userCreated;
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> m_userLastChanged;
};
