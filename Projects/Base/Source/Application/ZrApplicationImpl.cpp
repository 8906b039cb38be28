/*
 * Sets up the desktop services around ZrCoreApplication and carries the user's login from the
 * first server probe to the stored contexts. The constructor wires the log window, tray icon,
 * end-of-session filter and shortcuts, and the window switcher for one program type; the
 * destructor takes things down in a fixed order. login guards logInUser, where each way of logging
 * in lets connectDatabase open the data connection before createSession uses it. The session in
 * m_session is owned here, and IPC registration and resolution updates depend on it until logout
 * empties it.
 */
#include "ZrApplicationImpl.h"

#include "ZrApplicationEventFilter.h"
#include "ZrApplicationGlobalShortcutDecorator.h"
#include "ZrBaseInternal.h"
#include "ZrBaseUtils.h"
#include "ZrDatabaseEnvironment.h"
#include "ZrDatabaseVersionCheck.h"
#include "ZrEnvironmentInfo.h"
#include "ZrGlobalDatabase.h"
#include "ZrHelpBrowser.h"
#include "ZrICommandLine.h"
#include "ZrIEnvironment.h"
#include "ZrISession.h"
#include "ZrILogin.h"
#include "ZrIpcObject.h"
#include "ZrIsDemoDatabaseQuery.h"
#include "ZrLocalIpcServer.h"
#include "ZrLogWidget.h"
#include "ZrLogin.h"
#include "ZrLoginWin.h"
#include "ZrLogger.h"
#include "ZrMessageSinkManager.h"
#include "ZrNeoSqlDatabaseConnection.h"
#include "ZrResourceBasedTranslationService.h"
#include "ZrServiceMenu.h"
#include "ZrSession.h"
#include "ZrSessionInfo.h"
#include "ZrSettings.h"
#include "ZrSplashscreen.h"
#include "ZrSqlConnections.h"
#include "ZrSqlDatabase.h"
#include "ZrSqlException.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrString.h"
#include "ZrSystemHelpers.h"
#include "ZrTranslationService.h"
#include "ZrTranslationSettingsService.h"
#include "ZrUser.h"
#include "ZrVideoResolution.h"
#include "ZrVisualWindowSwitcher.h"
#include "ZrWindowManager.h"
#include "ZrWindowSwitcherShortcutEventFilterExtension.h"

#include <QDesktopWidget>
#include <QKeyEvent>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QTextCodec>
#include <QTimer>
#include <QWebEngineUrlScheme>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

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
    // A destructor is noexcept by default, so an exception that escaped from the step there would
    // end the program through std::terminate.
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
    // Made in the body, after the base class has constructed the QApplication that widgets need.
    // The sink manager gets only the pointer; the destructor here takes it out again and deletes
    // the window.
    m_debugLogWindow = new ZrLogWidget;
    ZrMessageSinkManager::instance()->add(m_debugLogWindow);

    m_trayIcon = new QSystemTrayIcon(QApplication::windowIcon(), this);

    m_helpUrlScheme = std::make_unique<QWebEngineUrlScheme>(QByteArrayLiteral("qthelp"));
    m_helpUrlScheme->setSyntax(QWebEngineUrlScheme::Syntax::Path);
    m_helpUrlScheme->setFlags(QWebEngineUrlScheme::LocalScheme | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(*m_helpUrlScheme);

    // Child of the application, so it is deleted with it. Native messages reach it through the
    // installation below, Unix signals through its own notifier; both end in the same slot.
    auto *endSession = new ZrApplicationEventFilter(this);
    connect(endSession, &ZrApplicationEventFilter::wm_EndSessionEmitted, this,
            &ZrApplicationImpl::handleWMEndSessionEmitted);
    installNativeEventFilter(endSession);
    // The client library has attached by then and installed its own handlers.
    connect(ZrGlobalDatabase::instance(), &ZrGlobalDatabase::dataConnectionCreated, this,
            [] { ZrApplicationEventFilter::claimSignals(); });

    // The pointer need not be kept: the decorator makes itself a child of the application and
    // installs itself as event filter.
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
        // The arrow keys share the slots of the next and previous steps; left and right have slots
        // of their own.
        connect(filter, &Filter::keyDownPressed, switcher, &ZrVisualWindowSwitcher::nextWindow);
        connect(filter, &Filter::selectPreviousWindow, switcher, &ZrVisualWindowSwitcher::previousWindow);
        connect(filter, &Filter::keyUpPressed, switcher, &ZrVisualWindowSwitcher::previousWindow);
        connect(filter, &Filter::keyLeftPressed, switcher, &ZrVisualWindowSwitcher::handleKeyLeftPressed);
        connect(filter, &Filter::keyRightPressed, switcher, &ZrVisualWindowSwitcher::handleKeyRightPressed);
        // The one connection in the other direction: when the switcher stops, the filter has to
        // leave its active state too.
        connect(switcher, &ZrWindowSwitcher::switcherStopped, filter, &Filter::deactivateWindowSwitcher);
    }

    // The Firebird client takes its root directory from this variable, so it is set before the
    // connection pool is initialised below. A program path of /opt/erp gives the value /opt/erp/.
    if (setsFirebird(type)) {
        ZrString programPath;
        environment()->attribute(eiProgramPath, programPath);
        ZrSetEnvironmentVariable(QStringLiteral("FIREBIRD"), programPath + QLatin1Char('/'));
    }

    // Qt calls slots in the order of their connection, so the update is started first and the icon
    // hidden afterwards.
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, this, &ZrApplicationImpl::handleGetNewVersion);
    connect(m_trayIcon, &QSystemTrayIcon::messageClicked, m_trayIcon, &QSystemTrayIcon::hide);

    ZrNeoSqlDatabaseConnection::InitPooledConnections();
}

ZrApplicationImpl::~ZrApplicationImpl()
{
    // Data connection and session go first, while the log window and the rest of the application
    // are still there to serve their clean-up.
    deleteObjects();
    // Its popup is a widget: it must go while the application still stands.
    delete std::exchange(m_windowSwitcher, nullptr);
    if (m_debugLogWindow) {
        // Taken out before the delete, so that the manager is not left with a pointer to a
        // destroyed window.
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
    // The member is already null while the session is being destroyed, so session() cannot hand
    // out a dying object, and a second call finds nothing left to delete.
    if (ZrISession *session = std::exchange(m_session, nullptr))
        session->deleteObject();
}

bool ZrApplicationImpl::eventFilter(QObject *, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers needed = Qt::AltModifier | Qt::ShiftModifier | Qt::ControlModifier;
    // All three modifiers must be down, but further flags do no harm. Without Alt the same key
    // belongs to ZrApplicationGlobalShortcutDecorator.
    if (key->key() != Qt::Key_D || (key->modifiers() & needed) != needed)
        return false;
    emit debugRequest();
    return true;
}

// Returns 1 once the data connection is open, otherwise 0. Errors are logged and shown here, so
// callers need no message of their own. logInUser and showLogin pass 0 for checkVersion, because
// the version has been checked by then.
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
            // An SQL exception carries a fuller text than what(); for other exceptions the bytes
            // of what() are read in the local encoding.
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

namespace {

QString commandLineValue(ZrICommandLine *commandLine, const char *name)
{
    // A missing command line and a missing parameter both give an empty string. For a numeric
    // parameter toInt() then yields 0, which logInUser takes as no user given.
    ZrString value;
    if (!commandLine || !commandLine->parameterValue(ZrString(QLatin1String(name)), value))
        return QString();
    return value;
}

QString environmentValue(ZrIEnvironment *environment, ZrEnvironmentInfo key)
{
    ZrString value;
    if (environment)
        environment->attribute(key, value);
    return value;
}

// A zero-terminated Windows-1252 buffer of `size` bytes, the text cut to fit.
std::vector<char> windows1252Buffer(const QString &text, int size)
{
    // One byte is kept for the closing zero, which the zero-filled vector supplies. With size 7,
    // ABCDEFGH becomes ABCDEF and a zero. Windows-1252 uses one byte per character, so the cut
    // cannot split one.
    const QByteArray encoded = ZrBaseInternal::windows1252()->fromUnicode(text).left(size - 1);
    std::vector<char> buffer(static_cast<size_t>(size), '\0');
    std::memcpy(buffer.data(), encoded.constData(), static_cast<size_t>(encoded.size()));
    return buffer;
}

} // namespace

int ZrApplicationImpl::login(int parentWindow)
{
    try {
        return logInUser(parentWindow);
    } catch (const std::exception &e) {
        // Errors of the SQL and script layers (the version check, the user's rows, the contexts)
        // end the login like an unreachable server; none leaves the interface.
        const auto *sqlError = dynamic_cast<const ZrSqlException *>(&e);
        const QString error = sqlError ? sqlError->detailedMessage() : QString::fromLocal8Bit(e.what());
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrApplicationImpl::login", QStringLiteral("Login failed, error: %1"),
               error);
        QMessageBox::critical(nullptr, tr("Database error"), error, QMessageBox::Ok);
        return 0;
    }
}

// Returns 1 for a complete login, otherwise 0. After the checks it tries, in this order, a
// matching slot in the shared session table, the user from the command line or the silent
// administrator login, and at last the interactive login window. Whichever succeeds, the contexts,
// the news page, the update check and the event clean-up follow in common. Exceptions go up to
// login, which reports them.
int ZrApplicationImpl::logInUser(int parentWindow)
{
    if (!WarnIfOperationSystemIncompatible(parentWindow, false))
        return 0;
    if (!CheckCodepageCompatibility(parentWindow))
        return 0;
    // Probed before the version check, so that an unreachable server gives this plain message and
    // not an SQL error from the check.
    if (!hasDatabaseConnection()) {
        QMessageBox::critical(nullptr, tr("Database error"),
                              tr("Could not connect to the database. Please make sure that the database service is "
                                 "running and the database configuration is correct."),
                              QMessageBox::Ok);
        return 0;
    }
    if (!checkIfDatabaseIsUpToDate(parentWindow))
        return 0;

    const QString configFile = environmentValue(environment(), eiConfigFile);
    // The version loses its dots: 6.3.1 becomes 631.
    auto *session = new ZrSession(configFile, QCoreApplication::applicationName(),
                                  QCoreApplication::applicationVersion().remove(QLatin1Char('.')));
    // Stored before anyone is logged in: showLogin reaches the session through m_session, and on a
    // failed login it stays owned there until it is replaced or deleted.
    setSession(session);

    QString sign = commandLineValue(commandLine(), "S").trimmed();
    QString password = commandLineValue(commandLine(), "PW");
    int userId = commandLineValue(commandLine(), "U").toInt();

    // Each attempt's data connection must open: a login without one is no login.
    bool success = false;
    // Set when the data connection could not be opened, which connectDatabase has already
    // reported; the login then ends. If only success is false, the login window further down still
    // gets its turn.
    bool failed = false;
    {
        ZrDatabaseEnvironment databaseEnvironment(environment(), QString(), QString());
        // A connection of its own for looking up users and for the login window. It is separate
        // from the data connection, which connectDatabase opens once the user is known.
        auto database = std::make_unique<ZrSqlDatabase>(databaseEnvironment.dataConnectionSettings(), false);
        database->openWaiting();
        try {
            // Completes the pair of sign and id from the half that was given. A sign without an id
            // is looked up; if it is unknown, sign and password are dropped and the login goes on
            // as if no user had been named. If both were given, neither lookup runs.
            if (userId == 0 && !sign.isEmpty()) {
                userId = ZrUserAndGroup::ZrUser::idFromSign(*database, sign);
                if (userId == 0) {
                    sign.clear();
                    password.clear();
                }
            }
            // The reverse case, an id without a sign. An id that has no sign is set back to 0, and
            // its password goes with it.
            if (sign.isEmpty() && userId != 0) {
                sign = ZrUserAndGroup::ZrUser::signFromId(*database, userId);
                if (sign.isEmpty()) {
                    userId = 0;
                    password.clear();
                }
            }

            std::shared_ptr<ZrSessionInfo> table = session->sessionInfo();
            ZrSessionItem *slot = nullptr;
            // A known user needs a slot that matches configuration file, sign and id; without a
            // user, the configuration file alone decides. A hit skips the login window.
            if (table)
                slot = userId != 0 ? table->findSessionItem(configFile, sign, userId) : table->findSessionItem(configFile);
            if (slot) {
                // Both values are copied out first, so the slot is not read again once the
                // connection is being opened.
                const QString slotSign = slot->getUserSign();
                const int slotUserId = slot->getUserId();
                if (connectDatabase(slotUserId, 0) == 0) {
                    failed = true;
                } else {
                    // The this-> is needed: the local variable database, the login connection,
                    // hides the method that returns the data connection.
                    success = session->createSession(slotSign, slotUserId, *this->database());
                    if (success)
                        EnsureUserDirectory(slotSign, environmentValue(environment(), eiAppDataPath));
                }
            } else {
                ZrLoginWin window(nullptr, database.get(), QSharedPointer<ZrIsDemoDatabaseQuery>::create(database.get()),
                                  ZrResourceBasedTranslationService::factory(), ZrTranslationSettingsService::factory());
                // The id is passed by address, so the window can change it; connectDatabase and
                // createSession below use the value as it stands afterwards.
                success = userId != 0 ? window.loginWithCommandLine(sign, password, &userId)
                                      : window.checkSilentAdminLogin(userId);
                if (success) {
                    if (connectDatabase(userId, 0) == 0) {
                        success = false;
                        failed = true;
                    } else {
                        success = session->createSession(sign, userId, *this->database());
                    }
                }
            }
            table.reset();
        } catch (...) {
            // A failure to close is only logged, so the throw below passes on the original
            // exception and not one from the clean-up.
            cleanUpLogged("Closing the login database", [&database] {
                if (database->isOpen())
                    database->closeWaiting();
            });
            throw;
        }
        password.clear();
        if (database->isOpen())
            database->closeWaiting();
    }
    if (failed)
        return 0;

    if (!success) {
        // None of the ways above has logged anyone in. Under these conditions the table is
        // searched once more by configuration file alone, so a slot that did not fit the user from
        // the command line can match now.
        if (session->hasSession() && session->sharedCount() == 1 && applicationType() != ZrAppType::SessionManager) {
            std::shared_ptr<ZrSessionInfo> table = session->sessionInfo();
            ZrSessionItem *slot = table ? table->findSessionItem(configFile) : nullptr;
            if (slot) {
                const QString slotSign = slot->getUserSign();
                const int slotUserId = slot->getUserId();
                if (connectDatabase(slotUserId, 0) == 0)
                    return 0;
                success = session->createSession(slotSign, slotUserId, *database());
            } else {
                // Let go before the login window opens, so the table is not held for as long as
                // the user takes to type.
                table.reset();
                success = showLogin(parentWindow);
            }
        } else {
            success = showLogin(parentWindow);
        }
        if (!success)
            return 0;
    }

    ZrSettings *settings = ZrSettings::instance();
    // These contexts are what ZrGetUserId and ZrGetWorkstationId return. They are set before the
    // settings are read below.
    settings->setUserContext(session->user() ? session->user()->id() : 0);
    settings->setWorkstationContext(FindWorkstationId(*database()));
    settings->setVideoResolutionContext(ZrVideoResolution::GetCurrentVideoResolutionId());
    // QDesktopWidget is deprecated in Qt 5, hence the muted warning. The unique connection keeps a
    // second login in the same run from connecting the slot twice.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    connect(QApplication::desktop(), &QDesktopWidget::resized, this, &ZrApplicationImpl::updateVideoResolution,
            Qt::UniqueConnection);
    QT_WARNING_POP

    session->checkLostSessions();

    const QString news = QStringLiteral("base.login.showNews63");
    // The page appears once: the setting is written back as false after it has been shown.
    if (settings->readBool(news)) {
        ShowHelp(ZrString(QStringLiteral("news63")), Qt::AlignRight, false, false, ZrString());
        ZrSettings::write(news, false);
    }
    // The setting is a negative one: true suppresses the check. The slot is passed by name, so
    // renaming notifyUserAboutOutdatedVersion means changing this string as well.
    if (!settings->readBool(QStringLiteral("system.update.disablenotification")))
        checkUpdateRequired(this, SLOT(notifyUserAboutOutdatedVersion()));

    // Catches its own standard exceptions, so a failed clean-up does not undo a finished login.
    cleanupObsoleteEventRegistrations();
    return 1;
}

int ZrApplicationImpl::logout()
{
    // A logout without a session is allowed and also returns 1.
    if (ZrISession *session = std::exchange(m_session, nullptr))
        session->deleteObject();
    DisconnectDatabaseData();
    m_dataSessionId = 0;
    return 1;
}

bool ZrApplicationImpl::hasDatabaseConnection() const
{
    // environment() is not const, hence the cast. The probe opens and closes a connection of its
    // own and leaves the data connection alone; an exception of any type means that there is no
    // connection.
    auto *self = const_cast<ZrApplicationImpl *>(this);
    try {
        ZrDatabaseEnvironment databaseEnvironment(self->environment(), QString(), QString());
        ZrSqlDatabase database(databaseEnvironment.dataConnectionSettings(), false);
        database.openWaiting();
        database.closeWaiting();
        return true;
    } catch (...) {
        return false;
    }
}

bool ZrApplicationImpl::showLogin(int parentWindow)
{
    ZrILogin *login = nullptr;
    // The factory reports success as 0, unlike the login methods here, where 0 means failure.
    if (ZrLoginCreate(&login) != 0 || !login)
        return false;
    // The login interface works on plain char buffers of fixed size: 261 bytes hold 260 characters
    // and the zero, 7 bytes hold a sign of 6 and the zero.
    std::vector<char> configBuffer = windows1252Buffer(environmentValue(environment(), eiConfigFile), 261);
    // Goes in with the sign from the command line and is read again after the login, when it names
    // the user for createSession.
    std::vector<char> signBuffer = windows1252Buffer(commandLineValue(commandLine(), "S").trimmed(), 7);
    int userId = 0;
    const int loggedIn = login->login(&userId, signBuffer.data(), configBuffer.data(), 0, 
                                       reinterpret_cast<HWND>(static_cast<intptr_t>(parentWindow)));
    login->release();
    if (loggedIn == 0 || connectDatabase(userId, 0) != 1)
        return false;
    // Relies on logInUser having stored a ZrSession with setSession before this method runs.
    auto *session = static_cast<ZrSession *>(m_session);
    return session->createSession(ZrBaseInternal::windows1252()->toUnicode(signBuffer.data()), userId, *database());
}

void ZrApplicationImpl::cleanupObsoleteEventRegistrations()
{
    try {
        ZrSqlDatabase *data = database();
        if (!data)
            throw ZrSqlException(QStringLiteral("There is no data connection"));
        // If the table names connections 12, 15 and 18 and only 15 is still attached, the rows of
        // 12 and 18 are deleted, provided they belong to the current user.
        ZrSqlTransaction transaction(*data, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
        transaction.startWaiting();
        ZrSqlStatement statement(*data, transaction);
        // Only this user's: the monitoring table shows a non-privileged user its own attachments alone.
        statement.executeWaiting(QStringLiteral("delete from SYS_EVENT_REG where ID_CONNECTION not in(select "
                                                "MON$ATTACHMENT_ID from MON$ATTACHMENTS) and USER_NAME = CURRENT_USER"));
        const int removed = statement.affectedRows();
        transaction.commitWaiting();
        ZR_LOG(s_logger, ZrLogger::Info, "ZrApplicationImpl::cleanupObsoleteEventRegistrations",
               QStringLiteral("Cleaned up obsolete event registrations: %1"), removed);
    } catch (const std::exception &e) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrApplicationImpl::cleanupObsoleteEventRegistrations",
               QStringLiteral("%1: %2"), QStringLiteral("Unable to cleanup obsolete event registrations"),
               QString::fromLocal8Bit(e.what()));
    }
}

void ZrApplicationImpl::updateVideoResolution()
{
    // The connection to the desktop outlives a logout, so a change of resolution can arrive while
    // nobody is logged in.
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
    // Takes ownership of the new session. The member is switched before the old one is deleted, so
    // it does not point to a deleted object; passing the current session again deletes nothing.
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
    // The IPC server is created for a user id, so without a session nothing is registered, and the
    // caller is not told.
    if (!ipcObject || !m_session)
        return;
    ZrLocalIpcServer *server = createIpcServer(m_session->userId());
    if (!server)
        return;
    ZrString name;
    ipcObject->name(name);
    server->registerObject(*ipcObject, name);
    // Comes last, when the server already knows the object.
    server->handleTicket();
}

void ZrApplicationImpl::setIpcObject()
{
    ZrLocalIpcServer *server = ipc();
    // A server that already exists is used even without a session; a new one needs a session with
    // a real user id.
    if (!server && m_session && m_session->userId() != 0)
        server = createIpcServer(m_session->userId());
    // The name is part of the protocol: ZrApplicationGlobalShortcutDecorator calls
    // handleUrl(QString) on the object called core.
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
    // A repeated call replaces the old splash screen and deletes it; the destructor deletes one
    // that was never hidden.
    delete std::exchange(m_splashscreen, new ZrSplashscreen);
    m_splashscreen->show();
}

void ZrApplicationImpl::hideSplashscreen()
{
    if (!m_splashscreen)
        return;
    // The member is cleared first, so a further call during close() finds nothing to do.
    ZrSplashscreen *splashscreen = std::exchange(m_splashscreen, nullptr);
    splashscreen->close();
    delete splashscreen;
}

ZrSqlDatabase *ZrApplicationImpl::database() const
{
    // cleanupObsoleteEventRegistrations allows for a null result; the login code dereferences it
    // only after connectDatabase has succeeded.
    return GetDatabaseData();
}

ZrSqlDatabase *ZrApplicationImpl::files() const
{
    return GetDatabaseFiles();
}

ZrApplicationImpl *ZrApplicationImpl::instance()
{
    // Null if there is no application object or if it is of another class.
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

// Called by its signature through IPC, so name and parameter type must stay in step with the
// callers.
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
    // The icon is also the timer's context object, so nothing is called if it has been deleted
    // within the ten seconds.
    QTimer::singleShot(kUpdateNoticeMs, m_trayIcon, &QSystemTrayIcon::hide);
    // The icon has to be visible before it can show a message. A click on the message leads to
    // handleGetNewVersion.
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
    // Returning is no option: the event loop's application and the filter that sent the signal, a
    // child of it, have just been deleted. std::exit does not return and still runs the static
    // destructors.
    std::exit(0);
}
