/*
 * Turns a row of sys_users into a user object and a user back into the id to store, with the
 * structure below fixing the field positions that the constructor reads.
 */
#include "ZrSqlUserWithAliasAndName.h"

#include "ZrSqlEntityResult.h"
#include "ZrSqlEntityStructureBuilder.h"

// Positions 0, 1 and 2 must stay in step with the fields declared in
// SqlUserWithAliasAndNameStructure.
ZrSqlUserWithAliasAndName::ZrSqlUserWithAliasAndName(const std::shared_ptr<const ZrSqlEntityResult> &aResult)
    : ZrUserWithAliasAndName(aResult->value(0).toInt(), aResult->value(1).toString(), aResult->value(2).toString())
{
}

QVariant ZrSqlUserWithAliasAndName::OptionalUserToId(
    const std::optional<std::shared_ptr<const ZrUserWithAliasAndName>> &aUser)
{
    // An optional that holds a null pointer counts as no user too.
    if (aUser && *aUser)
        return QVariant((*aUser)->id());
    return QVariant(1);
}

std::shared_ptr<const ZrSqlEntityStructure> SqlUserWithAliasAndNameStructure()
{
    static const std::shared_ptr<const ZrSqlEntityStructure> structure =
        ZrSqlEntityStructureBuilder::ForTable(QStringLiteral("sys_users"))
            .withId(0, QStringLiteral("id"), QString())
            .withData(1, QStringLiteral("u_us"))
            .withData(2, QStringLiteral("name"))
            .build();
    return structure;
}
