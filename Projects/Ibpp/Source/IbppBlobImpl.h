/*
 * Declares the blob object behind the Blob handle: its public calls, the id exchanged with other
 * classes of the layer, and the state that ties it to one database and one transaction.
 */
#pragma once

#include "Ibpp.h"
#include "IbppRefCounted.h"

namespace IBPP {

class DatabaseImpl;
class TransactionImpl;

class BlobImpl : public RefCounted<IBlob>
{
public:
    BlobImpl(Database database, Transaction transaction);
    ~BlobImpl() override;

    void Create() override;
    void Open() override;
    void Close() override;
    void Cancel() override;
    int Read(void *buffer, int size) override;
    void Write(const void *buffer, int size) override;
    void Info(int *size, int *largest, int *segments) override;
    void Save(const std::string &data) override;
    void Load(std::string &data) override;
    Database DatabasePtr() const override { return m_database; }
    Transaction TransactionPtr() const override { return m_transaction; }

    bool hasId() const { return m_hasId; }
    const ISC_QUAD &id() const { return m_id; }
    // Ends any open blob before taking the new id.
    void setId(const ISC_QUAD &id);
    // The attachment is going: the open blob goes with it.
    void invalidate();

private:
    DatabaseImpl *database() const;
    TransactionImpl *transaction() const;
    void requireOpen(const char *context) const;

    Database m_database;
    Transaction m_transaction;
    // Zero means not open; the state checks rely on it.
    isc_blob_handle m_handle = 0;
    ISC_QUAD m_id{};
    bool m_hasId = false;
    // Meaningful only while m_handle is not zero, since closing does not reset it.
    bool m_writing = false;
};

} // namespace IBPP
