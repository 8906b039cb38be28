#pragma once

#include "ZrBaseExport.h"

#include "ZrCoreApplication.h"

#include <memory>

class QSystemTrayIcon;
class QWebEngineUrlScheme;
class ZrIIpcObject;
class ZrISession;
class ZrISettings;
class ZrSession;
class ZrLogWidget;
class ZrSplashscreen;
class ZrSqlDatabase;
class ZrString;
class ZrWindowManager;
class ZrWindowSwitcher;

// The application object of the suite's programs: the core's start-up plus the message sinks
// with the debug log window, the update tray icon, the help URL scheme, the end of the user's
// session, the global shortcuts, the window switcher, FIREBIRD, the data connection, IPC objects
// and the splash screen.
class ZRBASE_EXPORT ZrApplicationImpl : public ZrCoreApplication
{
    Q_OBJECT

public:
    ZrApplicationImpl(int &argc, char **argv, ZrAppType type);
    ~ZrApplicationImpl() override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // 1 when the data connection is open, 0 otherwise (after the "SQL Error" box). A non-zero
    // checkVersion first checks the schema version: a mismatch gives 0 without connecting.
    virtual int connectDatabase(int userId, int checkVersion);
    // 1 when a user is logged in with a session and a data connection. parentWindow: a window-table
    // id for the boxes and the login window, 0 for none. An exception of the database layers gives
    // the box "Database error" and 0; none passes out.
    virtual int login(int parentWindow);
    // Ends the session and closes the data connection; always 1.
    virtual int logout();
    virtual ZrISession *session();
    // Takes the new session and deletes the previous one.
    void setSession(ZrSession *session);
    virtual void setApplicationName(const ZrString &name);
    virtual void registerIpcObject(ZrIIpcObject *object);
    virtual void setIpcObject();
    virtual ZrISettings *settings();
    virtual void showSplashscreen();
    virtual void hideSplashscreen();

    ZrSqlDatabase *database() const;
    ZrSqlDatabase *files() const;

    bool getServiceMode() const { return m_serviceMode; }
    void setServiceMode(bool on) { m_serviceMode = on; }
    bool getResetToDefaultWindowPositions() const { return m_resetToDefaultWindowPositions; }
    void setResetToDefaultWindowPositions(bool on) { m_resetToDefaultWindowPositions = on; }

    ZrLogWidget *debugLogWindow() const { return m_debugLogWindow; }
    QSystemTrayIcon *trayIcon() const { return m_trayIcon; }
    ZrSplashscreen *splashscreen() const { return m_splashscreen; }
    // The window manager of the Roradi and Cad programs, null in the others.
    const std::shared_ptr<ZrWindowManager> &windowManager() const { return m_windowManager; }
    // The visual window switcher of the Cad program, null in the others.
    ZrWindowSwitcher *windowSwitcher() const { return m_windowSwitcher; }

    // The running program's application object, or null when it runs on another one.
    static ZrApplicationImpl *instance();

signals:
    void debugRequest();

public slots:
    void onDebugWinRequest();
    void toggleResetToDefaultWindowPositions();
    void toggleServiceMode();

private slots:
    void handleUrl(const QString &aUrl);
    void handleGetNewVersion();
    void notifyUserAboutOutdatedVersion();
    void handleWMEndSessionEmitted();
    // The settings follow a change of the screens while a session exists.
    void updateVideoResolution();

private:
    void deleteObjects();
    // Opens and closes a connection on the data settings; leaves nothing behind.
    bool hasDatabaseConnection() const;
    // True when the data database has the schema version this program needs, or was brought up
    // to it; errors of the SQL layer pass out. The parent window is not used.
    bool checkIfDatabaseIsUpToDate(int parentWindow);
    // The login flow; errors of the SQL layer pass out to login.
    int logInUser(int parentWindow);
    bool showLogin(int parentWindow);
    // Removes the event registrations of this database user's connections that are gone.
    void cleanupObsoleteEventRegistrations();

    ZrISession *m_session = nullptr;
    int m_dataSessionId = 0;
    ZrLogWidget *m_debugLogWindow = nullptr;
    QSystemTrayIcon *m_trayIcon = nullptr;
    bool m_resetToDefaultWindowPositions = false;
    bool m_serviceMode = false;
    std::unique_ptr<QWebEngineUrlScheme> m_helpUrlScheme;
    ZrSplashscreen *m_splashscreen = nullptr;
    std::shared_ptr<ZrWindowManager> m_windowManager;
    ZrWindowSwitcher *m_windowSwitcher = nullptr;
};
