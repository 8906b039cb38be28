/*
 * Describes a one-to-many link, which has no column of its own: it joins on fields of both
 * structures, and so carries no name.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QList>

#include <memory>

class ZrSqlEntityStructure;

// Rows of another structure whose fields targetFieldIds[i] hold this row's fields fieldIds[i].
struct ZRSQLENTITIES_EXPORT ZrSqlEntityOneToManyField
{
    ZrSqlEntityOneToManyField(const QList<int> &aFieldIds,
                              const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                              const QList<int> &aTargetFieldIds);
    ZrSqlEntityOneToManyField(int aFieldId, const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                              int aTargetFieldId);

    // With {0, 1} here and {4, 2} in targetFieldIds, target field 4 matches field 0 and target
    // field 2 matches field 1.
    QList<int> fieldIds;
    std::shared_ptr<const ZrSqlEntityStructure> targetStructure;
    QList<int> targetFieldIds;
};
