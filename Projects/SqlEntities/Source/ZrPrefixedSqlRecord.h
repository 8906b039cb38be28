#pragma once

#include "ZrSqlRecord.h"

#include <memory>

// A view of a record that puts a prefix in front of every name it is asked for: how the
// columns of a joined table are read under the target's own field names.
class ZrPrefixedSqlRecord : public ZrSqlRecord
{
public:
    // The record itself for an empty prefix, else a view with the prefix in upper case; the
    // null pointer for a null record.
    static std::shared_ptr<ZrSqlRecord> Create(QString aPrefix, const std::shared_ptr<ZrSqlRecord> &aRecord);

    ZrPrefixedSqlRecord(const QString &aPrefix, const std::shared_ptr<ZrSqlRecord> &aRecord);
    ~ZrPrefixedSqlRecord() override;

    int getIndexForFieldNameUpper(const QString &aFieldName) const override;
    QVariant getValueForFieldNameUpper(const QString &aFieldName) const override;
    QVariant getValueForFieldIndex(int aIndex) const override;

private:
    const QString prefix;
    const std::shared_ptr<ZrSqlRecord> record;
};
