#pragma once

#include "ZrCoreExport.h"

#include "ZrAppType.h"
#include "ZrClassInfo.h"
#include "ZrCommandLine.h"
#include "ZrEnvironment.h"
#include "ZrObject.h"

#include <QApplication>
#include <QSharedPointer>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

class QMimeDatabase;
class QObject;
class ZrICommandLine;
class ZrIEnvironment;
class ZrLocalIpcServer;
class ZrTranslationManager;

// The application object every program of the suite runs on. Its constructor performs the
// suite's start-up: Qt settings, translations, command line, workstation configuration,
// logging, the bootstrapper, DPI scaling, root certificates and the proxy policy.
class ZRCORE_EXPORT ZrCoreApplication : public QApplication, public ZrObject
{
    Q_OBJECT
    ZR_DECLARE_CLASSINFO(ZrCoreApplication)

public:
    // Receives the user data given at registration and the URL in the local 8-bit encoding.
    using UrlCallback = void (*)(void *userData, const char *url);

    ZrCoreApplication(int &argc, char **argv, ZrAppType appType);
    ~ZrCoreApplication() override;

    virtual ZrIEnvironment *environment();
    virtual ZrICommandLine *commandLine();
    virtual ZrAppType applicationType() const;
    virtual int exec();
    // Sends every posted event; for hosts that drive their own message loop.
    virtual void processEvents();
    // A synchronous call in another program of the suite; the result buffer holds 1024 bytes.
    // 0 without IPC server, otherwise 1.
    virtual int ipcCall(ZrAppType target, const char *objectName, const char *functionName, char *result,
                        const char *p1, const char *p2, const char *p3, const char *p4, const char *p5);
    // Registers a handler and hands it the URLs that arrived while none was registered.
    virtual void addUrlHandler(void *userData, UrlCallback callback);

    ZrLocalIpcServer *createIpcServer(int sessionNumber);
    ZrLocalIpcServer *ipc() { return m_ipcServer.get(); }
    const ZrLocalIpcServer *ipc() const { return m_ipcServer.get(); }

    // Starts the update query; the receiver's slot (by signature) hears when the version is outdated.
    void checkUpdateRequired(QObject *receiver, const char *slot) const;
    // True when the query answered "outdated" within the time-out.
    bool checkUpdateRequiredWaiting(int timeoutMs) const;

    static QMimeDatabase *mimeDatabase();

    const QSharedPointer<ZrTranslationManager> &getTranslationManager() const { return m_translationManager; }
    void setTranslationManager(const QSharedPointer<ZrTranslationManager> &manager);

    // True when the bootstrap program was started and the application's quit is queued.
    bool bootstrapNeeded() const { return m_bootstrapNeeded; }
    // True when the constructor requested the end of the program before any event loop ran.
    bool quitCalled() const { return m_quitCalled; }

    // Drive a foreign Windows message loop's Qt dispatcher; nothing to do with Qt's own dispatchers.
    void eventDispatcherActivateEventNotifiers();
    void eventDispatcherInterrupt();

    // The running program's application object, or null when the program runs on another one.
    static ZrCoreApplication *instance();

protected:
    void p_handleUrl(const QString &url);

private:
    void initializeLogger();
    void setUpDpiCorrection();
    void useCAsForLetsEncryptCertificates();
    void useAdditionalSslCACertificate(const QString &path, bool flag);

    ZrAppType m_appType;
    ZrCommandLine m_commandLine;
    ZrEnvironment m_environment;
    std::unique_ptr<ZrLocalIpcServer> m_ipcServer;
    std::vector<std::pair<void *, UrlCallback>> m_urlHandlers;
    QStringList m_pendingUrls;
    QSharedPointer<ZrTranslationManager> m_translationManager;
    bool m_bootstrapNeeded = false;
    bool m_quitCalled = false;
};
