/*
 * Prepares and executes SQL through the client library's DSQL calls and delivers the results.
 * Prepare describes the statement into two RowData objects, one for columns and one for
 * parameters. The Set overloads fill the parameters, Execute sends them, and Fetch puts one row at
 * a time into the column buffers, from which the Get overloads read. Flags record how far a
 * statement has come, and the guard methods throw when a step was left out. A Row filled by Fetch
 * holds its own copy and does not change with later fetches.
 */
#include "IbppStatementImpl.h"

#include "IbppBlobImpl.h"
#include "IbppDatabaseImpl.h"
#include "IbppTransactionImpl.h"

#include <cstring>

namespace IBPP {

namespace {

// Codes without a case of their own become stUnsupported; stUnknown is kept for Prepare, when the
// server gives no type at all.
STT statementType(int type)
{
    switch (type) {
    case isc_info_sql_stmt_select: return stSelect;
    case isc_info_sql_stmt_insert: return stInsert;
    case isc_info_sql_stmt_update: return stUpdate;
    case isc_info_sql_stmt_delete: return stDelete;
    case isc_info_sql_stmt_ddl: return stDDL;
    case isc_info_sql_stmt_exec_procedure: return stExecProcedure;
    case isc_info_sql_stmt_select_for_upd: return stSelectUpdate;
    case isc_info_sql_stmt_set_generator: return stSetGenerator;
    case isc_info_sql_stmt_savepoint: return stSavePoint;
    default: return stUnsupported;
    }
}

} // namespace

StatementImpl::StatementImpl(Database database, Transaction transaction)
    : m_database(database)
    , m_transaction(transaction)
{
    // The parameter hides the method of the same name, hence this->. The database keeps a plain
    // pointer to the statement, which the destructor has to take back.
    this->database()->attach(this);
}

StatementImpl::~StatementImpl()
{
    // The status is not examined, because a destructor must not throw and the object is going away
    // in any case.
    if (m_handle != 0) {
        ISC_STATUS status[20];
        ClientLibrary::api().isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    }
    // m_database is released only after this body, so the database object still exists here.
    database()->detach(this);
}

DatabaseImpl *StatementImpl::database() const
{
    return static_cast<DatabaseImpl *>(m_database.intf());
}

TransactionImpl *StatementImpl::transaction() const
{
    return static_cast<TransactionImpl *>(m_transaction.intf());
}

// Drops the server-side statement but leaves the object usable: with a zero handle the next
// Prepare allocates a new one. Until then the guards refuse execution and reading.
void StatementImpl::invalidate()
{
    if (m_handle != 0) {
        ISC_STATUS status[20];
        ClientLibrary::api().isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    }
    // Set even if the drop failed, so that neither Prepare nor the destructor uses the old handle
    // again.
    m_handle = 0;
    m_prepared = false;
    m_cursorOpen = false;
    m_executed = false;
    m_hasRow = false;
    m_procedureRow = false;
}

void StatementImpl::requirePrepared(const char *context) const
{
    if (!m_prepared)
        throw LogicException(context, "No statement has been prepared");
}

// A row is present after a successful Fetch, but also right after executing a procedure with
// output columns, so Get works there without a Fetch.
void StatementImpl::requireRow(const char *context) const
{
    if (!m_hasRow)
        throw LogicException(context, "No row has been fetched");
}

void StatementImpl::closeCursor()
{
    if (!m_cursorOpen)
        return;
    // Cleared first and the status ignored, so closing never fails for the caller. DSQL_close ends
    // only the cursor; the statement stays prepared, unlike with DSQL_drop.
    m_cursorOpen = false;
    ISC_STATUS status[20];
    // The end of the transaction may have closed it already.
    ClientLibrary::api().isc_dsql_free_statement(status, &m_handle, DSQL_close);
}

void StatementImpl::Prepare(const std::string &sql)
{
    const char *context = "Statement::Prepare";
    if (sql.empty())
        throw LogicException(context, "No SQL text");
    // These checks come before any change of state, so a refused call leaves the earlier statement
    // as it was.
    database()->requireConnected(context);
    transaction()->requireStarted(context);
    const ClientFunctions &f = ClientLibrary::api();
    ISC_STATUS status[20];

    closeCursor();
    // Everything known about the old statement is dropped before the client library is called.
    // m_prepared comes back only in the last line, so a failure on the way leaves the object
    // unprepared.
    m_prepared = false;
    m_executed = false;
    m_hasRow = false;
    m_procedureRow = false;
    m_aliasesLoaded = false;
    m_tableAliases.clear();
    m_sql = sql;
    // The handle is kept from one Prepare to the next and allocated only for the first one or
    // after invalidate.
    if (m_handle == 0) {
        f.isc_dsql_allocate_statement(status, database()->handle(), &m_handle);
        ClientLibrary::check(status, context, "isc_dsql_allocate_statement failed");
    }

    const auto dialect = static_cast<unsigned short>(database()->dialect());
    // Texts beyond the 16-bit length go as zero-terminated strings.
    const auto length = static_cast<unsigned short>(sql.size() < 65536 ? sql.size() : 0);
    // Starts with room for one column. sqld returns the number needed and sqln is the room given:
    // with 5 columns, 5 > 1, so the row is enlarged to 5 and described again, without a second
    // prepare.
    m_columns.reset(1);
    f.isc_dsql_prepare(status, transaction()->handle(), &m_handle, length, sql.c_str(), dialect, m_columns.sqlda());
    ClientLibrary::check(status, context, "isc_dsql_prepare failed");
    if (m_columns.sqlda()->sqld > m_columns.sqlda()->sqln) {
        const int n = m_columns.sqlda()->sqld;
        m_columns.reset(n);
        f.isc_dsql_describe(status, &m_handle, 1, m_columns.sqlda());
        ClientLibrary::check(status, context, "isc_dsql_describe failed");
    }
    // The buffers depend on the described types and lengths, so they can be made only now.
    m_columns.allocate(false);

    // The same two steps for the parameters; describe_bind reports the input side of the
    // statement.
    m_parameters.reset(1);
    f.isc_dsql_describe_bind(status, &m_handle, 1, m_parameters.sqlda());
    ClientLibrary::check(status, context, "isc_dsql_describe_bind failed");
    if (m_parameters.sqlda()->sqld > m_parameters.sqlda()->sqln) {
        const int n = m_parameters.sqlda()->sqld;
        m_parameters.reset(n);
        f.isc_dsql_describe_bind(status, &m_handle, 1, m_parameters.sqlda());
        ClientLibrary::check(status, context, "isc_dsql_describe_bind failed");
    }
    m_parameters.allocate(true);

    const std::string type = info(isc_info_sql_stmt_type, 64);
    m_type = stUnknown;
    // The inner read takes the value's length from bytes 1 and 2, the outer one reads that many
    // bytes from byte 3. A length of 4 followed by isc_info_sql_stmt_select gives stSelect.
    if (type.size() > 3 && type[0] == isc_info_sql_stmt_type)
        m_type = statementType(readInteger(type.data() + 3, readInteger(type.data() + 1, 2)));
    m_prepared = true;
}

// Returns the whole buffer, not cut to the answer, so callers must go by the lengths inside it.
// The size is passed as a short and therefore has to stay below 32768. Prepare calls this before
// m_prepared is set, which is why there is no guard.
std::string StatementImpl::info(char item, size_t size)
{
    const ClientFunctions &f = ClientLibrary::api();
    std::string result(size, '\0');
    ISC_STATUS status[20];
    f.isc_dsql_sql_info(status, &m_handle, 1, &item, static_cast<short>(size), &result[0]);
    ClientLibrary::check(status, "Statement::Info", "isc_dsql_sql_info failed");
    return result;
}

void StatementImpl::Execute()
{
    const char *context = "Statement::Execute";
    requirePrepared(context);
    transaction()->requireStarted(context);
    int unset = 0;
    // Checked before the cursor is closed, so a forgotten parameter does not cost the caller an
    // open result set.
    if (!m_parameters.allSet(unset))
        throw LogicException(context, "Parameter " + std::to_string(unset) + " has not been set");
    // A cursor left from the previous execution has to be closed before the statement can run
    // again.
    closeCursor();
    m_hasRow = false;
    m_procedureRow = false;
    m_procedureRowFetched = false;

    const ClientFunctions &f = ClientLibrary::api();
    ISC_STATUS status[20];
    XSQLDA *in = m_parameters.count() > 0 ? m_parameters.sqlda() : nullptr;
    // A procedure with output columns delivers its single row together with the execution,
    // straight into the column buffers. A procedure without output takes the other branch.
    if (m_type == stExecProcedure && m_columns.count() > 0) {
        f.isc_dsql_execute2(status, transaction()->handle(), &m_handle, 1, in, m_columns.sqlda());
        ClientLibrary::check(status, context, "isc_dsql_execute2 failed");
        m_procedureRow = true;
        m_hasRow = true;
    } else {
        f.isc_dsql_execute(status, transaction()->handle(), &m_handle, 1, in);
        ClientLibrary::check(status, context, "isc_dsql_execute failed");
        // Only these two types leave a cursor to fetch from; after an INSERT, Fetch throws.
        m_cursorOpen = m_type == stSelect || m_type == stSelectUpdate;
    }
    // Lets Fetch tell a result set that has ended from a statement that never ran.
    m_executed = true;
}

// There is no chance to call Set between the two steps, so this form suits SQL without parameters.
void StatementImpl::Execute(const std::string &sql)
{
    Prepare(sql);
    Execute();
}

void StatementImpl::CursorExecute(const std::string &cursor)
{
    const char *context = "Statement::CursorExecute";
    requirePrepared(context);
    if (cursor.empty())
        throw LogicException(context, "No cursor name");
    // Checked before the execution; otherwise an UPDATE would take effect and only then be
    // refused.
    if (m_type != stSelect && m_type != stSelectUpdate)
        throw LogicException(context, "Only a SELECT opens a cursor");
    Execute();
    // The name belongs to the open cursor; it goes with the cursor's close.
    ISC_STATUS status[20];
    ClientLibrary::api().isc_dsql_set_cursor_name(status, &m_handle, cursor.c_str(), 0);
    // closeCursor uses a status array of its own, so the naming error is still in status for the
    // check to report.
    if (ClientLibrary::failed(status)) {
        closeCursor();
        ClientLibrary::check(status, context, "isc_dsql_set_cursor_name failed");
    }
}

// Returns false at the end of the rows and throws on errors. After false, m_hasRow is cleared and
// the Get methods throw.
bool StatementImpl::Fetch()
{
    const char *context = "Statement::Fetch";
    if (m_procedureRow) {
        // The row came with the execution: one fetch hands it out.
        const bool first = !m_procedureRowFetched;
        // The first call returns true, the second false, until Execute resets the flag.
        m_procedureRowFetched = true;
        m_hasRow = first;
        return first;
    }
    if (!m_cursorOpen) {
        // After the last row or a Close, further calls keep returning false instead of throwing.
        if (m_executed && (m_type == stSelect || m_type == stSelectUpdate))
            return false;
        throw LogicException(context, "No result set: the statement was not executed or returns no rows");
    }
    const ClientFunctions &f = ClientLibrary::api();
    ISC_STATUS status[20];
    const ISC_STATUS code = f.isc_dsql_fetch(status, &m_handle, 1, m_columns.sqlda());
    // 100 is the client library's code for the end of the result set and not an error, so it is
    // handled before the status.
    if (code == 100) {
        m_hasRow = false;
        closeCursor();
        return false;
    }
    if (ClientLibrary::failed(status)) {
        m_hasRow = false;
        // The cursor is closed before the error is thrown; the status array here keeps the fetch
        // error meanwhile.
        closeCursor();
        ClientLibrary::check(status, context, "isc_dsql_fetch failed");
    }
    m_hasRow = true;
    return true;
}

bool StatementImpl::Fetch(Row &row)
{
    if (!Fetch()) {
        // Emptied so that the caller is not left holding the previous row.
        row.clear();
        return false;
    }
    // The next fetch overwrites m_columns, so the row receives a copy of the buffers.
    row = new RowImpl(m_columns.clone());
    return true;
}

// The statement stays prepared and can be executed again without another Prepare.
void StatementImpl::Close()
{
    closeCursor();
    m_hasRow = false;
    m_procedureRow = false;
}

// Reads the server's row counts for the last execution. The outer item wraps a list of entries,
// each with an item byte, two length bytes and a count, so a 4-byte count makes an entry of 7
// bytes.
int StatementImpl::AffectedRows()
{
    requirePrepared("Statement::AffectedRows");
    const std::string result = info(isc_info_sql_records, 128);
    if (result[0] != isc_info_sql_records)
        return 0;
    int selected = 0;
    int changed = 0;
    // Skips the outer item byte and its two length bytes.
    const char *p = result.data() + 3;
    const char *end = result.data() + result.size();
    // An entry's header must lie inside the buffer before its length is read.
    while (p + 3 <= end && *p != isc_info_end) {
        const char item = *p;
        const int length = readInteger(p + 1, 2);
        const int value = readInteger(p + 3, length);
        p += 3 + length;
        if (item == isc_info_req_select_count)
            selected = value;
        else if (item == isc_info_req_insert_count || item == isc_info_req_update_count
                 || item == isc_info_req_delete_count)
            changed += value;
    }
    // A changing statement may also report rows it read: with 10 selected and 3 updated, an UPDATE
    // returns 3.
    return m_type == stSelect || m_type == stSelectUpdate ? selected : changed;
}

STT StatementImpl::Type()
{
    requirePrepared("Statement::Type");
    return m_type;
}

void StatementImpl::Plan(std::string &plan)
{
    requirePrepared("Statement::Plan");
    const std::string result = info(isc_info_sql_get_plan, 32000);
    // Without a plan in the answer, the caller's string is emptied and no error is raised.
    if (result[0] != isc_info_sql_get_plan) {
        plan.clear();
        return;
    }
    const int length = readInteger(result.data() + 1, 2);
    plan.assign(result.data() + 3, static_cast<size_t>(length));
    // The plan text can begin with line breaks; they are removed from the front only.
    while (!plan.empty() && (plan.front() == '\n' || plan.front() == '\r'))
        plan.erase(0, 1);
}

// The column descriptions in the XSQLDA have no table alias, so it takes a separate request. That
// is made at the first use and kept until the next Prepare resets m_aliasesLoaded.
void StatementImpl::loadTableAliases()
{
    if (m_aliasesLoaded)
        return;
    requirePrepared("Statement::TableAlias");
    // One empty string per column, so a column for which the server names no alias yields an empty
    // text.
    m_tableAliases.assign(static_cast<size_t>(m_columns.count()), std::string());
    // The items between the sequence number and describe_end are repeated for each column.
    const char items[] = {isc_info_sql_select, isc_info_sql_describe_vars, isc_info_sql_sqlda_seq,
                          isc_info_sql_relation_alias, isc_info_sql_describe_end};
    std::string result(32000, '\0');
    ISC_STATUS status[20];
    ClientLibrary::api().isc_dsql_sql_info(status, &m_handle, sizeof items, items, static_cast<short>(result.size()),
                                           &result[0]);
    ClientLibrary::check(status, "Statement::TableAlias", "isc_dsql_sql_info failed");
    const char *p = result.data();
    const char *end = p + result.size();
    int sequence = 0;
    while (p < end && *p != isc_info_end && *p != isc_info_truncated) {
        const char item = *p++;
        switch (item) {
        // These two are bare markers with no length behind them; reading one would put the rest of
        // the walk out of step.
        case isc_info_sql_select:
        case isc_info_sql_describe_end:
            break;
        case isc_info_sql_describe_vars:
        case isc_info_sql_sqlda_seq: {
            const int length = readInteger(p, 2);
            const int value = readInteger(p + 2, length);
            p += 2 + length;
            // Remembers which column the following alias belongs to. The value of describe_vars is
            // only the number of columns and is passed over.
            if (item == isc_info_sql_sqlda_seq)
                sequence = value;
            break;
        }
        case isc_info_sql_relation_alias: {
            const int length = readInteger(p, 2);
            // Sequence numbers count from 1, so 2 goes to index 1. Numbers outside the described
            // columns are skipped.
            if (sequence >= 1 && sequence <= m_columns.count())
                m_tableAliases[static_cast<size_t>(sequence - 1)].assign(p + 2, static_cast<size_t>(length));
            p += 2 + length;
            break;
        }
        default:
            // Unknown item: its length follows.
            p += 2 + readInteger(p, 2);
            break;
        }
    }
    m_aliasesLoaded = true;
}

const char *StatementImpl::TableAlias(int column)
{
    loadTableAliases();
    // Called for RowData's handling of the column number, before column - 1 is used as an index;
    // the type itself is not needed.
    m_columns.type(column);
    m_text = m_tableAliases[static_cast<size_t>(column - 1)];
    return m_text.c_str();
}

int StatementImpl::Parameters()
{
    requirePrepared("Statement::Parameters");
    return m_parameters.count();
}

SDT StatementImpl::ParameterType(int parameter)
{
    requirePrepared("Statement::ParameterType");
    return m_parameters.type(parameter);
}

int StatementImpl::ParameterSubtype(int parameter)
{
    requirePrepared("Statement::ParameterSubtype");
    return m_parameters.subtype(parameter);
}

int StatementImpl::ParameterSize(int parameter)
{
    requirePrepared("Statement::ParameterSize");
    return m_parameters.size(parameter);
}

int StatementImpl::ParameterScale(int parameter)
{
    requirePrepared("Statement::ParameterScale");
    return m_parameters.scale(parameter);
}

void StatementImpl::SetNull(int parameter)
{
    requirePrepared("Statement::SetNull");
    m_parameters.setNull(parameter);
}

void StatementImpl::Set(int parameter, bool value)
{
    requirePrepared("Statement::Set");
    m_parameters.set(parameter, value);
}

// The length comes from strlen, so bytes with embedded zeros need the overload with a length. A
// null pointer is refused rather than taken as NULL, for which there is SetNull.
void StatementImpl::Set(int parameter, const char *value)
{
    if (!value)
        throw LogicException("Statement::Set", "Null string pointer");
    Set(parameter, value, static_cast<int>(std::strlen(value)));
}

void StatementImpl::Set(int parameter, const void *bytes, int length)
{
    requirePrepared("Statement::Set");
    m_parameters.set(parameter, bytes, length);
}

// Passes data and size, so embedded zeros are kept. The limit also ensures that the size fits the
// int.
void StatementImpl::Set(int parameter, const std::string &value)
{
    if (value.size() > 65535)
        throw LogicException("Statement::Set", "String longer than any column");
    Set(parameter, value.data(), static_cast<int>(value.size()));
}

void StatementImpl::Set(int parameter, int16_t value)
{
    // The cast selects the 64-bit overload, which the integer types share; without it this method
    // would call itself.
    Set(parameter, static_cast<int64_t>(value));
}

void StatementImpl::Set(int parameter, int32_t value)
{
    Set(parameter, static_cast<int64_t>(value));
}

void StatementImpl::Set(int parameter, int64_t value)
{
    requirePrepared("Statement::Set");
    m_parameters.set(parameter, value);
}

void StatementImpl::Set(int parameter, float value)
{
    requirePrepared("Statement::Set");
    // RowData takes both floating types as double; the flag tells it that the value was a float.
    m_parameters.set(parameter, static_cast<double>(value), true);
}

void StatementImpl::Set(int parameter, double value)
{
    requirePrepared("Statement::Set");
    m_parameters.set(parameter, value, false);
}

void StatementImpl::Set(int parameter, const Timestamp &value)
{
    requirePrepared("Statement::Set");
    m_parameters.set(parameter, value);
}

void StatementImpl::Set(int parameter, const Date &value)
{
    requirePrepared("Statement::Set");
    m_parameters.set(parameter, value);
}

void StatementImpl::Set(int parameter, const Time &value)
{
    requirePrepared("Statement::Set");
    m_parameters.set(parameter, value);
}

// Only the blob's ID goes into the parameter, not its content. The blob must therefore have
// received an ID before it can be set.
void StatementImpl::Set(int parameter, const Blob &value)
{
    requirePrepared("Statement::Set");
    if (!value)
        throw LogicException("Statement::Set", "Empty blob handle");
    const BlobImpl *blob = static_cast<const BlobImpl *>(value.intf());
    if (!blob->hasId())
        throw LogicException("Statement::Set", "The blob has not been written");
    m_parameters.setBlobId(parameter, blob->id());
}

int StatementImpl::Columns()
{
    requirePrepared("Statement::Columns");
    return m_columns.count();
}

int StatementImpl::ColumnNum(const std::string &name)
{
    requirePrepared("Statement::ColumnNum");
    return m_columns.numberOf(name);
}

// The text is kept in m_text, which ColumnAlias, ColumnTable and TableAlias use as well. The
// returned pointer holds only until the next call of one of them, so copy it before asking for
// another.
const char *StatementImpl::ColumnName(int column)
{
    requirePrepared("Statement::ColumnName");
    m_text = m_columns.name(column);
    return m_text.c_str();
}

const char *StatementImpl::ColumnAlias(int column)
{
    requirePrepared("Statement::ColumnAlias");
    m_text = m_columns.alias(column);
    return m_text.c_str();
}

const char *StatementImpl::ColumnTable(int column)
{
    requirePrepared("Statement::ColumnTable");
    m_text = m_columns.table(column);
    return m_text.c_str();
}

// Descriptions need only a prepared statement; IsNull and the Get methods also need a row.
SDT StatementImpl::ColumnType(int column)
{
    requirePrepared("Statement::ColumnType");
    return m_columns.type(column);
}

int StatementImpl::ColumnSubtype(int column)
{
    requirePrepared("Statement::ColumnSubtype");
    return m_columns.subtype(column);
}

int StatementImpl::ColumnSize(int column)
{
    requirePrepared("Statement::ColumnSize");
    return m_columns.size(column);
}

int StatementImpl::ColumnScale(int column)
{
    requirePrepared("Statement::ColumnScale");
    return m_columns.scale(column);
}

bool StatementImpl::IsNull(int column)
{
    requireRow("Statement::IsNull");
    return m_columns.isNull(column);
}

// One body for the ten plain types. Each type listed below needs a matching RowData::get overload,
// whose result is passed on unchanged.
#define ZR_IBPP_STATEMENT_GET(Type)                     \
    bool StatementImpl::Get(int column, Type &value)    \
    {                                                   \
        requireRow("Statement::Get");                   \
        return m_columns.get(column, value);            \
    }
ZR_IBPP_STATEMENT_GET(bool)
ZR_IBPP_STATEMENT_GET(std::string)
ZR_IBPP_STATEMENT_GET(int16_t)
ZR_IBPP_STATEMENT_GET(int32_t)
ZR_IBPP_STATEMENT_GET(int64_t)
ZR_IBPP_STATEMENT_GET(float)
ZR_IBPP_STATEMENT_GET(double)
ZR_IBPP_STATEMENT_GET(Timestamp)
ZR_IBPP_STATEMENT_GET(Date)
ZR_IBPP_STATEMENT_GET(Time)
#undef ZR_IBPP_STATEMENT_GET

bool StatementImpl::Get(int column, Blob &value)
{
    requireRow("Statement::Get");
    ISC_QUAD id;
    // True means there is no blob to deliver; the caller's handle is then left untouched.
    if (m_columns.getBlobId(column, id))
        return true;
    // An empty handle gets a new blob on this statement's database and transaction; an existing
    // one is pointed at the new ID.
    if (!value)
        value = BlobFactory(m_database, m_transaction);
    static_cast<BlobImpl *>(value.intf())->setId(id);
    return false;
}

// Copies the value as zero-terminated text. capacity includes the terminating zero, so a capacity
// of 1 leaves room for an empty string only.
bool StatementImpl::GetText(int column, char *buffer, int capacity)
{
    requireRow("Statement::GetText");
    if (!buffer || capacity < 1)
        throw LogicException("Statement::GetText", "No room in the buffer");
    std::string text;
    if (m_columns.get(column, text)) {
        buffer[0] = '\0';
        return true;
    }
    size_t length = text.size();
    // With 25 bytes of text and a capacity of 10, 9 bytes are copied and the zero goes to
    // buffer[9].
    if (length > static_cast<size_t>(capacity - 1)) {
        // The notifier is optional. It runs before the length is cut, so it receives the full 25
        // along with the capacity of 10.
        if (TextTruncationNotifier notifier = database()->GetTextTruncationNotifier())
            notifier({column, m_columns.table(column), m_columns.alias(column), static_cast<int>(length), capacity});
        length = static_cast<size_t>(capacity - 1);
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return false;
}

// Takes over the copied row data, so the row stays readable after the statement has moved on or
// been closed.
RowImpl::RowImpl(std::unique_ptr<RowData> data)
    : m_data(std::move(data))
{
}

// Each row has its own m_text, so its names do not disturb those from the statement; the next name
// call on the same row replaces the text.
const char *RowImpl::ColumnName(int column)
{
    m_text = m_data->name(column);
    return m_text.c_str();
}

const char *RowImpl::ColumnAlias(int column)
{
    m_text = m_data->alias(column);
    return m_text.c_str();
}

const char *RowImpl::ColumnTable(int column)
{
    m_text = m_data->table(column);
    return m_text.c_str();
}

Statement StatementFactory(Database database, Transaction transaction)
{
    // Both run before the statement is created, so if one throws, nothing has been registered with
    // the database.
    databaseImpl(database, "StatementFactory");
    transactionImpl(transaction, "StatementFactory");
    return Statement(new StatementImpl(database, transaction));
}

Statement StatementFactory(Database database, Transaction transaction, const std::string &sql)
{
    Statement statement = StatementFactory(database, transaction);
    // If this throws, the local handle releases the new statement.
    statement->Prepare(sql);
    return statement;
}

} // namespace IBPP
