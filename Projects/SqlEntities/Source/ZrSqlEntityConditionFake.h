/*
 * Lets SQL assembly be exercised with a known piece of text in place of a real condition.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityCondition.h"

// A condition with a preset fragment that binds nothing.
class ZRSQLENTITIES_EXPORT ZrSqlEntityConditionFake : public ZrSqlEntityCondition
{
public:
    // The fragment should hold no "?": with nothing bound for it, the next condition's value would
    // take its position.
    explicit ZrSqlEntityConditionFake(const QString &aFragment);
    ZrSqlEntityConditionFake(const ZrSqlEntityConditionFake &) = default;
    ZrSqlEntityConditionFake(ZrSqlEntityConditionFake &&) = default;
    ~ZrSqlEntityConditionFake() override;

    const QString asSqlFragment(const QString &aColumnName) const override;
    void bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &aQuery) const override;

private:
    const QString fragment;
};
