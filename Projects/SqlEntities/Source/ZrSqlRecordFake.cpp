/*
 * Answers lookups by name and by index from a sorted map. The Create overloads that take values
 * upper-case the names first, because lookups compare names exactly as given; the constructor
 * relies on that. An index is a position among the sorted keys, not the order in which the values
 * were passed.
 */
#include "ZrSqlRecordFake.h"

#include <QStringList>

std::shared_ptr<ZrSqlRecord> ZrSqlRecordFake::Create(const QMap<QString, QVariant> &aValues)
{
    QMap<QString, QVariant> upper;
    for (auto value = aValues.cbegin(); value != aValues.cend(); ++value)
        upper.insert(value.key().toUpper(), value.value());
    return std::make_shared<ZrSqlRecordFake>(std::move(upper), Private());
}

std::shared_ptr<ZrSqlRecord> ZrSqlRecordFake::Create(const std::initializer_list<std::pair<QString, QVariant>> &aValues)
{
    QMap<QString, QVariant> upper;
    // Names that differ only in case share one entry and the later value wins: ("id", 1), ("ID",
    // 2) leaves ID with 2.
    for (const auto &value : aValues)
        upper.insert(value.first.toUpper(), value.second);
    return std::make_shared<ZrSqlRecordFake>(std::move(upper), Private());
}

std::shared_ptr<ZrSqlRecord> ZrSqlRecordFake::Create()
{
    return std::make_shared<ZrSqlRecordFake>(QMap<QString, QVariant>(), Private());
}

// make_shared needs a public constructor; the Private argument keeps code outside the class from
// naming the tag it takes.
ZrSqlRecordFake::ZrSqlRecordFake(QMap<QString, QVariant> &&aValues, Private)
    : values(std::move(aValues))
{
}

ZrSqlRecordFake::ZrSqlRecordFake(ZrSqlRecordFake &&other)
    : ZrSqlRecord(other), values(other.values)
{
}

ZrSqlRecordFake::~ZrSqlRecordFake() = default;

int ZrSqlRecordFake::getIndexForFieldNameUpper(const QString &aFieldName) const
{
    // With NAME and ID stored, ID answers 0 and NAME 1; an unknown name answers -1.
    return values.keys().indexOf(aFieldName);
}

QVariant ZrSqlRecordFake::getValueForFieldNameUpper(const QString &aFieldName) const
{
    return values.value(aFieldName);
}

QVariant ZrSqlRecordFake::getValueForFieldIndex(int aIndex) const
{
    const QStringList keys = values.keys();
    if (aIndex < 0 || aIndex >= keys.size())
        return QVariant();
    return getValueForFieldNameUpper(keys.at(aIndex));
}
