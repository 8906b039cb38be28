#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlRecord.h"

#include <QMap>

#include <initializer_list>
#include <memory>
#include <utility>

// A record over a map of names to values; names are upper-cased when it is made and columns
// are numbered in ascending name order.
class ZRSQLENTITIES_EXPORT ZrSqlRecordFake : public ZrSqlRecord
{
    struct Private
    {
        explicit Private() = default;
    };

public:
    static std::shared_ptr<ZrSqlRecord> Create(const QMap<QString, QVariant> &aValues);
    static std::shared_ptr<ZrSqlRecord> Create(const std::initializer_list<std::pair<QString, QVariant>> &aValues);
    static std::shared_ptr<ZrSqlRecord> Create();

    ZrSqlRecordFake(QMap<QString, QVariant> &&aValues, Private);
    ZrSqlRecordFake(const ZrSqlRecordFake &) = default;
    ZrSqlRecordFake(ZrSqlRecordFake &&other);
    ~ZrSqlRecordFake() override;

    int getIndexForFieldNameUpper(const QString &aFieldName) const override;
    QVariant getValueForFieldNameUpper(const QString &aFieldName) const override;
    // An invalid QVariant outside 0 ... count - 1.
    QVariant getValueForFieldIndex(int aIndex) const override;

private:
    QMap<QString, QVariant> values;
};
