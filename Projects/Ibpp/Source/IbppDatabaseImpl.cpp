/*
 * Manages one attachment to a Firebird database: creating, connecting, querying, cancelling,
 * dropping and detaching. Connect builds a parameter block from the stored settings, attaches and
 * then reads the SQL dialect; Create makes the database and ends in Connect. Transactions,
 * statements, blobs and events register themselves here, and Disconnect and Drop release them
 * before the attachment goes. A handle of zero means not connected, and an atomic copy of it
 * serves cancellation from other threads.
 */
#include "IbppDatabaseImpl.h"

#include "IbppBlobImpl.h"
#include "IbppEventsImpl.h"
#include "IbppStatementImpl.h"
#include "IbppTransactionImpl.h"

#include <algorithm>

namespace IBPP {

namespace {

// A text inside single quotes of an SQL literal.
std::string quoted(const std::string &text)
{
    std::string result = "'";
    for (char c : text) {
        // A quote inside the text is doubled, so that it does not end the literal: O'Neil becomes
        // 'O''Neil'.
        if (c == '\'')
            result += '\'';
        result += c;
    }
    return result + "'";
}

// Writes the tag, one length byte and the bytes, so "anna" becomes the tag, 4 and the four
// letters. The single length byte is the reason for the limit of 255.
void appendString(std::string &block, char tag, const std::string &value, const char *context)
{
    if (value.size() > 255)
        throw LogicException(context, "Connection parameter longer than 255 bytes");
    block += tag;
    block += static_cast<char>(value.size());
    block += value;
}

template <class T>
void removeFrom(std::vector<T *> &list, T *item)
{
    // Closes the gap left by the item; a pointer that is not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

// Only stores the settings; the server is first contacted by Connect or Create.
DatabaseImpl::DatabaseImpl(const std::string &server, const std::string &database, const std::string &user,
                           const std::string &password, const std::string &role, const std::string &charSet,
                           const std::string &createParams)
    : m_server(server)
    , m_database(database)
    , m_user(user)
    , m_password(password)
    , m_role(role)
    , m_charSet(charSet)
    , m_createParams(createParams)
{
}

DatabaseImpl::~DatabaseImpl()
{
    // An exception must not leave a destructor, as it would end the process, so a failed detach is
    // dropped here.
    try {
        Disconnect();
    } catch (const std::exception &) {
        // The attachment goes with the object; a server that is gone cannot be told.
    }
}

// Server "srv" and database "/data/a.fdb" give "srv:/data/a.fdb"; without a server the database
// name is used alone.
std::string DatabaseImpl::connectionString() const
{
    return m_server.empty() ? m_database : m_server + ":" + m_database;
}

// Empty settings are left out of the block. With four strings of at most 255 bytes it reaches at
// most 1 + 4 * 257 + 2 = 1031 bytes, which fits the short that Connect passes.
std::string DatabaseImpl::parameterBlock() const
{
    const char *context = "Database::Connect";
    std::string block(1, static_cast<char>(isc_dpb_version1));
    if (!m_user.empty())
        appendString(block, isc_dpb_user_name, m_user, context);
    if (!m_password.empty())
        appendString(block, isc_dpb_password, m_password, context);
    if (!m_role.empty())
        appendString(block, isc_dpb_sql_role_name, m_role, context);
    if (!m_charSet.empty())
        appendString(block, isc_dpb_lc_ctype, m_charSet, context);
    // Names arrive as UTF-8 byte strings.
    block += static_cast<char>(isc_dpb_utf8_filename);
    // The length byte of the preceding tag, which carries no value.
    block += '\0';
    return block;
}

void DatabaseImpl::requireConnected(const char *context) const
{
    if (m_handle == 0)
        throw LogicException(context, "Database is not connected");
}

void DatabaseImpl::Connect()
{
    // Connecting twice is harmless: the existing attachment is kept.
    if (m_handle != 0)
        return;
    if (m_database.empty())
        throw LogicException("Database::Connect", "No database name");
    const ClientFunctions &f = ClientLibrary::api();
    const std::string name = connectionString();
    const std::string dpb = parameterBlock();
    ISC_STATUS status[20];
    // The attach call works on a local handle, so m_handle stays zero when it fails.
    isc_db_handle handle = 0;
    f.isc_attach_database(status, 0, name.c_str(), &handle, static_cast<short>(dpb.size()), dpb.data());
    ClientLibrary::check(status, "Database::Connect", "isc_attach_database failed");
    // Has to be set before readDialect, which queries the server through m_handle.
    m_handle = handle;
    m_cancelHandle = handle;
    readDialect();
}

// Unlike Connect, this refuses an object that is already connected. Creation runs as an SQL
// statement, so names and passwords are quoted, while m_createParams is appended as it stands and
// must hold valid clauses.
void DatabaseImpl::Create(int dialect)
{
    if (m_handle != 0)
        throw LogicException("Database::Create", "Database is already connected");
    if (dialect != 1 && dialect != 3)
        throw LogicException("Database::Create", "Dialect must be 1 or 3");
    if (m_database.empty())
        throw LogicException("Database::Create", "No database name");
    const ClientFunctions &f = ClientLibrary::api();
    std::string sql = "CREATE DATABASE " + quoted(connectionString());
    if (!m_user.empty())
        sql += " USER " + quoted(m_user);
    if (!m_password.empty())
        sql += " PASSWORD " + quoted(m_password);
    if (!m_createParams.empty())
        sql += " " + m_createParams;
    ISC_STATUS status[20];
    isc_db_handle handle = 0;
    isc_tr_handle transaction = 0;
    // No attachment or transaction exists yet, so both handles start at zero; the statement itself
    // yields the attachment in handle.
    f.isc_dsql_execute_immediate(status, &handle, &transaction, 0, sql.c_str(), static_cast<unsigned short>(dialect),
                                 nullptr);
    ClientLibrary::check(status, "Database::Create", "CREATE DATABASE failed");
    // Attach again so that the character set and role of this object apply.
    f.isc_detach_database(status, &handle);
    Connect();
}

void DatabaseImpl::readDialect()
{
    const ClientFunctions &f = ClientLibrary::api();
    const char items[] = {isc_info_db_sql_dialect, isc_info_end};
    char result[64];
    ISC_STATUS status[20];
    f.isc_database_info(status, &m_handle, sizeof items, items, sizeof result, result);
    ClientLibrary::check(status, "Database::Connect", "isc_database_info failed");
    // If the answer starts with another item, m_dialect keeps its previous value, which is 3 on a
    // new object.
    if (result[0] == isc_info_db_sql_dialect) {
        const int length = readInteger(result + 1, 2);
        m_dialect = readInteger(result + 3, length);
    }
}

int DatabaseImpl::Dialect()
{
    requireConnected("Database::Dialect");
    return m_dialect;
}

// Goes from the dependent objects to those they depend on: blobs and statements are released
// before the transactions they work in. The objects are not deleted; they only lose their server
// resources.
void DatabaseImpl::releaseDependents()
{
    // Copies: releasing may unregister.
    for (EventsImpl *events : std::vector<EventsImpl *>(m_events))
        events->cancel();
    for (BlobImpl *blob : std::vector<BlobImpl *>(m_blobs))
        blob->invalidate();
    for (StatementImpl *statement : std::vector<StatementImpl *>(m_statements))
        statement->invalidate();
    for (TransactionImpl *transaction : std::vector<TransactionImpl *>(m_transactions)) {
        if (transaction->Started()) {
            // A failed rollback must not stop the release of the remaining transactions, so this
            // one is merely invalidated.
            try {
                transaction->Rollback();
            } catch (const std::exception &) {
                transaction->invalidate();
            }
        }
    }
}

// Does nothing when not connected, which lets the destructor call it in either state. A detach
// error is thrown only after the object's own state has been cleared.
void DatabaseImpl::Disconnect()
{
    if (m_handle == 0)
        return;
    releaseDependents();
    const ClientFunctions &f = ClientLibrary::api();
    ISC_STATUS status[20];
    // Cleared before the detach, so that a CancelOperation starting from now on finds no
    // connection and throws.
    m_cancelHandle = 0;
    f.isc_detach_database(status, &m_handle);
    // The attachment is gone for this object also when the server could not be told.
    m_handle = 0;
    ClientLibrary::check(status, "Database::Disconnect", "isc_detach_database failed");
}

void DatabaseImpl::Drop()
{
    requireConnected("Database::Drop");
    releaseDependents();
    const ClientFunctions &f = ClientLibrary::api();
    ISC_STATUS status[20];
    f.isc_drop_database(status, &m_handle);
    // Comes before the handles are cleared, unlike in Disconnect, so a failed drop throws first.
    // The dependents have already been released by then.
    ClientLibrary::check(status, "Database::Drop", "isc_drop_database failed");
    m_cancelHandle = 0;
    m_handle = 0;
}

void DatabaseImpl::CancelOperation()
{
    // Reads the atomic copy instead of m_handle, because another thread may be using the
    // connection. The local variable is needed since the call takes the handle by pointer.
    isc_db_handle handle = m_cancelHandle;
    if (handle == 0)
        throw LogicException("Database::CancelOperation", "Database is not connected");
    const ClientFunctions &f = ClientLibrary::api();
    ISC_STATUS status[20];
    f.fb_cancel_operation(status, &handle, fb_cancel_raise);
    ClientLibrary::check(status, "Database::CancelOperation", "fb_cancel_operation failed");
}

// A null pointer means that the value is not wanted. Only wanted items are requested, and without
// any the server is not asked.
void DatabaseImpl::Info(int *ods, int *odsMinor, int *pageSize, int *pages, int *buffers, int *sweep, bool *sync,
                        bool *reserve)
{
    requireConnected("Database::Info");
    std::string items;
    if (ods)
        items += static_cast<char>(isc_info_ods_version);
    if (odsMinor)
        items += static_cast<char>(isc_info_ods_minor_version);
    if (pageSize)
        items += static_cast<char>(isc_info_page_size);
    if (pages)
        items += static_cast<char>(isc_info_allocation);
    if (buffers)
        items += static_cast<char>(isc_info_num_buffers);
    if (sweep)
        items += static_cast<char>(isc_info_sweep_interval);
    if (sync)
        items += static_cast<char>(isc_info_forced_writes);
    if (reserve)
        items += static_cast<char>(isc_info_no_reserve);
    if (items.empty())
        return;
    items += static_cast<char>(isc_info_end);

    const ClientFunctions &f = ClientLibrary::api();
    char result[1024];
    ISC_STATUS status[20];
    f.isc_database_info(status, &m_handle, static_cast<short>(items.size()), items.data(), sizeof result, result);
    ClientLibrary::check(status, "Database::Info", "isc_database_info failed");
    // Each item is a tag, a two-byte length and the value. For a page size of 4096 sent in four
    // bytes, length is 4 and p moves on by 7. The bound keeps the three header bytes inside the
    // buffer.
    for (const char *p = result; p < result + sizeof result - 3 && *p != isc_info_end;) {
        const char item = *p;
        const int length = readInteger(p + 1, 2);
        const int value = readInteger(p + 3, length);
        p += 3 + length;
        switch (item) {
        // The pointers are not tested again, as an item is requested only when its pointer was
        // given.
        case isc_info_ods_version: *ods = value; break;
        case isc_info_ods_minor_version: *odsMinor = value; break;
        case isc_info_page_size: *pageSize = value; break;
        case isc_info_allocation: *pages = value; break;
        case isc_info_num_buffers: *buffers = value; break;
        case isc_info_sweep_interval: *sweep = value; break;
        case isc_info_forced_writes: *sync = value != 0; break;
        // The server reports that no space is reserved, so the value is inverted: 0 sets reserve
        // to true.
        case isc_info_no_reserve: *reserve = value == 0; break;
        default:
            // Also reached when the server answers with an error or truncation tag instead of a
            // requested item.
            throw LogicException("Database::Info", "Unexpected item in the server's answer");
        }
    }
}

void DatabaseImpl::Users(std::vector<std::string> &users)
{
    requireConnected("Database::Users");
    const ClientFunctions &f = ClientLibrary::api();
    const char items[] = {isc_info_user_names, isc_info_end};
    std::vector<char> result(65000);
    ISC_STATUS status[20];
    f.isc_database_info(status, &m_handle, sizeof items, items, static_cast<short>(result.size()), result.data());
    ClientLibrary::check(status, "Database::Users", "isc_database_info failed");
    // The caller's list is replaced, but only after the query has succeeded.
    users.clear();
    const char *p = result.data();
    const char *end = p + result.size();
    // Every user is a separate item: tag, two-byte length, one-byte name length and name. "ANNA"
    // has length 5 and name length 4, so p moves on by 8. Names that occur more than once are
    // kept.
    while (p + 3 < end && *p == isc_info_user_names) {
        const int length = readInteger(p + 1, 2);
        const int nameLength = static_cast<unsigned char>(p[3]);
        users.emplace_back(p + 4, static_cast<size_t>(std::min(nameLength, length - 1)));
        p += 3 + length;
    }
    // Names that did fit are already in the list when this throws.
    if (p < end && *p == isc_info_truncated)
        throw LogicException("Database::Users", "The list of users does not fit the answer buffer");
}

// The lists hold plain pointers without ownership, so each object has to detach itself before it
// is destroyed.
void DatabaseImpl::attach(TransactionImpl *transaction) { m_transactions.push_back(transaction); }
void DatabaseImpl::detach(TransactionImpl *transaction) { removeFrom(m_transactions, transaction); }
void DatabaseImpl::attach(StatementImpl *statement) { m_statements.push_back(statement); }
void DatabaseImpl::detach(StatementImpl *statement) { removeFrom(m_statements, statement); }
void DatabaseImpl::attach(BlobImpl *blob) { m_blobs.push_back(blob); }
void DatabaseImpl::detach(BlobImpl *blob) { removeFrom(m_blobs, blob); }
void DatabaseImpl::attach(EventsImpl *events) { m_events.push_back(events); }
void DatabaseImpl::detach(EventsImpl *events) { removeFrom(m_events, events); }

DatabaseImpl *databaseImpl(const Database &database, const char *context)
{
    if (!database)
        throw LogicException(context, "Empty database handle");
    // The cast relies on Database handles wrapping a DatabaseImpl, which is what DatabaseFactory
    // creates.
    return static_cast<DatabaseImpl *>(database.intf());
}

Database DatabaseFactory(const std::string &server, const std::string &database, const std::string &user,
                         const std::string &password, const std::string &role, const std::string &charSet,
                         const std::string &createParams)
{
    return Database(new DatabaseImpl(server, database, user, password, role, charSet, createParams));
}

Database DatabaseFactory(const std::string &server, const std::string &database, const std::string &user,
                         const std::string &password)
{
    // Empty role and character set are left out of the parameter block, and empty creation
    // parameters add nothing to the SQL.
    return DatabaseFactory(server, database, user, password, std::string(), std::string(), std::string());
}

} // namespace IBPP
