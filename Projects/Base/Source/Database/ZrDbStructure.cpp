/*
 * Answers look-ups in the table catalogue with statements prepared once per transaction.
 * startTransaction() starts the transaction and prepares them, and stopTransaction() deletes them
 * and rolls back, so the statements live exactly as long as the open period. A look-up made while
 * idle opens the catalogue by itself.
 */
#include "ZrDbStructure.h"

#include "ZrSqlStatement.h"
#include "ZrSqlVariantList.h"

ZrDbStructure::ZrDbStructure(ZrSqlDatabase &database)
    : m_database(database), m_transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction)
{
}

ZrDbStructure::~ZrDbStructure()
{
    // Deletes the statements and ends a transaction still open, while the transaction member is
    // still alive.
    stopTransaction();
}

void ZrDbStructure::startTransaction()
{
    // The transaction has to run before the statements are prepared in it.
    m_transaction.startWaiting();
    prepareFindField();
    prepareFindRelations();
}

void ZrDbStructure::stopTransaction()
{
    // The statements were built on the transaction and go first; the null pointers make the next
    // startTransaction() prepare them afresh.
    delete m_fieldStatement;
    m_fieldStatement = nullptr;
    for (ZrSqlStatement *&statement : m_relationStatements) {
        delete statement;
        statement = nullptr;
    }
    // Only read: nothing to keep.
    if (m_transaction.isStarted())
        m_transaction.rollBackWaiting();
}

void ZrDbStructure::prepareFindField()
{
    if (m_fieldStatement)
        return;
    m_fieldStatement = new ZrSqlStatement(m_database, m_transaction);
    // The condition on t.tablename undoes the left join for fields without a table record: a
    // comparison with null is not true, so they are never found.
    m_fieldStatement->prepareWaiting(
        QStringLiteral("select t.id, t.tablename, t.transname, t.namealias, f.id, f.fieldname, f.transname, "
                       "f.fieldtype from db_transfields f left join db_transtables t on t.id=f.id_table where "
                       "upper(t.tablename)=upper(?) and upper(f.fieldname)=upper(?)"));
}

void ZrDbStructure::prepareFindRelations()
{
    // Both statements are made together, so the first one stands for the pair.
    if (m_relationStatements[0])
        return;
    m_relationStatements[0] = new ZrSqlStatement(m_database, m_transaction);
    m_relationStatements[1] = new ZrSqlStatement(m_database, m_transaction);
    // One text serves both directions; %1 becomes the column to search, as a column name cannot be
    // a bound parameter.
    const QString sql = QStringLiteral(
        "select r.primary_table, r.secondary_table, r.primary_key, r.secondary_key, r.relationship, "
        "r.relationtable from db_relations r where r.%1=?");
    m_relationStatements[0]->prepareWaiting(sql.arg(QLatin1String("primary_table")));
    m_relationStatements[1]->prepareWaiting(sql.arg(QLatin1String("secondary_table")));
}

bool ZrDbStructure::splitFieldSpecifier(const QString &specifier, QString &table, QString &field)
{
    // "orders.id" gives "orders" and "id", "a.b.c" gives "a" and "b.c", and "orders." passes with
    // an empty field name; ".id" has its point at 0 and is refused.
    const int point = specifier.indexOf(QLatin1Char('.'));
    if (point <= 0)
        return false;
    table = specifier.left(point);
    field = specifier.mid(point + 1);
    return true;
}

bool ZrDbStructure::resolveField(const QString &specifier, ZrTransTable &table, ZrTransField &field)
{
    // Remembers whether the caller had opened the catalogue: a transaction started here is stopped
    // again at the end, while the caller's stays open with its statements.
    const bool wasStarted = m_transaction.isStarted();
    if (!wasStarted)
        startTransaction();
    bool found = false;
    QString tableName;
    QString fieldName;
    if (splitFieldSpecifier(specifier, tableName, fieldName)) {
        m_fieldStatement->setParam(0, ZrSqlVariant(tableName));
        m_fieldStatement->setParam(1, ZrSqlVariant(fieldName));
        m_fieldStatement->executeWaiting();
        ZrSqlVariantList row;
        if (m_fieldStatement->fetchRow(row)) {
            // Columns 0 to 3 describe the table and 4 to 7 the field, in the order of the select.
            table = ZrTransTable(row.at(0).asInt32(0), row.at(1).asString(), row.at(2).asString(),
                                 row.at(3).asString());
            field = ZrTransField(row.at(4).asInt32(0), row.at(5).asString(), row.at(6).asString(),
                                 row.at(7).asString());
            found = true;
        }
    }
    if (!wasStarted)
        stopTransaction();
    return found;
}

bool ZrDbStructure::findRelations(int tableId, QVector<ZrDbRelation> &relations, bool detail)
{
    // A transaction started here stays open for further look-ups until stopTransaction() or the
    // destructor.
    if (!m_transaction.isStarted())
        startTransaction();
    // Index 0 searches primary_table, the master side, and index 1 secondary_table, the detail
    // side.
    ZrSqlStatement *statement = m_relationStatements[detail ? 1 : 0];
    statement->setParam(0, ZrSqlVariant(tableId));
    statement->executeWaiting();
    ZrSqlVariantList row;
    while (statement->fetchRow(row)) {
        relations.append(ZrDbRelation(row.at(0).asInt32(0), row.at(1).asInt32(0), row.at(2).asString(),
                                      row.at(3).asString(), ZrDbRelation::relationTypeFromInt(row.at(4).asInt32(0)),
                                      row.at(5).asString()));
    }
    // True also when no relation was found; the caller has to look at the vector, which keeps its
    // earlier entries.
    return true;
}
