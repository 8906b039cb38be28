/*
 * Runs backup, restore, shutdown and restart of Firebird databases through an IBPP service object
 * kept in a private struct. The constructor only stores the login; connect makes the service
 * object and attaches it, and until then the start, shutdown and restart calls throw
 * IBPP::LogicException. A backup or restore is begun by one call, after which poll is called again
 * and again for its output until it returns false. Database and backup names go to the server in
 * the file-name encoding, while output lines are read as Latin-1.
 */
#include "ZrSqlService.h"

#include "Ibpp.h"
#include "ZrIBPPUtils.h"
#include "ZrLogger.h"

#include <QFile>

#include <exception>
#include <string>

static const ZrLogger s_logger = ZrLogger::create("ZrSqlDatabase", __FILE__);

class ZrSqlServiceImpl
{
public:
    IBPP::Service service;
    QString server;
    QString user;
    // Kept for connect only; never logged.
    QString password;
    bool unloadClient = false;

    // Tests that connect has made a service object, not that it is attached: disconnect keeps the
    // object, so a call after it gets past this check and on to IBPP.
    IBPP::IService *require(const char *aFunction) const
    {
        if (service.intf() == nullptr)
            throw IBPP::LogicException(aFunction, "Service is not connected");
        return service.intf();
    }
};

namespace {

// The server opens files by these bytes: on Linux the file-name encoding, so that a name reaches
// the same file as QFile and the database factory give it (Latin-1 would turn non-ASCII names
// into other files).
std::string fileName(const QString &aName)
{
    return QFile::encodeName(aName).toStdString();
}

} // namespace

ZrSqlService::ZrSqlService(const QString &aServer, const QString &aUser, const QString &aPassword,
                           bool aUnloadClient)
    : QObject(nullptr)
    , m_impl(new ZrSqlServiceImpl)
{
    m_impl->server = aServer;
    m_impl->user = aUser;
    m_impl->password = aPassword;
    m_impl->unloadClient = aUnloadClient;
}

ZrSqlService::~ZrSqlService()
{
    try {
        disconnect();
    } catch (const std::exception &e) {
        // A destructor cannot throw; the server may be gone already.
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrSqlService::~ZrSqlService",
               "Disconnect failed. Error: %1", QString::fromLocal8Bit(e.what()));
    }
    // The service object is itself a client object, so it is released before the library is asked
    // to unload.
    m_impl->service.clear();
    if (m_impl->unloadClient && !IBPP::UnloadClientLibrary()) {
        ZR_LOG(s_logger, ZrLogger::Info, "ZrSqlService::~ZrSqlService",
               "Firebird client library not unloaded: other client objects still use it");
    }
    delete m_impl;
}

bool ZrSqlService::connect()
{
    // Returns before the clear below, so with an empty server name an existing service object
    // would stay as it is.
    if (m_impl->server.isEmpty())
        return false;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlService::connect", "Server: %1, User: %2",
           m_impl->server, m_impl->user);
    // The previous object goes first, so that only one attachment to the manager is held.
    m_impl->service.clear();
    m_impl->service = ZrIBPPUtils::ServiceFactory(m_impl->server, m_impl->user, m_impl->password);
    m_impl->service->Connect();
    return m_impl->service->Connected();
}

void ZrSqlService::disconnect()
{
    if (m_impl->service.intf() != nullptr)
        m_impl->service->Disconnect();
}

void ZrSqlService::startBackup(const QString &aDatabase, const QString &aBackupFile,
                               QFlags<ZrServiceFlag> aFlags)
{
    IBPP::IService *service = m_impl->require("ZrSqlService::startBackup");
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlService::startBackup",
           "Database: %1, Backup: %2, Flags: %3", aDatabase, aBackupFile, int(aFlags));
    // Flags go over by number, so the values of ZrServiceFlag have to match IBPP's: Verbose with
    // MetadataOnly arrives as 0x1 | 0x400 = 0x401.
    service->StartBackup(fileName(aDatabase), fileName(aBackupFile), IBPP::BRF(int(aFlags)));
}

void ZrSqlService::startRestore(const QString &aBackupFile, const QString &aDatabase,
                                QFlags<ZrServiceFlag> aFlags)
{
    IBPP::IService *service = m_impl->require("ZrSqlService::startRestore");
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlService::startRestore",
           "Backup: %1, Database: %2, Flags: %3", aBackupFile, aDatabase, int(aFlags));
    service->StartRestore(fileName(aBackupFile), fileName(aDatabase), 16384,
                          IBPP::BRF(int(aFlags)));
}

bool ZrSqlService::poll(QString &aLine)
{
    if (m_impl->service.intf() == nullptr)
        return false;
    // Blocks until the server has a line; a null pointer means the task has no more output. The
    // text is copied into aLine, which therefore does not depend on IBPP's buffer afterwards.
    const char *line = m_impl->service->WaitMsg();
    if (line == nullptr)
        return false;
    aLine = QString::fromLatin1(line);
    return true;
}

void ZrSqlService::shutdownDatabase(const QString &aDatabase, ZrDatabaseShutdownMode aMode,
                                    int aTimeoutSeconds)
{
    IBPP::IService *service = m_impl->require("ZrSqlService::shutdownDatabase");
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlService::shutdownDatabase",
           "Database: %1, Mode: %2, Timeout: %3", aDatabase, int(aMode), aTimeoutSeconds);
    // The mode is converted by number too, so the order of ZrDatabaseShutdownMode must stay that
    // of IBPP::DSM.
    service->Shutdown(fileName(aDatabase), IBPP::DSM(aMode), aTimeoutSeconds);
}

void ZrSqlService::restartDatabase(const QString &aDatabase)
{
    IBPP::IService *service = m_impl->require("ZrSqlService::restartDatabase");
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrSqlService::restartDatabase", "Database: %1", aDatabase);
    service->Restart(fileName(aDatabase));
}
