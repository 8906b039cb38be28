/*
 * Declares a statement bound to one database and one transaction, and a row that lives apart from
 * it. Work runs from Prepare through Set and Execute to Fetch and Get, while Execute with SQL text
 * takes the first steps in one call. The statement keeps its parameters and its result columns in
 * two RowData members, and its flags record how far it has come. RowImpl owns a RowData of its
 * own, from which its inline getters answer without asking the statement.
 */
#pragma once

#include "Ibpp.h"
#include "IbppRefCounted.h"
#include "IbppRowData.h"

#include <memory>

namespace IBPP {

// Forward declarations are enough here, since only pointers to these classes appear; a source file
// that calls their members needs the full headers.
class DatabaseImpl;
class TransactionImpl;

// Holds counted references to its database and its transaction, so neither object is destroyed
// while the statement exists.
class StatementImpl : public RefCounted<IStatement>
{
public:
    StatementImpl(Database database, Transaction transaction);
    ~StatementImpl() override;

    Database DatabasePtr() const override { return m_database; }
    Transaction TransactionPtr() const override { return m_transaction; }

    // May be called again with other SQL on the same object, which then stands for the new
    // statement.
    void Prepare(const std::string &sql) override;
    bool Prepared() const override { return m_prepared; }
    const std::string &Sql() const override { return m_sql; }
    void Execute() override;
    void Execute(const std::string &sql) override;
    // Gives the cursor a name that another statement in the same transaction can use in WHERE
    // CURRENT OF. An unprepared statement, one that opens no cursor, or an empty name ends in a
    // LogicException.
    void CursorExecute(const std::string &cursor) override;
    // Returns false once no row is left, so it can drive a while loop.
    bool Fetch() override;
    bool Fetch(Row &row) override;
    void Close() override;
    int AffectedRows() override;
    STT Type() override;
    void Plan(std::string &plan) override;

    int Parameters() override;
    SDT ParameterType(int parameter) override;
    int ParameterSubtype(int parameter) override;
    int ParameterSize(int parameter) override;
    int ParameterScale(int parameter) override;

    // Parameters are numbered from 1, as are the columns below.
    void SetNull(int parameter) override;
    void Set(int parameter, bool value) override;
    void Set(int parameter, const char *value) override;
    void Set(int parameter, const void *bytes, int length) override;
    void Set(int parameter, const std::string &value) override;
    void Set(int parameter, int16_t value) override;
    void Set(int parameter, int32_t value) override;
    void Set(int parameter, int64_t value) override;
    void Set(int parameter, float value) override;
    void Set(int parameter, double value) override;
    void Set(int parameter, const Timestamp &value) override;
    void Set(int parameter, const Date &value) override;
    void Set(int parameter, const Time &value) override;
    void Set(int parameter, const Blob &value) override;

    int Columns() override;
    int ColumnNum(const std::string &name) override;
    const char *ColumnName(int column) override;
    const char *ColumnAlias(int column) override;
    const char *ColumnTable(int column) override;
    SDT ColumnType(int column) override;
    int ColumnSubtype(int column) override;
    int ColumnSize(int column) override;
    int ColumnScale(int column) override;
    const char *TableAlias(int column) override;

    bool IsNull(int column) override;
    // The result tells about NULL, not about success: true means the column is NULL, and value
    // then keeps what the caller put there. Presetting -1 and ignoring the result therefore reads
    // NULL as -1.
    bool Get(int column, bool &value) override;
    bool Get(int column, std::string &value) override;
    bool Get(int column, int16_t &value) override;
    bool Get(int column, int32_t &value) override;
    bool Get(int column, int64_t &value) override;
    bool Get(int column, float &value) override;
    bool Get(int column, double &value) override;
    bool Get(int column, Timestamp &value) override;
    bool Get(int column, Date &value) override;
    bool Get(int column, Time &value) override;
    bool Get(int column, Blob &value) override;
    bool GetText(int column, char *buffer, int capacity) override;

    // The attachment is going: its server statement goes with it.
    void invalidate();

private:
    DatabaseImpl *database() const;
    TransactionImpl *transaction() const;
    void requirePrepared(const char *context) const;
    void requireRow(const char *context) const;
    void closeCursor();
    std::string info(char item, size_t size);
    void loadTableAliases();

    // Members are destroyed in reverse order, so the reference to the transaction is released
    // before the one to the database.
    Database m_database;
    Transaction m_transaction;
    isc_stmt_handle m_handle = 0;
    std::string m_sql;
    bool m_prepared = false;
    STT m_type = stUnknown;
    // Parameters and columns share one class and are set up here with different words only.
    RowData m_parameters{"Parameter"};
    RowData m_columns{"Column"};
    bool m_cursorOpen = false;
    bool m_executed = false;
    // EXECUTE PROCEDURE returns its row with the execution.
    bool m_procedureRow = false;
    // Such a row has no cursor behind it that could report an end, so handing it out is tracked
    // separately.
    bool m_procedureRowFetched = false;
    bool m_hasRow = false;
    bool m_aliasesLoaded = false;
    std::vector<std::string> m_tableAliases;
    // One string serves all these getters: a later call can replace the text behind an earlier
    // pointer, and the pointer ends with the statement. Copy the text to keep it.
    std::string m_text; // returned by the const char* getters
};

// A fetched row, kept apart from its statement.
class RowImpl : public RefCounted<IRow>
{
public:
    // Takes over the data. It must not be null, because the inline getters dereference it without
    // a test.
    explicit RowImpl(std::unique_ptr<RowData> data);

    int Columns() override { return m_data->count(); }
    int ColumnNum(const std::string &name) override { return m_data->numberOf(name); }
    const char *ColumnName(int column) override;
    const char *ColumnAlias(int column) override;
    const char *ColumnTable(int column) override;
    SDT ColumnType(int column) override { return m_data->type(column); }
    int ColumnSubtype(int column) override { return m_data->subtype(column); }
    int ColumnSize(int column) override { return m_data->size(column); }
    int ColumnScale(int column) override { return m_data->scale(column); }

    bool IsNull(int column) override { return m_data->isNull(column); }
    bool Get(int column, bool &value) override { return m_data->get(column, value); }
    bool Get(int column, std::string &value) override { return m_data->get(column, value); }
    bool Get(int column, int16_t &value) override { return m_data->get(column, value); }
    bool Get(int column, int32_t &value) override { return m_data->get(column, value); }
    bool Get(int column, int64_t &value) override { return m_data->get(column, value); }
    bool Get(int column, float &value) override { return m_data->get(column, value); }
    bool Get(int column, double &value) override { return m_data->get(column, value); }
    bool Get(int column, Timestamp &value) override { return m_data->get(column, value); }
    bool Get(int column, Date &value) override { return m_data->get(column, value); }
    bool Get(int column, Time &value) override { return m_data->get(column, value); }

private:
    // Sole owner of the values, which are freed with the row.
    std::unique_ptr<RowData> m_data;
    std::string m_text;
};

} // namespace IBPP
