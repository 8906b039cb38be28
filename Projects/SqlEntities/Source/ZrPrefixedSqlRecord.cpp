/*
 * Reads a record through a name prefix: lookups by name go to the wrapped record with the prefix
 * in front, so with "OWNER_" a request for "NAME" asks for "OWNER_NAME". Views can be nested, and
 * the outermost record's prefix then comes first.
 */
#include "ZrPrefixedSqlRecord.h"

std::shared_ptr<ZrSqlRecord> ZrPrefixedSqlRecord::Create(QString aPrefix, const std::shared_ptr<ZrSqlRecord> &aRecord)
{
    if (aPrefix.isEmpty() || !aRecord)
        return aRecord;
    // The constructor keeps its prefix as given, so the upper case that the name lookups rely on
    // is made here.
    return std::make_shared<ZrPrefixedSqlRecord>(aPrefix.toUpper(), aRecord);
}

ZrPrefixedSqlRecord::ZrPrefixedSqlRecord(const QString &aPrefix, const std::shared_ptr<ZrSqlRecord> &aRecord)
    : prefix(aPrefix), record(aRecord)
{
}

ZrPrefixedSqlRecord::~ZrPrefixedSqlRecord() = default;

int ZrPrefixedSqlRecord::getIndexForFieldNameUpper(const QString &aFieldName) const
{
    return record->getIndexForFieldNameUpper(prefix + aFieldName);
}

QVariant ZrPrefixedSqlRecord::getValueForFieldNameUpper(const QString &aFieldName) const
{
    return record->getValueForFieldNameUpper(prefix + aFieldName);
}

QVariant ZrPrefixedSqlRecord::getValueForFieldIndex(int aIndex) const
{
    // Indexes already count the wrapped record's columns, so no prefix applies.
    return record->getValueForFieldIndex(aIndex);
}
