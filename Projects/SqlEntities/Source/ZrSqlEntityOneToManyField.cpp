/*
 * Stores the link between a row and its dependent rows as two lists of field ids matched by
 * position.
 */
#include "ZrSqlEntityOneToManyField.h"

// Both lists need the same length and order, since entry i of one belongs to entry i of the other.
ZrSqlEntityOneToManyField::ZrSqlEntityOneToManyField(const QList<int> &aFieldIds,
                                                     const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                                                     const QList<int> &aTargetFieldIds)
    : fieldIds(aFieldIds), targetStructure(aTargetStructure), targetFieldIds(aTargetFieldIds)
{
}

ZrSqlEntityOneToManyField::ZrSqlEntityOneToManyField(int aFieldId,
                                                     const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                                                     int aTargetFieldId)
    : fieldIds({aFieldId}), targetStructure(aTargetStructure), targetFieldIds({aTargetFieldId})
{
}
