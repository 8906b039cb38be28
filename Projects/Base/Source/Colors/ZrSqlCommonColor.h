/*
 * Wraps a shared entity row and answers the questions of ZrCommonColor from it; the two user
 * getters go through user().
 */
#pragma once

#include "ZrBaseExport.h"
#include "ZrCommonColor.h"

class ZrSqlEntityResult;

// A common colour read from its sys_colors row.
class ZRBASE_EXPORT ZrSqlCommonColor : public ZrCommonColor
{
public:
    // aResult must not be null: the getters dereference it without a check.
    explicit ZrSqlCommonColor(const std::shared_ptr<const ZrSqlEntityResult> &aResult);
    ZrSqlCommonColor(const ZrSqlCommonColor &) = default;
    ~ZrSqlCommonColor() override;

    QDateTime creationDate() const override;
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userCreated() const override;
    QDateTime lastChangeDate() const override;
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userLastChanged() const override;
    int systemId() const override;
    // Always opaque; a null id_color is black.
    QColor color() const override;
    int colorValue() const override;

private:
    // aFieldId is a one-to-one field: 4 for the creator, 5 for the last changer.
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> user(int aFieldId) const;

    // Copies of the object share this row.
    std::shared_ptr<const ZrSqlEntityResult> result;
};
