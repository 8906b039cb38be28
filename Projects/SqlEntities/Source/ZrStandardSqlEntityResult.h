#pragma once

#include "ZrSqlEntityResult.h"

#include <QMap>

class ZrSqlEntityColumnIndexes;
class ZrSqlEntityStructure;
class ZrSqlRecord;

// A mapped row over its record; column indexes are looked up once per field id, or come with
// the row from the select's own lookup.
class ZrStandardSqlEntityResult : public ZrSqlEntityResult
{
public:
    using OneToOneResults = QMap<int, std::optional<std::shared_ptr<const ZrSqlEntityResult>>>;
    using OneToManyResults = QMap<int, QList<std::shared_ptr<const ZrSqlEntityResult>>>;

    ZrStandardSqlEntityResult(OneToOneResults &aOneToOneResults, OneToManyResults &aOneToManyResults,
                              const std::shared_ptr<ZrSqlRecord> &aRecord,
                              const std::shared_ptr<const ZrSqlEntityStructure> &aStructure);
    // Reads the record by the columns given instead of looking its names up.
    ZrStandardSqlEntityResult(OneToOneResults &aOneToOneResults, OneToManyResults &aOneToManyResults,
                              const std::shared_ptr<ZrSqlRecord> &aRecord,
                              const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                              const std::shared_ptr<const ZrSqlEntityColumnIndexes> &aColumns);
    ~ZrStandardSqlEntityResult() override;

    QVariant value(int aFieldId) const override;
    std::optional<std::shared_ptr<const ZrSqlEntityResult>> oneToOne(int aFieldId) const override;
    QList<std::shared_ptr<const ZrSqlEntityResult>> oneToMany(int aFieldId) const override;

private:
    OneToOneResults oneToOneResults;
    OneToManyResults oneToManyResults;
    std::shared_ptr<ZrSqlRecord> record;
    std::shared_ptr<const ZrSqlEntityStructure> structure;
    std::shared_ptr<const ZrSqlEntityColumnIndexes> columns;
    mutable QMap<int, int> columnIndexes;
};
