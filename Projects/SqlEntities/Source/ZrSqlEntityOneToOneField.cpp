/*
 * Records a referring column with its target and derives the upper-case name once, when the field
 * is built.
 */
#include "ZrSqlEntityOneToOneField.h"

ZrSqlEntityOneToOneField::ZrSqlEntityOneToOneField(const QString &aName,
                                                   const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                                                   int aTargetFieldId)
    : name(aName), nameUpper(aName.toUpper()), targetStructure(aTargetStructure), targetFieldId(aTargetFieldId)
{
}
