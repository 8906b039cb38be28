#include "ZrApplicationImpl.h"

#include "ZrApplicationEventFilter.h"
#include "ZrApplicationGlobalShortcutDecorator.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrDatabaseVersionCheck.h"
#include "ZrEnvironmentInfo.h"
#include "ZrGlobalDatabase.h"
#include "ZrIEnvironment.h"
#include "ZrISession.h"
#include "ZrIpcObject.h"
#include "ZrLocalIpcServer.h"
#include "ZrLogWidget.h"
#include "ZrLogger.h"
#include "ZrMessageSinkManager.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrServiceMenu.h"
#include "ZrSession.h"
#include "ZrSettings.h"
#include "ZrSplashscreen.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrString.h"
#include "ZrSystemHelpers.h"
#include "ZrVideoResolution.h"
#include "ZrVisualWindowSwitcher.h"
#include "ZrWindowManager.h"
#include "ZrWindowSwitcherShortcutEventFilterExtension.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWebEngineUrlScheme>

#include <cstdlib>

// The application object and its implementation log under one category.
static const ZrLogger s_logger = ZrLogger::create("ZrBase", "ZrApplication.cpp");

namespace {

constexpr int kUpdateNoticeMs = 10000;

bool setsFirebird(ZrAppType type)
{
    return type != ZrAppType::None && type != ZrAppType::Installer && type != ZrAppType::Service
           && type != ZrAppType::Unknown;
}

// Clean-up at the end: a connection that fails to close (the server went away) is
// logged, so the rest of the clean-up still runs and nothing leaves the destructor.
template <typename Step>
void cleanUpLogged(const char *what, Step step)
{
    try {
        step();
    } catch (const std::exception &exception) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrApplicationImpl::cleanUp",
               QStringLiteral("%1 failed, Error: %2").arg(QLatin1String(what), QString::fromLocal8Bit(exception.what())));
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrApplicationImpl::cleanUp",
               QStringLiteral("%1 failed, Error: unknown").arg(QLatin1String(what)));
    }
}

} // namespace

ZrApplicationImpl::ZrApplicationImpl(int &argc, char **argv, ZrAppType type)
    : ZrCoreApplication(argc, argv, type)
{
    m_debugLogWindow = new ZrLogWidget;
    ZrMessageSinkManager::instance()->add(m_debugLogWindow);

    m_trayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);

    m_helpUrlScheme = std::make_unique<QWebEngineUrlScheme>(QByteArrayLiteral("qthelp"));
    m_helpUrlScheme->setSyntax(QWebEngineUrlScheme::Syntax::Path);
    m_helpUrlScheme->setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(*m_helpUrlScheme);

    auto *endSession = new ZrApplicationEventFilter(this);
    connect(endSession, &ZrApplicationEventFilter::wm_EndSessionEmitted, this,
            &ZrApplicationImpl::handleWMEndSessionEmitted);
    installNativeEventFilter(endSession);
    // The client library has attached by then and installed its own handlers.
    connect(ZrGlobalDatabase::instance(), &ZrGlobalDatabase::dataConnectionCreated, this,
            [] { ZrApplicationEventFilter::claimSignals(); });

    new ZrApplicationGlobalShortcutDecorator(this);

    if (type == ZrAppType::Roradi || type == ZrAppType::Cad)
        m_windowManager = ZrWindowManager::Instance();
    if (type == ZrAppType::Cad) {
        // Control+Tab opens and steps the switcher; releasing Control activates the selected window.
        auto *filter = ZrWindowSwitcherShortcutEventFilterExtension::Instance(Qt::Key_Tab);
        auto *switcher = new ZrVisualWindowSwitcher(this, m_windowManager);
        m_windowSwitcher = switcher;
        using Filter = ZrWindowSwitcherShortcutEventFilterExtension;
        connect(filter, &Filter::windowSwitcherActivated, switcher, &ZrVisualWindowSwitcher::startSwitcher);
        connect(filter, &Filter::windowSwitcherReleased, switcher, &ZrVisualWindowSwitcher::releaseSwitcher);
        connect(filter, &Filter::windowSwitcherCanceled, switcher, &ZrVisualWindowSwitcher::cancelSwitcher);
        connect(filter, &Filter::selectNextWindow, switcher, &ZrVisualWindowSwitcher::nextWindow);
        connect(filter, &Filter::keyDownPressed, switcher, &ZrVisualWindowSwitcher::nextWindow);
        connect(filter, &Filter::selectPreviousWindow, switcher, &ZrVisualWindowSwitcher::previousWindow);
        connect(filter, &Filter::keyUpPressed, switcher, &ZrVisualWindowSwitcher::previousWindow);
        connect(filter, &Filter::keyLeftPressed, switcher, &ZrVisualWindowSwitcher::handleKeyLeftPressed);
        connect(filter, &Filter::keyRightPressed, switcher, &ZrVisualWindowSwitcher::handleKeyRightPressed);
        connect(switcher, &ZrWindowSwitcher::switcherStopped, filter, &Filter::deactivateWindowSwitcher);
    }

    if (setsFirebird(type)) {
        ZrString programPath;
        environment()->attribute(eiProgramPath, programPath);
        ZrSetEnvironmentVariable(QStringLiteral("FIREBIRD"), programPath + QLatin1Char('/'));
    }

    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &ZrApplicationImpl::handleGetNewVersion);
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, m_trayIcon, &QSystemTrayIcon::hide);

    ZrNeoSqlDatabaseConnection::InitPooledConnections();
}

ZrApplicationImpl::~ZrApplicationImpl()
{
    deleteObjects();
    // Its popup is a widget: it must go while the application still stands.
    delete std::exchange(m_windowSwitcher, nullptr);
    if (m_debugLogWindow) {
        ZrMessageSinkManager::instance()->remove(m_debugLogWindow);
        m_debugLogWindow->disconnect();
        delete m_debugLogWindow;
        m_debugLogWindow = nullptr;
    }
    cleanUpLogged("Closing the pooled connections", [] { ZrSqlDatabase::ShutdownPooledConnections(); });
    delete m_splashscreen;
    m_splashscreen = nullptr;
    m_helpUrlScheme.reset();
}

void ZrApplicationImpl::deleteObjects()
{
    cleanUpLogged("Closing the data connection", [] { DisconnectDatabaseData(); });
    if (ZrISession *session = std::exchange(m_session, nullptr))
        session->deleteObject();
}

bool ZrApplicationImpl::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers needed = Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier;
    if (key->key() != Qt::Key_D || (key->modifiers() & needed) != needed)
        return false;
    emit debugRequest();
    return true;
}

int ZrApplicationImpl::connectDatabase(int userId, int checkVersion)
{
    if (checkVersion != 0) {
        try {
            if (!checkIfDatabaseIsUpToDate(0))
                return 0;
        } catch (const std::exception &e) {
            // The version check reads through the SQL layer and the script layer; neither's
            // errors may leave the interface.
            const auto *sqlError = dynamic_cast<const ZrSqlException *>(&e);
            const QString error = sqlError ? sqlError->detailedMessage() : QString::fromLocal8Bit(e.what());
            ZR_LOG(s_logger, ZrLogger::Critical, "ZrApplicationImpl::connectDatabase",
                   QStringLiteral("Version check failed, error: %1"), error);
            QMessageBox::critical(nullptr, tr("SQL Error"), error, QMessageBox::Ok);
            return 0;
        }
    }
    ZrDatabaseEnvironment databaseEnvironment(environment(), QString(), QString());
    const ZrDatabaseConnectionSettings settings = databaseEnvironment.dataConnectionSettings();
    QString error;
    if (ConnectDatabaseData(m_dataSessionId, userId, settings, error))
        return 1;
    ZR_LOG(s_logger, ZrLogger::Critical, "ZrApplicationImpl::connectDatabase", QStringLiteral("Connecting failed, error: %1"), error);
    QMessageBox::critical(nullptr, tr("SQL Error"), error, QMessageBox::Ok);
    return 0;
}

bool ZrApplicationImpl::checkIfDatabaseIsUpToDate(int)
{
    ZrDatabaseEnvironment databaseEnvironment(environment(), QString(), QStringLiteral("UTF8"));
    return checkDatabaseVersion(databaseEnvironment.dataConnectionSettings());
}

void ZrApplicationImpl::updateVideoResolution()
{
    if (!m_session)
        return;
    ZrSettings::instance()->setVideoResolutionContext(ZrVideoResolution::GetCurrentVideoResolutionId());
}

ZrISession *ZrApplicationImpl::session()
{
    return m_session;
}

void ZrApplicationImpl::setSession(ZrSession *session)
{
    ZrISession *previous = std::exchange(m_session, session);
    if (previous && previous != session)
        previous->deleteObject();
}

void ZrApplicationImpl::setApplicationName(const ZrString &name)
{
    QCoreApplication::setApplicationName(name);
}

void ZrApplicationImpl::registerIpcObject(ZrIIpcObject *object)
{
    auto *ipcObject = dynamic_cast<ZrIpcObject *>(object);
    if (!ipcObject || !m_session)
        return;
    ZrLocalIpcServer *server = createIpcServer(m_session->userId());
    if (!server)
        return;
    ZrString name;
    ipcObject->name(name);
    server->registerObject(*ipcObject, name);
    server->handleTicket();
}

void ZrApplicationImpl::setIpcObject()
{
    ZrLocalIpcServer *server = ipc();
    if (!server && m_session && m_session->userId() != 0)
        server = createIpcServer(m_session->userId());
    if (server)
        server->registerObject(*this, QStringLiteral("core"));
}

ZrISettings *ZrApplicationImpl::settings()
{
    return ZrSettings::instance();
}

void ZrApplicationImpl::showSplashscreen()
{
    if (bootstrapNeeded())
        return;
    delete std::exchange(m_splashscreen, new ZrSplashscreen);
    m_splashscreen->show();
}

void ZrApplicationImpl::hideSplashscreen()
{
    if (!m_splashscreen)
        return;
    ZrSplashscreen *splashscreen = std::exchange(m_splashscreen, nullptr);
    splashscreen->close();
    delete splashscreen;
}

ZrSqlDatabase *ZrApplicationImpl::database() const
{
    return GetDatabaseData();
}

ZrSqlDatabase *ZrApplicationImpl::files() const
{
    return GetDatabaseFiles();
}

ZrApplicationImpl *ZrApplicationImpl::instance()
{
    return qobject_cast<ZrApplicationImpl *>(QCoreApplication::instance());
}

void ZrApplicationImpl::onDebugWinRequest()
{
    m_debugLogWindow->setVisible(!m_debugLogWindow->isVisible());
}

void ZrApplicationImpl::toggleResetToDefaultWindowPositions()
{
    m_resetToDefaultWindowPositions = !m_resetToDefaultWindowPositions;
}

void ZrApplicationImpl::toggleServiceMode()
{
    m_serviceMode = !m_serviceMode;
}

void ZrApplicationImpl::handleUrl(const QString &aUrl)
{
    p_handleUrl(aUrl);
}

void ZrApplicationImpl::handleGetNewVersion()
{
    ZrServiceMenu menu;
    menu.excecuteServicePack();
    m_trayIcon->hide();
}

void ZrApplicationImpl::notifyUserAboutOutdatedVersion()
{
    QTimer::singleShot(kUpdateNoticeMs, m_trayIcon, &QSystemTrayIcon::hide);
    m_trayIcon->show();
    m_trayIcon->showMessage(tr("Corvella Roradi Update"),
                            tr("An update for Corvella Roradi is now available. For more information click here."),
                            QSystemTrayIcon::Information, kUpdateNoticeMs);
}

void ZrApplicationImpl::handleWMEndSessionEmitted()
{
    ZR_LOG(s_logger, ZrLogger::Info, "ZrApplicationImpl::handleWMEndSessionEmitted", QStringLiteral("Ending the program"));
    // The clean-up of the destructors runs first; nothing may touch this object afterwards.
    deleteObject();
    std::exit(0);
}
