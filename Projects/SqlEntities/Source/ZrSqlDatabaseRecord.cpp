/*
 * Answers lookups on one fetched row. A name is turned into an index through the shared alias map,
 * and the value is then read from the row by that index. Both constructors refuse a null map, so
 * the lookups use it without a test.
 */
#include "ZrSqlDatabaseRecord.h"

#include <stdexcept>

ZrSqlDatabaseRecord::ZrSqlDatabaseRecord(const ZrSqlVariantList &aRow,
                                         const std::shared_ptr<QMap<QString, int>> &aFieldNameToIndex)
    : row(aRow), fieldNameToIndex(aFieldNameToIndex)
{
    if (!fieldNameToIndex)
        throw std::runtime_error("fieldNameToIndex is null");
}

ZrSqlDatabaseRecord::ZrSqlDatabaseRecord(ZrSqlVariantList &&aRow,
                                         const std::shared_ptr<QMap<QString, int>> &aFieldNameToIndex)
    : row(std::move(aRow)), fieldNameToIndex(aFieldNameToIndex)
{
    if (!fieldNameToIndex)
        throw std::runtime_error("fieldNameToIndex is null");
}

ZrSqlDatabaseRecord::~ZrSqlDatabaseRecord() = default;

int ZrSqlDatabaseRecord::getIndexForFieldNameUpper(const QString &aFieldName) const
{
    // The match is exact, including case: the name has to be spelled as the alias is in the map.
    return fieldNameToIndex->value(aFieldName, -1);
}

QVariant ZrSqlDatabaseRecord::getValueForFieldNameUpper(const QString &aFieldName) const
{
    const int index = getIndexForFieldNameUpper(aFieldName);
    if (index < 0)
        return QVariant();
    return getValueForFieldIndex(index);
}

QVariant ZrSqlDatabaseRecord::getValueForFieldIndex(int aIndex) const
{
    // aIndex must be a column of this row. The -1 for an unknown name has to be caught before this
    // call, as getValueForFieldNameUpper does, since the cast would turn it into a huge index.
    return row[static_cast<unsigned int>(aIndex)].asVariant();
}
