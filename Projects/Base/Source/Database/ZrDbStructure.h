#pragma once

#include "ZrBaseExport.h"

#include "ZrDbRelation.h"
#include "ZrSqlTransaction.h"
#include "ZrTransField.h"
#include "ZrTransTable.h"

#include <QString>
#include <QVector>

class ZrSqlDatabase;
class ZrSqlStatement;

// Looks up the catalogue tables db_transtables, db_transfields and db_relations. Idle it holds
// no transaction; startTransaction() opens the catalogue for many look-ups, stopTransaction()
// closes it. SQL errors throw ZrSqlException. One thread at a time.
class ZRBASE_EXPORT ZrDbStructure
{
public:
    explicit ZrDbStructure(ZrSqlDatabase &database);
    ~ZrDbStructure();
    ZrDbStructure(const ZrDbStructure &) = delete;
    ZrDbStructure &operator=(const ZrDbStructure &) = delete;

    void startTransaction();
    void stopTransaction();

    // The table and field records of "table.field", names compared ignoring case; false, the
    // out-parameters untouched, when there is none.
    bool resolveField(const QString &specifier, ZrTransTable &table, ZrTransField &field);
    // Appends the relations in which the table is the detail (detail true) or the master.
    bool findRelations(int tableId, QVector<ZrDbRelation> &relations, bool detail);

    // Splits at the first point: false without one or when it comes first.
    static bool splitFieldSpecifier(const QString &specifier, QString &table, QString &field);

private:
    void prepareFindField();
    void prepareFindRelations();

    ZrSqlDatabase &m_database;
    ZrSqlTransaction m_transaction;
    ZrSqlStatement *m_fieldStatement = nullptr;
    ZrSqlStatement *m_relationStatements[2] = {nullptr, nullptr};
};
