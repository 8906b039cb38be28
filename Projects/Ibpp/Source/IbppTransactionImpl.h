/*
 * Declares the transaction object, which holds its databases, their start parameters and one
 * client library handle. The databases are gathered first, then started together, and the handle
 * is zero whenever no transaction runs.
 */
#pragma once

#include "Ibpp.h"
#include "IbppRefCounted.h"

#include <vector>

namespace IBPP {

class DatabaseImpl;

class TransactionImpl : public RefCounted<ITransaction>
{
public:
    TransactionImpl(Database database, TAM access, TIL isolation, TLR lockResolution, TFF flags);
    ~TransactionImpl() override;

    void AttachDatabase(Database database, TAM access, TIL isolation, TLR lockResolution, TFF flags) override;
    void DetachDatabase(Database database) override;
    void Start() override;
    bool Started() override { return m_handle != 0; }
    void Commit() override;
    void Rollback() override;
    void CommitRetain() override;
    void RollbackRetain() override;

    // Gives the address, not the value, because client library calls take the handle by pointer
    // and may change it.
    isc_tr_handle *handle() { return &m_handle; }
    // Throws LogicException when not started.
    void requireStarted(const char *context) const;
    // Forgets a handle whose attachment is gone.
    void invalidate() { m_handle = 0; }

private:
    struct Attachment
    {
        // A counted reference: an attached database object lives at least as long as this entry.
        Database database;
        // Binary start parameters of this database alone; Start passes pointers into them.
        std::string parameters;
    };

    std::vector<Attachment> m_attachments;
    isc_tr_handle m_handle = 0;
};

TransactionImpl *transactionImpl(const Transaction &transaction, const char *context);

} // namespace IBPP
