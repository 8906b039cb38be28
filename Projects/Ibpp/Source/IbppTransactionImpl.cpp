/*
 * Runs a transaction over one or more databases through the Firebird client library. Each attached
 * database is stored with its own parameter buffer, and Start hands the whole list to the library
 * in one call. A nonzero m_handle is the only mark of a started transaction: databases can be
 * attached or detached only while it is zero. Commit and Rollback set it back to zero, whereas the
 * retaining variants keep it. Attached databases also know of the transaction, so the destructor
 * signs off from each of them.
 */
#include "IbppTransactionImpl.h"

#include "IbppDatabaseImpl.h"

#include <algorithm>

namespace IBPP {

namespace {

// Builds the buffer byte by byte: version, access, isolation, waiting, then the optional flags.
// For example amRead, ilReadDirty, lrNoWait and no flags give five bytes: version3, read,
// read_committed, rec_version, nowait.
std::string transactionParameters(TAM access, TIL isolation, TLR lockResolution, TFF flags)
{
    std::string tpb(1, static_cast<char>(isc_tpb_version3));
    tpb += static_cast<char>(access == amRead ? isc_tpb_read : isc_tpb_write);
    switch (isolation) {
    case ilConcurrency:
        tpb += static_cast<char>(isc_tpb_concurrency);
        break;
    // Firebird has no true dirty read. This level still sees committed data only, but reads the
    // last committed version of a row even when a newer uncommitted one exists.
    case ilReadDirty:
        tpb += static_cast<char>(isc_tpb_read_committed);
        tpb += static_cast<char>(isc_tpb_rec_version);
        break;
    // Here a newer uncommitted version stands in the way of the read, and the lock resolution
    // below decides between waiting and an error.
    case ilReadCommitted:
        tpb += static_cast<char>(isc_tpb_read_committed);
        tpb += static_cast<char>(isc_tpb_no_rec_version);
        break;
    case ilConsistency:
        tpb += static_cast<char>(isc_tpb_consistency);
        break;
    // Reached when a number outside the enumeration was cast to the type.
    default:
        throw LogicException("Transaction::AttachDatabase", "Unknown isolation level");
    }
    tpb += static_cast<char>(lockResolution == lrNoWait ? isc_tpb_nowait : isc_tpb_wait);
    // The flags are independent bits, so several can be set together.
    if (flags & tfIgnoreLimbo)
        tpb += static_cast<char>(isc_tpb_ignore_limbo);
    if (flags & tfAutoCommit)
        tpb += static_cast<char>(isc_tpb_autocommit);
    if (flags & tfNoAutoUndo)
        tpb += static_cast<char>(isc_tpb_no_auto_undo);
    return tpb;
}

} // namespace

// An empty database is accepted and leaves the list empty; Start then throws until AttachDatabase
// has been called.
TransactionImpl::TransactionImpl(Database database, TAM access, TIL isolation, TLR lockResolution, TFF flags)
{
    if (database)
        AttachDatabase(database, access, isolation, lockResolution, flags);
}

TransactionImpl::~TransactionImpl()
{
    // A transaction still started when its last reference goes is rolled back.
    if (m_handle != 0) {
        // An exception that left a destructor would end the program.
        try {
            Rollback();
        } catch (const std::exception &) {
            // Nothing left to tell: the server rolls back when the attachment ends.
        }
    }
    // Runs before m_attachments is destroyed, so its references still keep the databases alive
    // during detach.
    for (Attachment &attachment : m_attachments)
        static_cast<DatabaseImpl *>(attachment.database.intf())->detach(this);
}

void TransactionImpl::AttachDatabase(Database database, TAM access, TIL isolation, TLR lockResolution, TFF flags)
{
    DatabaseImpl *impl = databaseImpl(database, "Transaction::AttachDatabase");
    // The library receives the list of databases at the start, so one added later would stand
    // outside the running transaction.
    if (m_handle != 0)
        throw LogicException("Transaction::AttachDatabase", "Transaction is already started");
    for (const Attachment &attachment : m_attachments) {
        if (attachment.database == database)
            throw LogicException("Transaction::AttachDatabase", "Database is already attached");
    }
    // The buffer is built before anything is stored: an unknown isolation level throws and leaves
    // both the list and the database unchanged.
    m_attachments.push_back({database, transactionParameters(access, isolation, lockResolution, flags)});
    impl->attach(this);
}

void TransactionImpl::DetachDatabase(Database database)
{
    DatabaseImpl *impl = databaseImpl(database, "Transaction::DetachDatabase");
    if (m_handle != 0)
        throw LogicException("Transaction::DetachDatabase", "Transaction is started");
    auto it = std::find_if(m_attachments.begin(), m_attachments.end(),
                           [&](const Attachment &attachment) { return attachment.database == database; });
    if (it == m_attachments.end())
        throw LogicException("Transaction::DetachDatabase", "Database is not attached");
    impl->detach(this);
    // The entry's reference goes here; the by-value parameter holds another one until the method
    // returns.
    m_attachments.erase(it);
}

void TransactionImpl::requireStarted(const char *context) const
{
    if (m_handle == 0)
        throw LogicException(context, "Transaction is not started");
}

void TransactionImpl::Start()
{
    // Starting twice does nothing, whereas Commit without a start throws.
    if (m_handle != 0)
        return;
    if (m_attachments.empty())
        throw LogicException("Transaction::Start", "No database is attached");
    // The library reads these elements as raw memory, so the order and types of the three fields
    // must stay as isc_start_multiple expects them.
    struct TransactionElement
    {
        isc_db_handle *database;
        long length;
        const char *parameters;
    };
    std::vector<TransactionElement> elements;
    for (Attachment &attachment : m_attachments) {
        DatabaseImpl *impl = static_cast<DatabaseImpl *>(attachment.database.intf());
        // Throws before the library is called, so one unconnected database keeps the transaction
        // from starting on any of them.
        impl->requireConnected("Transaction::Start");
        // The element points into the stored string, so m_attachments must not change before the
        // call below. The length is passed because the buffer is binary, not terminated text.
        elements.push_back({impl->handle(), static_cast<long>(attachment.parameters.size()),
                            attachment.parameters.data()});
    }
    const ClientFunctions &f = ClientLibrary::api();
    ISC_STATUS status[20];
    f.isc_start_multiple(status, &m_handle, static_cast<short>(elements.size()), elements.data());
    ClientLibrary::check(status, "Transaction::Start", "isc_start_multiple failed");
}

void TransactionImpl::Commit()
{
    requireStarted("Transaction::Commit");
    ISC_STATUS status[20];
    ClientLibrary::api().isc_commit_transaction(status, &m_handle);
    // When this throws, the line below is skipped: the transaction still counts as started and can
    // be rolled back.
    ClientLibrary::check(status, "Transaction::Commit", "isc_commit_transaction failed");
    m_handle = 0;
}

void TransactionImpl::Rollback()
{
    // Rolling back what never started is no error, so cleanup code can call this without asking
    // first.
    if (m_handle == 0)
        return;
    ISC_STATUS status[20];
    ClientLibrary::api().isc_rollback_transaction(status, &m_handle);
    ClientLibrary::check(status, "Transaction::Rollback", "isc_rollback_transaction failed");
    m_handle = 0;
}

void TransactionImpl::CommitRetain()
{
    requireStarted("Transaction::CommitRetain");
    ISC_STATUS status[20];
    // The work is committed but the transaction context goes on under the same handle. Started
    // stays true, and a final Commit or Rollback is still needed.
    ClientLibrary::api().isc_commit_retaining(status, &m_handle);
    ClientLibrary::check(status, "Transaction::CommitRetain", "isc_commit_retaining failed");
}

void TransactionImpl::RollbackRetain()
{
    requireStarted("Transaction::RollbackRetain");
    ISC_STATUS status[20];
    // Undoes the work and keeps the handle, so statements can go on in the same transaction.
    ClientLibrary::api().isc_rollback_retaining(status, &m_handle);
    ClientLibrary::check(status, "Transaction::RollbackRetain", "isc_rollback_retaining failed");
}

// The cast is unchecked: it relies on the interface pointer being a TransactionImpl, as
// TransactionFactory makes it.
TransactionImpl *transactionImpl(const Transaction &transaction, const char *context)
{
    if (!transaction)
        throw LogicException(context, "Empty transaction handle");
    return static_cast<TransactionImpl *>(transaction.intf());
}

Transaction TransactionFactory(Database database, TAM access, TIL isolation, TLR lockResolution, TFF flags)
{
    // Called for its check alone, since the constructor would accept an empty database.
    databaseImpl(database, "TransactionFactory");
    return Transaction(new TransactionImpl(database, access, isolation, lockResolution, flags));
}

} // namespace IBPP
