/*
 * Gives callers a blocking statement by passing its calls to a ZrSqlStatementImpl, which talks to
 * the connection's worker thread. The statement itself keeps only the last SQL text in m_sql,
 * which lets prepareWaiting skip a repeated prepare and paramCount answer without a request; sql()
 * asks the implementation instead. The implementation is a QObject child of the statement, and
 * reset replaces it with a new one.
 */
#include "ZrSqlStatement.h"

#include "ZrLogger.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlStatementImpl.h"
#include "ZrSqlTransaction.h"

namespace {

const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

// Hexadecimal with at least eight digits, zero-padded: 0x1a2b is logged as 00001a2b.
QString address(const void *pointer)
{
    return QStringLiteral("%1").arg(quintptr(pointer), 8, 16, QLatin1Char('0'));
}

} // namespace

ZrSqlStatement::ZrSqlStatement(ZrSqlDatabase &database, ZrSqlTransaction &transaction)
    : m_impl(new ZrSqlStatementImpl(this, database.impl(), transaction.impl())),
      m_database(&database),
      m_transaction(&transaction)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlStatement::ZrSqlStatement", "ZrSqlStatement::ctor, this: %1, m_impl: %2",
           address(this), address(m_impl));
    connect(m_impl, &ZrSqlStatementImpl::preparedWaiting, this, &ZrSqlStatement::preparedWaiting);
}

// Once the delegated constructor has finished, the object counts as constructed, so the destructor
// runs when prepareWaiting throws and the handle is released.
ZrSqlStatement::ZrSqlStatement(ZrSqlDatabase &database, ZrSqlTransaction &transaction, const QString &sql)
    : ZrSqlStatement(database, transaction)
{
    prepareWaiting(sql);
}

ZrSqlStatement::~ZrSqlStatement()
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlStatement::~ZrSqlStatement", "ZrSqlStatement::dtor, this: %1, m_impl: %2",
           address(this), address(m_impl));
    // The implementation is deleted later, by the QObject base as a child; cutting the connections
    // here keeps its signals from a statement already half destroyed.
    disconnect(m_impl, nullptr, this, nullptr);
}

void ZrSqlStatement::prepareWaiting(const QString &sql)
{
    // The text is compared first, so the blocking isPrepared request is made only for a repeated
    // text.
    if (sql == m_sql && m_impl->isPrepared())
        return;
    m_impl->prepareWaiting(sql);
    // Recorded only after success: when the prepare throws, m_sql keeps the earlier text. The
    // executeWaiting overloads with a text do the same.
    m_sql = sql;
}

bool ZrSqlStatement::savePrepareWaiting(const QString &sql)
{
    const bool prepared = m_impl->savePrepareWaiting(sql);
    // Recorded even on failure, unlike in prepareWaiting; a later prepareWaiting with this text
    // still prepares as long as isPrepared gives false.
    m_sql = sql;
    return prepared;
}

void ZrSqlStatement::executeWaiting()
{
    m_impl->executeWaiting();
}

void ZrSqlStatement::executeWaiting(const QString &sql)
{
    m_impl->executeWaiting(sql);
    m_sql = sql;
}

void ZrSqlStatement::executeWaiting(const ZrSqlVariantList &params)
{
    m_impl->executeWaiting(params);
}

void ZrSqlStatement::executeWaiting(const QString &sql, const ZrSqlVariantList &params)
{
    m_impl->executeWaiting(sql, params);
    m_sql = sql;
}

void ZrSqlStatement::setParam(int position, const ZrSqlVariant &value)
{
    m_impl->setParam(position, value);
}

void ZrSqlStatement::setParams(const ZrSqlVariantList &values)
{
    // Stops at the first value that throws; the values before it stay set.
    for (unsigned int i = 0; i < values.count(); ++i)
        m_impl->setParam(int(i), values[i]);
}

ZrSqlVariant ZrSqlStatement::param(unsigned int position)
{
    return m_impl->param(position);
}

ZrSqlVariantList ZrSqlStatement::params()
{
    return m_impl->params();
}

int ZrSqlStatement::paramCount() const
{
    return int(m_sql.count(QLatin1Char('?')));
}

bool ZrSqlStatement::fetchRow(ZrSqlVariantList &row)
{
    return m_impl->fetchRow(row);
}

void ZrSqlStatement::getValues(ZrSqlVariantList &row) const
{
    m_impl->getValues(row);
}

ZrSqlVariant ZrSqlStatement::fieldByName(const ZrSqlVariantList &row, const QString &columnName)
{
    // The index comes from this statement's current columns, so row has to be a row of the same
    // statement text. A negative index means the name was not found.
    const int index = columnIndex(columnName);
    if (index < 0)
        throw std::out_of_range("invalid vector subscript");
    return row.at(unsigned(index));
}

int ZrSqlStatement::affectedRows()
{
    return m_impl->affectedRows();
}

bool ZrSqlStatement::isPrepared() const
{
    return m_impl->isPrepared();
}

QString ZrSqlStatement::sql()
{
    return m_impl->sql();
}

QString ZrSqlStatement::plan()
{
    return QString();
}

// Each column query is a blocking round trip to the worker, so a loop over columns does better to
// read columnCount once.
QString ZrSqlStatement::columnName(int index) { return m_impl->info(StatementInfo::ColumnName, index).toString(); }
QString ZrSqlStatement::columnAlias(int index) { return m_impl->info(StatementInfo::ColumnAlias, index).toString(); }
QString ZrSqlStatement::columnTable(int index) { return m_impl->info(StatementInfo::ColumnTable, index).toString(); }
QString ZrSqlStatement::columnTableAlias(int index)
{
    return m_impl->info(StatementInfo::ColumnRelationAlias, index).toString();
}
ZrSqlType ZrSqlStatement::columnType(int index)
{
    return ZrSqlType(m_impl->info(StatementInfo::ColumnType, index).toInt());
}
int ZrSqlStatement::columnSubType(int index) { return m_impl->info(StatementInfo::ColumnSubtype, index).toInt(); }
int ZrSqlStatement::columnSize(int index) { return m_impl->info(StatementInfo::ColumnSize, index).toInt(); }
int ZrSqlStatement::columnScale(int index) { return m_impl->info(StatementInfo::ColumnScale, index).toInt(); }
int ZrSqlStatement::columnCount() { return m_impl->info(StatementInfo::ColumnCount, 0).toInt(); }
int ZrSqlStatement::columnIndex(const QString &columnName)
{
    return m_impl->info(StatementInfo::ColumnIndex, columnName).toInt();
}

void ZrSqlStatement::reset()
{
    // The new half first: when it cannot be made, the statement keeps the old one.
    auto *fresh = new ZrSqlStatementImpl(this, m_database->impl(), m_transaction->impl());
    // Drops every connection from the old half to this object, including those a derived class
    // made, which is why ZrSqlStatementAsync connects again in its own reset.
    disconnect(m_impl, nullptr, this, nullptr);
    m_impl->deleteLater();
    m_impl = fresh;
    connect(m_impl, &ZrSqlStatementImpl::preparedWaiting, this, &ZrSqlStatement::preparedWaiting);
    m_sql.clear();
}
