/*
 * Declares the object behind the Database handle, which owns one server attachment and the
 * settings used to open it. Other classes of the layer take the raw handle and dialect from it and
 * register here, so that their server resources are released before the attachment ends. The
 * object holds them without owning them.
 */
#pragma once

#include "Ibpp.h"
#include "IbppRefCounted.h"

#include <atomic>
#include <vector>

namespace IBPP {

class TransactionImpl;
class StatementImpl;
class BlobImpl;
class EventsImpl;

class DatabaseImpl : public RefCounted<IDatabase>
{
public:
    DatabaseImpl(const std::string &server, const std::string &database, const std::string &user,
                 const std::string &password, const std::string &role, const std::string &charSet,
                 const std::string &createParams);
    ~DatabaseImpl() override;

    // The returned pointers belong to the object's own strings and are valid only as long as it
    // lives.
    const char *ServerName() const override { return m_server.c_str(); }
    const char *DatabaseName() const override { return m_database.c_str(); }
    const char *Username() const override { return m_user.c_str(); }
    const char *UserPassword() const override { return m_password.c_str(); }
    const char *RoleName() const override { return m_role.c_str(); }
    const char *CharSet() const override { return m_charSet.c_str(); }
    const char *CreateParams() const override { return m_createParams.c_str(); }

    void Info(int *ods, int *odsMinor, int *pageSize, int *pages, int *buffers, int *sweep, bool *sync,
              bool *reserve) override;
    void Users(std::vector<std::string> &users) override;
    int Dialect() override;

    void Create(int dialect) override;
    void Connect() override;
    // Tells only whether a handle is held; the server is not asked, so a broken connection still
    // counts as connected.
    bool Connected() override { return m_handle != 0; }
    void Disconnect() override;
    void Drop() override;
    void CancelOperation() override;

    void SetTextTruncationNotifier(TextTruncationNotifier notifier) override { m_notifier = notifier; }
    TextTruncationNotifier GetTextTruncationNotifier() const override { return m_notifier; }

    // Gives out the address, since the client calls take handles by pointer. It stays valid when
    // disconnected, but then points to zero, so callers use requireConnected first.
    isc_db_handle *handle() { return &m_handle; }
    int dialect() const { return m_dialect; }
    // Throws LogicException when not connected.
    void requireConnected(const char *context) const;

    // Objects that hold server resources of this attachment, released before it detaches.
    void attach(TransactionImpl *transaction);
    void detach(TransactionImpl *transaction);
    void attach(StatementImpl *statement);
    void detach(StatementImpl *statement);
    void attach(BlobImpl *blob);
    void detach(BlobImpl *blob);
    void attach(EventsImpl *events);
    void detach(EventsImpl *events);

private:
    std::string connectionString() const;
    std::string parameterBlock() const;
    void readDialect();
    // Called by Disconnect and Drop while the attachment still exists, because a rollback needs
    // the server.
    void releaseDependents();

    std::string m_server;
    std::string m_database;
    std::string m_user;
    std::string m_password;
    std::string m_role;
    std::string m_charSet;
    std::string m_createParams;
    // Zero means not connected.
    isc_db_handle m_handle = 0;
    // A copy of the handle for cancelling from other threads.
    std::atomic<isc_db_handle> m_cancelHandle{0};
    // The default applies until Connect has read the real dialect; it is not reset on
    // disconnecting.
    int m_dialect = 3;
    TextTruncationNotifier m_notifier = nullptr;
    // Every registered object appears in the list for its type from attach until detach.
    std::vector<TransactionImpl *> m_transactions;
    std::vector<StatementImpl *> m_statements;
    std::vector<BlobImpl *> m_blobs;
    std::vector<EventsImpl *> m_events;
};

// The implementation behind a handle; throws LogicException for an empty one.
DatabaseImpl *databaseImpl(const Database &database, const char *context);

} // namespace IBPP
