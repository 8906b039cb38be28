/*
 * Fills a key column's description and derives the upper-case name once, at construction; a later
 * change to name does not reach nameUpper.
 */
#include "ZrSqlEntityIdField.h"

// sequence stays empty here, which marks a key without a sequence.
ZrSqlEntityIdField::ZrSqlEntityIdField(const QString &aName)
    : name(aName), nameUpper(aName.toUpper())
{
}

ZrSqlEntityIdField::ZrSqlEntityIdField(const QString &aName, const QString &aSequence)
    : name(aName), nameUpper(aName.toUpper()), sequence(aSequence)
{
}

ZrSqlEntityIdField::ZrSqlEntityIdField(const QString &aName, const std::optional<QString> &aSequence)
    : name(aName), nameUpper(aName.toUpper()), sequence(aSequence)
{
}
