#pragma once

#include "ZrSqlEntitiesExport.h"

#include <QString>
#include <QVariant>

// One row, read by upper-case column name or by column index.
class ZRSQLENTITIES_EXPORT ZrSqlRecord
{
public:
    ZrSqlRecord() = default;
    ZrSqlRecord(const ZrSqlRecord &) = default;
    ZrSqlRecord &operator=(const ZrSqlRecord &) = default;
    virtual ~ZrSqlRecord() {}

    virtual int getIndexForFieldNameUpper(const QString &aFieldName) const = 0;
    virtual QVariant getValueForFieldNameUpper(const QString &aFieldName) const = 0;
    virtual QVariant getValueForFieldIndex(int aIndex) const = 0;
};
