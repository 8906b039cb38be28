#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityDataField.h"
#include "ZrSqlEntityIdField.h"
#include "ZrSqlEntityOneToManyField.h"
#include "ZrSqlEntityOneToOneField.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <utility>

// One table as the entity mapper sees it: its name and its fields, addressed by field id.
// Immutable; made by ZrSqlEntityStructureBuilder.
class ZRSQLENTITIES_EXPORT ZrSqlEntityStructure
{
public:
    ZrSqlEntityStructure(const QString &aTableName, const std::map<int, const ZrSqlEntityIdField> &aIdFields,
                         const std::map<int, const ZrSqlEntityDataField> &aDataFields,
                         const std::map<int, const ZrSqlEntityOneToOneField> &aOneToOneFields,
                         const std::map<int, const ZrSqlEntityOneToManyField> &aOneToManyFields);

    QString fieldName(int aFieldId) const;
    QString fieldNameUpper(int aFieldId) const;
    // Id, data, then one-to-one field names, each qualified as "alias.name" when aAlias is set.
    QStringList fieldNames(const QString &aAlias) const;
    QStringList fieldNames(const QString &aAlias, const QList<int> &aFieldIds) const;
    // The select list of one-to-one field aFieldId's target; std::out_of_range for other ids.
    QStringList oneToOnefieldNames(int aFieldId, const QString &aAlias) const;

    bool hasIdField(int aFieldId) const;
    bool hasDataField(int aFieldId) const;
    bool hasOneToOneField(int aFieldId) const;
    bool hasOneToManyField(int aFieldId) const;
    bool hasField(int aFieldId) const;
    bool hasFields() const;

    const QString tableName;
    const std::map<int, const ZrSqlEntityIdField> idFields;
    const std::map<int, const ZrSqlEntityDataField> dataFields;
    const std::map<int, const ZrSqlEntityOneToOneField> oneToOneFields;
    const std::map<int, const ZrSqlEntityOneToManyField> oneToManyFields;

private:
    std::map<int, std::pair<QString, QString>> namedFields;
};
