#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

#include <memory>

class ZrSqlEntityStructure;

// A column that refers to a field of another structure.
struct ZRSQLENTITIES_EXPORT ZrSqlEntityOneToOneField
{
    ZrSqlEntityOneToOneField(const QString &aName, const std::shared_ptr<const ZrSqlEntityStructure> &aTargetStructure,
                             int aTargetFieldId);

    QString name;
    QString nameUpper;
    std::shared_ptr<const ZrSqlEntityStructure> targetStructure;
    int targetFieldId;
};
