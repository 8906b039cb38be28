#pragma once

#include "ZrFactoryLegacyExport.h"
#include "ZrPocoRepository.h"
#include "ZrSqlVariantList.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>

class ZrEntityColumns;
class ZrEntityInfo;
class ZrEntityRow;

// Turns POCOs into insert, delete, update and select texts whose values travel only as "?"
// parameters, and leaves running them to a back-end. A caller's condition text enters the
// statements unchanged: it is the caller's SQL. A POCO without a row is written by nobody.
class ZRFACTORYLEGACY_EXPORT ZrDatabaseRepository : public ZrPocoRepository
{
public:
    // Gets one fetched row's values in select-list order; false stops the fetching.
    using RowCallback = std::function<bool(const ZrSqlVariantList &)>;

    ZrDatabaseRepository();
    ZrDatabaseRepository(const ZrDatabaseRepository &other);
    ZrDatabaseRepository(ZrDatabaseRepository &&other) noexcept;
    ZrDatabaseRepository &operator=(const ZrDatabaseRepository &other);
    ZrDatabaseRepository &operator=(ZrDatabaseRepository &&other) noexcept;
    ~ZrDatabaseRepository() override;

    // Inserts the values the row holds.
    void create(const std::shared_ptr<ZrPoco> &poco) override;
    // Deletes by the primary key (by every column for a table without one); throws
    // std::runtime_error before anything runs when a primary-key value is null.
    void drop(const std::shared_ptr<ZrPoco> &poco) override;
    // Writes every value the row holds into the row of its primary key; throws
    // std::runtime_error before anything runs when the table has no primary key or a
    // primary-key value is null.
    void update(const std::shared_ptr<ZrPoco> &poco) override;

    virtual bool hasSharedTransaction() const = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual void setAutoCommit(bool autoCommit) = 0;
    // With an empty callback no row is fetched.
    virtual void execute(const QString &sql, const ZrSqlVariantList &params, const RowCallback &callback) = 0;
    virtual void execute(const QString &sql, const ZrSqlVariantList &params);
    // The row's values, then params, with where (keyword included) after the SET list.
    virtual void update(const std::shared_ptr<ZrPoco> &poco, const QString &where, const ZrSqlVariantList &params);
    virtual int genId(const QString &generator) = 0;

    // Every column of the POCO's table; where holds the keyword ("where ID = ?").
    QVector<std::shared_ptr<ZrEntityRow>> filter(std::shared_ptr<ZrPoco> poco, const QString &where,
                                                 const ZrSqlVariantList &params);
    std::shared_ptr<ZrEntityRow> filterSingle(std::shared_ptr<ZrPoco> poco, const QString &where,
                                              const ZrSqlVariantList &params);
    // Any select: one POCO per row, its values under "0", "1", ...; all of them share one
    // column list that grows by a row's columns for every row.
    QVector<std::shared_ptr<ZrPoco>> filter(const QString &sql, const ZrSqlVariantList &params);

    const QString &getDefaultAlias() const;
    void setDefaultAlias(const QString &alias);
    void setUseAlias(bool use);
    QString wrapFieldInAlias(const QString &field) const;
    QString wrapTableAlias(const QString &table) const;

protected:
    QVector<std::shared_ptr<ZrEntityRow>> executeFilter(std::shared_ptr<ZrEntityInfo> info, const QString &sql,
                                                        const QStringList &columns, const ZrSqlVariantList &params);
    // Values beyond the names are ignored.
    std::shared_ptr<ZrEntityRow> fetch(std::shared_ptr<ZrEntityInfo> info, const QStringList &columns,
                                       const ZrSqlVariantList &values);
    QStringList getColumnStringList(std::shared_ptr<ZrEntityColumns> columns) const;
    QStringList getColumnPrimaryKeyStringList(std::shared_ptr<ZrEntityColumns> columns) const;
    QString getFilterStatement(std::shared_ptr<ZrPoco> poco, const QString &where) const;
    QString getFilterStatementSingle(std::shared_ptr<ZrPoco> poco, const QString &where) const;

private:
    bool m_useAlias = false;
    QString m_defaultAlias;
};
