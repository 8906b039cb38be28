/*
 * Selects, inserts, updates and removes rows of the table that one structure describes, with
 * fields addressed by field id. Reads return results with their related rows attached, and insert
 * returns the ids it used. The state sits in a private Impl, so forward declarations of the
 * collaborators are enough here.
 */
#pragma once

#include "ZrSqlEntities.h"
#include "ZrSqlEntitiesExport.h"

#include <memory>

class ZrSqlEntityDatabase;
class ZrSqlEntityStatementBuilderFactory;
class ZrSqlEntityStructure;

// The entity repository over the database port: SQL from a statement builder per statement,
// one-to-one rows joined into the SELECT, one-to-many rows by a sub-select per row.
class ZRSQLENTITIES_EXPORT ZrStandardSqlEntities : public ZrSqlEntities
{
public:
    ZrStandardSqlEntities(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                          const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase);
    // Sub-selects for one-to-many targets use aFactory too; the shorter constructor passes the
    // standard one.
    ZrStandardSqlEntities(const std::shared_ptr<const ZrSqlEntityStructure> &aStructure,
                          const std::shared_ptr<ZrSqlEntityDatabase> &aDatabase,
                          const std::shared_ptr<const ZrSqlEntityStatementBuilderFactory> &aFactory);
    ZrStandardSqlEntities(const ZrStandardSqlEntities &other);
    ZrStandardSqlEntities &operator=(const ZrStandardSqlEntities &) = delete;
    ~ZrStandardSqlEntities() override;

    // Gives nullopt when there are no conditions, no row or no valid id; throws for a condition on
    // a data field and for a second row.
    std::optional<std::shared_ptr<const ZrSqlEntityResult>>
    selectOne(const ZrSqlEntityFieldConditions &aConditions) const override;
    QList<std::shared_ptr<const ZrSqlEntityResult>> selectMany(const QString &aSql,
                                                               const QList<QVariant> &aValues) const override;
    QList<std::shared_ptr<const ZrSqlEntityResult>>
    selectMany(const ZrSqlEntityFieldConditions &aConditions,
               const std::optional<ZrSqlEntitySortCondition> &aSort) const override;
    void update(const ZrSqlEntityFieldConditions &aConditions, const QMap<int, QVariant> &aValues) const override;
    // aIds may hold some or none of the id fields; the rest are generated.
    QMap<int, QVariant> insert(const QMap<int, QVariant> &aIds, const QMap<int, QVariant> &aValues) const override;
    QMap<int, QVariant> insert(const QMap<int, QVariant> &aValues) const override;
    void remove(const ZrSqlEntityFieldConditions &aConditions) const override;

private:
    struct Impl;
    // Impl is incomplete here, so the destructor that deletes it is defined in the .cpp.
    std::unique_ptr<Impl> d;
};
