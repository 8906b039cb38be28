/*
 * Declares the service object behind the IService interface. It keeps the login data from
 * construction, so it can connect again after a Disconnect, and the handle that the tasks and
 * queries share.
 */
#pragma once

#include "Ibpp.h"
#include "IbppRefCounted.h"

namespace IBPP {

class ServiceImpl : public RefCounted<IService>
{
public:
    ServiceImpl(const std::string &server, const std::string &user, const std::string &password);
    ~ServiceImpl() override;

    void Connect() override;
    bool Connected() override { return m_handle != 0; }
    void Disconnect() override;
    void GetVersion(std::string &version) override;

    void Shutdown(const std::string &databaseFile, DSM mode, int timeoutSeconds) override;
    void Restart(const std::string &databaseFile) override;
    void StartBackup(const std::string &databaseFile, const std::string &backupFile, BRF flags) override;
    void StartRestore(const std::string &backupFile, const std::string &databaseFile, int pageSize,
                      BRF flags) override;
    const char *WaitMsg() override;
    void Wait() override;

private:
    void requireConnected(const char *context) const;
    void start(const std::string &request, const char *context);
    std::string query(char item, const char *context);

    std::string m_server;
    std::string m_user;
    std::string m_password;
    // Zero means disconnected; Connected and requireConnected both rely on this.
    isc_svc_handle m_handle = 0;
    // Holds the last line for WaitMsg, which returns a pointer into it.
    std::string m_line;
};

} // namespace IBPP
