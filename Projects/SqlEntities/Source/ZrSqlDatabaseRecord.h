#pragma once

#include "ZrSqlRecord.h"
#include "ZrSqlVariantList.h"

#include <QMap>

#include <memory>

// One fetched row with the column-alias map of its result; -1 and no value for a name that is
// not a column alias.
class ZrSqlDatabaseRecord : public ZrSqlRecord
{
public:
    ZrSqlDatabaseRecord(const ZrSqlVariantList &aRow, const std::shared_ptr<QMap<QString, int>> &aFieldNameToIndex);
    // Takes the row over.
    ZrSqlDatabaseRecord(ZrSqlVariantList &&aRow, const std::shared_ptr<QMap<QString, int>> &aFieldNameToIndex);
    ~ZrSqlDatabaseRecord() override;

    int getIndexForFieldNameUpper(const QString &aFieldName) const override;
    QVariant getValueForFieldNameUpper(const QString &aFieldName) const override;
    QVariant getValueForFieldIndex(int aIndex) const override;

    // The alias map, shared by every record of one result: records with the same map answer
    // every name alike.
    const std::shared_ptr<QMap<QString, int>> &columnNames() const { return fieldNameToIndex; }

private:
    ZrSqlVariantList row;
    std::shared_ptr<QMap<QString, int>> fieldNameToIndex;
};
