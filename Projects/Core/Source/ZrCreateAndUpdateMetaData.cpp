/*
 * Fills a record whose members are all const, so the constructors are the only place where values
 * can be set.
 */
#include "ZrCreateAndUpdateMetaData.h"

#include "ZrUserWithAliasAndName.h"

// creationDate is declared before lastChangeDate and therefore reads the clock first.
ZrCreateAndUpdateMetaData::ZrCreateAndUpdateMetaData()
    : creationDate(QDateTime::currentDateTime())
    , lastChangeDate(QDateTime::currentDateTime())
{
}

ZrCreateAndUpdateMetaData::ZrCreateAndUpdateMetaData(
    const QDateTime &creationDate, const QDateTime &lastChangeDate,
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userCreated,
    std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> userLastChanged)
    : userCreated(userCreated)
    , userLastChanged(userLastChanged)
    , creationDate(creationDate)
    , lastChangeDate(lastChangeDate)
{
}

ZrCreateAndUpdateMetaData::ZrCreateAndUpdateMetaData(const ZrCreateAndUpdateMetaData &other) = default;

// Const members cannot be moved from, so this delegates to the copy constructor and shares the
// user objects.
ZrCreateAndUpdateMetaData::ZrCreateAndUpdateMetaData(ZrCreateAndUpdateMetaData &&other)
    : ZrCreateAndUpdateMetaData(static_cast<const ZrCreateAndUpdateMetaData &>(other))
{
}

ZrCreateAndUpdateMetaData::~ZrCreateAndUpdateMetaData() = default;
