/*
 * Keeps a column's name and its upper-case form, computed once.
 */
#include "ZrSqlEntityDataField.h"

ZrSqlEntityDataField::ZrSqlEntityDataField(const QString &aName)
    : name(aName), nameUpper(aName.toUpper())
{
}
