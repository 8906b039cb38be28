/*
 * Returns its preset fragment whatever the column name, and leaves the query it is given
 * untouched.
 */
#include "ZrSqlEntityConditionFake.h"

ZrSqlEntityConditionFake::ZrSqlEntityConditionFake(const QString &aFragment)
    : fragment(aFragment)
{
}

ZrSqlEntityConditionFake::~ZrSqlEntityConditionFake() = default;

const QString ZrSqlEntityConditionFake::asSqlFragment(const QString &) const
{
    return fragment;
}

void ZrSqlEntityConditionFake::bindValueTo(const std::shared_ptr<ZrSqlEntityBindableQuery> &) const
{
}
