#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>

// A plain column of an entity structure.
struct ZRSQLENTITIES_EXPORT ZrSqlEntityDataField
{
    explicit ZrSqlEntityDataField(const QString &aName);

    QString name;
    QString nameUpper;
};
