/*
 * Declares the interface through which callers read and write a table without seeing SQL
 * statements being prepared or run. Fields are named by integer ids, and values travel in maps
 * keyed by those ids. ZrSqlEntitiesBuilderWithDatabase::build returns an implementation behind
 * this type. The operations are const, so a const repository can still change the table.
 */
#pragma once

#include "ZrSqlEntitiesExport.h"
#include "ZrSqlEntityFieldConditions.h"
#include "ZrSqlEntitySortCondition.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class ZrSqlEntityResult;

// The rows of one table: selected as entity results, inserted, updated and removed by field id.
class ZRSQLENTITIES_EXPORT ZrSqlEntities
{
public:
    ZrSqlEntities() = default;
    ZrSqlEntities(const ZrSqlEntities &) = default;
    ZrSqlEntities &operator=(const ZrSqlEntities &) = default;
    virtual ~ZrSqlEntities() {}

    virtual std::optional<std::shared_ptr<const ZrSqlEntityResult>>
    selectOne(const ZrSqlEntityFieldConditions &aConditions) const = 0;
    // Takes the SQL text and its values apart, so the values need not be written into the text.
    virtual QList<std::shared_ptr<const ZrSqlEntityResult>> selectMany(const QString &aSql,
                                                                       const QList<QVariant> &aValues) const = 0;
    // An empty optional for aSort means that no sort condition is given.
    virtual QList<std::shared_ptr<const ZrSqlEntityResult>>
    selectMany(const ZrSqlEntityFieldConditions &aConditions,
               const std::optional<ZrSqlEntitySortCondition> &aSort) const = 0;
    // A WithValues chain can be passed as aValues, since it converts to this map.
    virtual void update(const ZrSqlEntityFieldConditions &aConditions, const QMap<int, QVariant> &aValues) const = 0;
    // Here the caller supplies the ids in a map of their own; the other overload takes values
    // alone.
    virtual QMap<int, QVariant> insert(const QMap<int, QVariant> &aIds, const QMap<int, QVariant> &aValues) const = 0;
    virtual QMap<int, QVariant> insert(const QMap<int, QVariant> &aValues) const = 0;
    virtual void remove(const ZrSqlEntityFieldConditions &aConditions) const = 0;
};
