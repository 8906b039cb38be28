// A program of the suite for the application tests, copied into a program folder of its own
// with the workstation's files. It prints "key=value" lines. ZR_PROBE_MODE: report (default),
// connect, serve, client, windows, session, events, rights, lock, ask, fixture, menu, geometry,
// recreate, help, video, useredit, switcher, login, fresh, leave; ZR_PROBE_TYPE: the application
// type (default 1, Roradi);
// ZR_PROBE_CHECK: the version check of "connect".
#include "ZrApplication.h"
#include "ZrCommandWindow.h"
#include "ZrCsvImport.h"
#include "ZrCsvImportFilters.h"
#include "ZrCsvReader.h"
#include "ZrDbStructure.h"
#include "ZrEnvironmentInfo.h"
#include "ZrGlobalSqlNotifications.h"
#include "ZrGeometrySettings.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrHelpMenu.h"
#include "ZrHotlineInformation.h"
#include "ZrIEnvironment.h"
#include "ZrIpcDispatcher.h"
#include "ZrIpcObject.h"
#include "ZrLocalIpcServer.h"
#include "ZrLineEdit.h"
#include "ZrLockObject.h"
#include "ZrLogWidget.h"
#include "ZrLoginWin.h"
#include "ZrPhoneUtils.h"
#include "ZrRights.h"
#include "ZrSession.h"
#include "ZrSessionInfo.h"
#include "ZrSettings.h"
#include "ZrSettingsFiles.h"
#include "ZrShowAfterStart.h"
#include "ZrSplashscreen.h"
#include "ZrSqlConnections.h"
#include "ZrSqlPerfTrace.h"
#include "ZrSqlStatement.h"
#include "ZrSqlTransaction.h"
#include "ZrSqlVariantList.h"
#include "ZrStandardWindowMenu.h"
#include "ZrString.h"
#include "ZrTableView.h"
#include "ZrToolBarButton.h"
#include "ZrUser.h"
#include "ZrUnitTestHelper.h"
#include "ZrUpdateRequiredQuery.h"
#include "ZrUserEditWin.h"
#include "ZrWindow.h"
#include "ZrWindowManager.h"
#include "ZrWindowManagerWindowListModelItem.h"
#include "ZrWindowSwitcher.h"

#include "../ZrProjectFilterRun.h"

#include <QAbstractButton>
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QUrl>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QSharedMemory>
#include <QSystemTrayIcon>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

void print(const char *key, const QString &value)
{
    std::printf("%s=%s\n", key, value.toUtf8().constData());
    std::fflush(stdout);
}

void print(const char *key, int value)
{
    print(key, QString::number(value));
}

// A window still there 30 s after the probe first saw it ends the program with code 3, so that
// the test that started it fails on its output instead of waiting. False the first time.
bool endWhenStuck(QWidget *window)
{
    const QVariant seen = window->property("zrProbeSeen");
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!seen.isValid()) {
        window->setProperty("zrProbeSeen", now);
        return false;
    }
    if (now - seen.toLongLong() > 30000) {
        print("stuck", window->windowTitle());
        std::exit(3);
    }
    return true;
}

// Closes the modal boxes that come up (again while one stays) and prints their titles.
void closeBoxes(QObject *context)
{
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [] {
        if (QPointer<QWidget> box = QApplication::activeModalWidget()) {
            if (!endWhenStuck(box))
                print("box", box->windowTitle());
            box->close();
            if (box && !box->isVisible())
                box->setProperty("zrProbeSeen", QVariant());
        }
    });
    timer->start(50);
}

int report(ZrApplication &application)
{
    print("firebird", qEnvironmentVariableIsSet("FIREBIRD") ? qEnvironmentVariable("FIREBIRD") : QStringLiteral("<unset>"));
    print("createObject", ZrApplication::createObject() != nullptr);
    print("sameObject", static_cast<ZrICoreApplication *>(&application)->environment()
                            == static_cast<ZrCoreApplication *>(&application)->environment());
    print("windowManager", application.windowManager() == ZrWindowManager::Instance());
    print("switcher", application.windowSwitcher() != nullptr);

    int requests = 0;
    QObject::connect(&application, &ZrApplicationImpl::debugRequest, [&] { ++requests; });
    QKeyEvent all(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    print("allConsumed", application.eventFilter(nullptr, &all));
    print("allRequests", requests);
    QKeyEvent two(QEvent::KeyPress, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    print("twoConsumed", application.eventFilter(nullptr, &two));
    print("twoRequests", requests);

    // Without a session no IPC server is made and nothing is registered.
    auto *object = new ZrIpcObject;
    object->setParent(&application);
    application.registerIpcObject(object);
    application.setIpcObject();
    print("ipcWithoutSession", application.ipc() != nullptr);

    application.showSplashscreen();
    QPointer<ZrSplashscreen> first = application.splashscreen();
    application.showSplashscreen();
    print("splashReplaced", first.isNull() && application.splashscreen() && application.splashscreen()->isVisible());
    application.hideSplashscreen();
    application.hideSplashscreen();
    print("splashHidden", application.splashscreen() == nullptr);

    application.onDebugWinRequest();
    print("debugWindowShown", application.debugLogWindow()->isVisible());
    application.onDebugWinRequest();
    print("debugWindowHidden", !application.debugLogWindow()->isVisible());

    // A queued slot that throws ends in notify; the loop goes on to the next one.
    QTimer::singleShot(0, &application, [] { throw std::runtime_error("boom in a slot"); });
    QTimer::singleShot(10, &application, [] { print("survived", 1); });
    QTimer::singleShot(20, &application, &QCoreApplication::quit);
    print("exec", application.exec());
    return 0;
}

int connect(ZrApplication &application)
{
    closeBoxes(&application);
    const int connected = application.connectDatabase(qEnvironmentVariableIntValue("ZR_PROBE_USER"),
                                                       qEnvironmentVariableIntValue("ZR_PROBE_CHECK"));
    print("connected", connected);
    if (!connected)
        return 0;
    auto *database = static_cast<ZrCorvellaDatabase *>(application.database());
    print("session", database->sessionId());
    print("ready", 1);
    QTimer::singleShot(60000, &application, [] { std::exit(3); });
    return application.exec();
}

void recordCall(void *, const char *url)
{
    print("url", QString::fromLocal8Bit(url));
}

int executeFunction(const char *name, int number, const char *text)
{
    print("call", QStringLiteral("%1|%2|%3").arg(QString::fromLatin1(name)).arg(number).arg(QString::fromLatin1(text)));
    return 0;
}

int serve(ZrApplication &application)
{
    ZrLocalIpcServer *server = application.createIpcServer(1);
    auto *roradi = new ZrIpcObject;
    roradi->setParent(&application);
    roradi->setName("roradi", ZrAppType::Roradi, "roradi");
    roradi->setExecuteFunctionHandler(executeFunction);
    server->registerObject(*roradi, QStringLiteral("roradi"));
    application.setIpcObject();
    application.addUrlHandler(nullptr, recordCall);
    print("ready", 1);
    QTimer::singleShot(60000, &application, [] { std::exit(3); });
    return application.exec();
}

int client(ZrApplication &application)
{
    QWidget target;
    bool reached = false;
    struct Receiver : QObject
    {
        bool *reached;
        bool event(QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                *reached = true;
            return QObject::event(event);
        }
    } receiver;
    receiver.reached = &reached;

    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        reached = false;
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&receiver, &event);
        return reached ? 0 : 1;
    };
    // Before there is an IPC server no shortcut is taken.
    print("consumedWithoutServer", press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier));
    application.createIpcServer(1);

    ZrIpcDispatcher dispatcher;
    dispatcher.EditTodo(0);
    dispatcher.CompleteEntry(0, 4);
    dispatcher.EditAddresses({});
    dispatcher.ShowProjects({});
    dispatcher.EditAddresses({4, 7});
    dispatcher.EditAddress(4);
    dispatcher.CompleteEntry(3, 8);
    dispatcher.EditEvent(11);
    dispatcher.EditProtocol(12);
    dispatcher.EditTodo(13);
    dispatcher.ShowProjects({21});
    dispatcher.ShowProjects({21, 22, 23});
    print("consumedCtrlAltShiftA", press(Qt::Key_A, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier));
    print("consumedCtrlShiftF", press(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier));
    print("consumedCtrlShiftF3", press(Qt::Key_F3, Qt::ControlModifier | Qt::ShiftModifier));
    print("consumedCtrlShiftA", press(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier));
    print("done", 1);
    return 0;
}

QString geometry(const QWidget &window)
{
    const QRect rect = window.geometry();
    return QStringLiteral("%1,%2,%3x%4").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

QString stored(const QString &name)
{
    return ZrSettings::instance()->readString(name);
}

// One window's life: shown, placed, destroyed; prints the geometry it came up with.
void windowLife(ZrApplicationImpl &application, const char *key, const QString &setting, const QRect &placeAt)
{
    ZrWindow window;
    window.useStandardForGeometrySettings(setting);
    window.show();
    QCoreApplication::processEvents();
    print(key, geometry(window));
    if (!placeAt.isNull())
        window.setGeometry(placeAt);
    QCoreApplication::processEvents();
    Q_UNUSED(application);
}

int windows(ZrApplication &application)
{
    if (!application.connectDatabase(1, 0))
        return 2;
    const QString name = QStringLiteral("probe.window.geometry");
    ZrSettings::instance()->useSetting(name, ZrSettings::User, QString(), QString());
    ZrSettings::instance()->useSetting(QStringLiteral("probe.window.open"), ZrSettings::User, false, QString());
    ZrSettings::instance()->useSetting(QStringLiteral("probe.window.closed"), ZrSettings::User, false, QString());
    ZrSettings::write(QStringLiteral("probe.window.closed"), true);

    windowLife(application, "first", name, QRect(110, 120, 500, 400));
    print("storedAfterFirst", !stored(name).isEmpty());
    windowLife(application, "second", name, QRect());

    application.setResetToDefaultWindowPositions(true);
    windowLife(application, "reset", name, QRect(130, 140, 520, 420));
    application.toggleResetToDefaultWindowPositions();
    windowLife(application, "afterReset", name, QRect());

    application.toggleServiceMode();
    print("serviceMode", application.getServiceMode());
    windowLife(application, "service", name, QRect(150, 160, 540, 440));
    windowLife(application, "afterService", name, QRect());
    application.setServiceMode(false);

    {
        ZrWindow open;
        ZrWindow closed;
        ZrShowAfterStart openTracker(QStringLiteral("probe.window.open"), open);
        ZrShowAfterStart closedTracker(QStringLiteral("probe.window.closed"), closed);
        ZrShowAfterStart unnamed(QString(), open);
        print("openBefore", openTracker.openAfterStart());
        print("closedBefore", closedTracker.openAfterStart());
        print("unnamed", unnamed.openAfterStart());
        open.show();
        closed.show();
        QCoreApplication::processEvents();
        closed.close();
        QCoreApplication::processEvents();
    }
    print("openAfter", ZrSettings::instance()->readBool(QStringLiteral("probe.window.open")));
    print("closedAfter", ZrSettings::instance()->readBool(QStringLiteral("probe.window.closed")));
    return 0;
}

// A stored geometry with the reset option on: prints what loading and storing report.
int geometrySettings(ZrApplication &application)
{
    if (!application.connectDatabase(1, 0))
        return 2;
    const QString name = QStringLiteral("probe.geometry");
    ZrSettings::instance()->useSetting(name, ZrSettings::User, QString(), QString());
    ZrSettings::write(name, ZrGeometrySettings::generateGeometryData(QRect(10, 20, 300, 200), QRect(10, 20, 300, 200),
                                                                     true));
    application.setResetToDefaultWindowPositions(true);
    QWidget window;
    window.setGeometry(110, 120, 130, 90);
    window.show();
    QCoreApplication::processEvents();
    ZrGeometrySettings settings;
    settings.setGeometrySetting(name);
    print("load", settings.loadAndApplyGeometry(&window));
    print("loadFrame", settings.loadAndApplyFrameGeometry(&window));
    QCoreApplication::processEvents();
    print("geometry", geometry(window));
    print("maximized", window.isMaximized());
    print("store", settings.generateAndSaveGeometry(&window));
    print("stored", stored(name) == ZrGeometrySettings::generateGeometryData(&window));
    return 0;
}

// Joins the login ZR_PROBE_CONFIG, ZR_PROBE_SIGN, ZR_PROBE_ID in the session table of the shared
// memory ZR_PROBE_SHM; with ZR_PROBE_HOLD it keeps the table locked until it is killed.
int session()
{
    QSharedMemory memory(qEnvironmentVariable("ZR_PROBE_SHM"));
    if (!memory.attach()) {
        print("attached", memory.errorString());
        return 2;
    }
    const QString config = qEnvironmentVariable("ZR_PROBE_CONFIG");
    const QString sign = qEnvironmentVariable("ZR_PROBE_SIGN");
    const int id = qEnvironmentVariableIntValue("ZR_PROBE_ID");
    memory.lock();
    auto *table = static_cast<ZrSessionInfo *>(memory.data());
    const auto slot = [table](const ZrSessionItem *item) { return item ? int(item - table->getSessionItemAt(0)) : -1; };
    print("found", slot(table->findSessionItem(config, sign, id)));
    print("foundByConfig", slot(table->findSessionItem(config)));
    print("created", table->createNewSessionItem(config, sign, id, qEnvironmentVariable("ZR_PROBE_APPNAME")));
    if (qEnvironmentVariableIsSet("ZR_PROBE_HOLD")) {
        print("ready", 1);
        QThread::sleep(60);
        std::exit(3);
    }
    memory.unlock();
    return 0;
}

// Holds a lock of row 42 (type 8) as user ZR_PROBE_USER; prints every notice that comes up and
// closes it; unless ZR_PROBE_HOLD is set, releases the lock after the first notice.
int lock(ZrApplication &application)
{
    if (!application.connectDatabase(qEnvironmentVariableIntValue("ZR_PROBE_USER"), 0))
        return 2;
    ZrLockObject object(LockProject);
    print("session", static_cast<ZrCorvellaDatabase *>(application.database())->sessionId());
    print("lock", object.lock(42));
    // The notices are its only windows: closing one must not end the program and its login.
    QApplication::setQuitOnLastWindowClosed(false);
    print("ready", 1);
    auto *timer = new QTimer(&application);
    QObject::connect(timer, &QTimer::timeout, &application, [&object, &application] {
        auto *window = qobject_cast<ZrCommandWindow *>(QApplication::activeModalWidget());
        if (!window || window->property("answered").toBool())
            return;
        window->setProperty("answered", true);
        print("notice", window->caption() + QLatin1Char('|') + window->description());
        window->close();
        if (!qEnvironmentVariableIsSet("ZR_PROBE_HOLD")) {
            QTimer::singleShot(0, &application, [&object] {
                object.unlock();
                print("unlocked", 1);
            });
        }
    });
    timer->start(50);
    QTimer::singleShot(60000, &application, [] { std::exit(3); });
    return application.exec();
}

// Asks the holder of project 42's lock for it ("Inform him now") through a lock object that
// goes before the answer comes, as a window closed while its request is pending; prints each
// notice, then "lock=<id>" of a new lock once the release was told.
int ask(ZrApplication &application)
{
    if (!application.connectDatabase(qEnvironmentVariableIntValue("ZR_PROBE_USER"), 0))
        return 2;
    QApplication::setQuitOnLastWindowClosed(false);
    bool released = false;
    auto *timer = new QTimer(&application);
    QObject::connect(timer, &QTimer::timeout, &application, [&released] {
        auto *window = qobject_cast<ZrCommandWindow *>(QApplication::activeModalWidget());
        if (!window || window->property("answered").toBool())
            return;
        window->setProperty("answered", true);
        print("notice", window->caption());
        released = released || window->caption() == QStringLiteral("Data set unlock");
        for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
            if (button->text().remove(QLatin1Char('&')) == QStringLiteral("Inform him now")) {
                QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
                return;
            }
        }
        window->close();
    });
    timer->start(50);
    QTimer::singleShot(60000, &application, [] { std::exit(3); });
    {
        ZrLockObject asking(LockProject);
        print("locked", asking.isLockedNotify(42, nullptr));
    }
    print("asked", 1);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (released && !QApplication::activeModalWidget())
            loop.quit();
    });
    poll.start(20);
    loop.exec();
    ZrLockObject next(LockProject);
    print("lock", next.lock(42));
    return 0;
}

void answerLogins(QObject *context, int &windows);

// One setup and what follows it, the keys printed after the prefix. False when something threw.
bool fixtureRound(ZrApplication &application, const QString &prefix, const int &windows)
{
    const auto key
        = [&prefix](const char *name) { return (prefix + QLatin1String(name)).toLatin1(); };
    const QStringList scripts = qEnvironmentVariable("ZR_PROBE_SCRIPTS").split(QLatin1Char('|'), Qt::SkipEmptyParts);
    const bool revert = qEnvironmentVariableIntValue("ZR_PROBE_REVERT") != 0;
    try {
        ZrSqlDatabase *database = qEnvironmentVariableIsSet("ZR_PROBE_WITH_LOGIN")
            ? ZrUnitTestHelper::setupWithLogin(revert, scripts)
            : ZrUnitTestHelper::setup(qEnvironmentVariableIntValue("ZR_PROBE_USER"), revert, scripts);
        print(key("setup").constData(), 1);
        print(key("sessionUser").constData(),
              application.session() ? application.session()->userId() : 0);
        print(key("connected").constData(), database != nullptr);
        print(key("window").constData(), windows);
        ZrString sign;
        if (application.session())
            application.session()->userSign(sign);
        print(key("sign").constData(), sign);
        QStringList found;
        for (const QString &item :
             qEnvironmentVariable("ZR_PROBE_EXISTS").split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(QLatin1Char('|'));
            found.append(QString::number(ZrUnitTestHelper::existsInDb(
                database, parts.value(0), parts.value(1), ZrSqlVariant(parts.value(2)))));
        }
        print(key("exists").constData(), found.join(QLatin1Char(',')));
        if (qEnvironmentVariableIsSet("ZR_PROBE_EXECUTE")) {
            ZrUnitTestHelper::executeInDb(database, qEnvironmentVariable("ZR_PROBE_EXECUTE"));
            print(key("executed").constData(), 1);
        }
        if (qEnvironmentVariableIsSet("ZR_PROBE_CLEANUP")) {
            ZrUnitTestHelper::cleanup();
            print(key("loggedOut").constData(),
                  application.session() == nullptr && application.database() == nullptr);
        }
    } catch (const std::exception &exception) {
        print(key("error").constData(), QString::fromLocal8Bit(exception.what()));
        return false;
    }
    return true;
}

// ZrUnitTestHelper::setup with ZR_PROBE_USER, ZR_PROBE_REVERT and the scripts of ZR_PROBE_SCRIPTS
// ("|" between them), or setupWithLogin with ZR_PROBE_WITH_LOGIN; prints "setup=1" with the
// session's user, or "error=<text>". The version check's message boxes and the login window are
// closed as they come; with ZR_PROBE_ANSWER_SIGN the login window is answered (answerLogins).
// After the setup: ZR_PROBE_EXISTS ("table|column|value" items, ";" between them) asked through
// existsInDb ("exists=1,0,..."), ZR_PROBE_EXECUTE run through executeInDb, with ZR_PROBE_CLEANUP
// the cleanup; ZR_PROBE_AGAIN does it all once more, the keys prefixed "again".
int fixture(ZrApplication &application)
{
    QObject context;
    int windows = 0;
    if (qEnvironmentVariableIsSet("ZR_PROBE_ANSWER_SIGN"))
        answerLogins(&context, windows);
    else
        closeBoxes(&context);
    if (fixtureRound(application, QString(), windows)
        && qEnvironmentVariableIsSet("ZR_PROBE_AGAIN"))
        fixtureRound(application, QStringLiteral("again"), windows);
    return 0;
}

QString idsText(QList<int> ids)
{
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (int id : ids)
        texts.append(QString::number(id));
    return texts.join(QLatin1Char(','));
}

// Processes events for the time given, or until done() holds.
bool spin(int milliseconds, const std::function<bool()> &done = {})
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds) {
        if (done && done())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QThread::msleep(10);
    }
    return done && done();
}

ZrRights::Right rightOf(const QString &token)
{
    return token == QLatin1String("-") ? ZrRights::Right() : ZrRights::Right(token.toInt());
}

// Opens the data connection as the user and logs in with the sign ZR_PROBE_SIGN in the session
// table ZR_PROBE_KEY under the configuration ZR_PROBE_CONFIG; the application takes the session.
// Null when the connection fails; created is what the login answered.
ZrSession *logIn(ZrApplication &application, int user, bool &created)
{
    if (!application.connectDatabase(user, 0))
        return nullptr;
    auto *session = new ZrSession(qEnvironmentVariable("ZR_PROBE_CONFIG"), QCoreApplication::applicationName(),
                                  qEnvironmentVariable("ZR_PROBE_KEY"));
    created = session->createSession(qEnvironmentVariable("ZR_PROBE_SIGN"), user, *application.database());
    application.setSession(session);
    return session;
}

// Logs in as ZR_PROBE_USER, subscribes to rows made in table "watched" and prints each one as
// "event"; the line "reconnect" on standard input makes the data connection again and subscribes
// anew, "quit" ends.
int events(ZrApplication &application)
{
    print("withoutConnection", ZrEvents::add(QStringLiteral("watched"), ZrSqlNotifications::Create,
                                             [](const ZrSqlNotifications::Result &) {}, QString(), 0)
                                   .isNull());
    const int user = qEnvironmentVariableIntValue("ZR_PROBE_USER");
    bool created = false;
    ZrSession *session = logIn(application, user, created);
    if (!session)
        return 2;
    QList<QSharedPointer<ZrSqlNotifications::Scope>> scopes;
    const auto subscribe = [&scopes, session](const char *sessionKey, const char *registrationKey) {
        print(sessionKey, session->databaseSessionId());
        scopes.append(ZrEvents::add(
            QStringLiteral("watched"), ZrSqlNotifications::Create,
            [](const ZrSqlNotifications::Result &result) { print("event", result.idRef); }, QString(), 0));
        print(registrationKey, scopes.last() ? scopes.last()->getId() : 0);
    };
    subscribe("session", "registration");
    ::fcntl(0, F_SETFL, ::fcntl(0, F_GETFL) | O_NONBLOCK);
    QTimer::singleShot(120000, &application, [] { std::exit(3); });
    auto *timer = new QTimer(&application);
    QObject::connect(timer, &QTimer::timeout, &application, [&application, &subscribe, user] {
        char line[64];
        const ssize_t size = ::read(0, line, sizeof line - 1);
        if (size <= 0)
            return;
        line[size] = 0;
        if (std::string(line).find("reconnect") != std::string::npos) {
            DisconnectDatabaseData();
            print("reconnected", application.connectDatabase(user, 0));
            subscribe("newSession", "newRegistration");
        } else if (std::string(line).find("quit") != std::string::npos) {
            application.quit();
        }
    });
    timer->start(50);
    return application.exec();
}

// Logs in as ZR_PROBE_USER with the sign ZR_PROBE_SIGN in the session table ZR_PROBE_KEY, reads
// a setting and ends with the code ZR_PROBE_CODE while connected, the application object left
// standing: ZR_PROBE_END "return" returns it from main, "exit" calls exit() in the event loop,
// "box" returns it once the loop ended with the closing of a message box, the only window.
int leave(ZrApplication &application)
{
    bool created = false;
    ZrSession *session = logIn(application, qEnvironmentVariableIntValue("ZR_PROBE_USER"), created);
    if (!session)
        return 2;
    print("session", static_cast<ZrCorvellaDatabase *>(application.database())->sessionId());
    print("created", created);
    print("setting", ZrSettings::instance()->readBool(QStringLiteral("system.update.disablenotification")));
    const int code = qEnvironmentVariableIntValue("ZR_PROBE_CODE");
    const QByteArray end = qgetenv("ZR_PROBE_END");
    QTimer::singleShot(60000, &application, [] { std::exit(3); });
    if (end == "exit") {
        QTimer::singleShot(0, &application, [code] { std::exit(code); });
        application.exec();
        return 4;
    }
    if (end == "box") {
        closeBoxes(&application);
        QTimer::singleShot(0, &application,
                           [] { QMessageBox::information(nullptr, QStringLiteral("Done"), QStringLiteral("All done")); });
        print("exec", application.exec());
    }
    return code;
}

// Logs in as ZR_PROBE_USER with the sign ZR_PROBE_SIGN in the session table ZR_PROBE_KEY, then
// answers commands read from standard input, one a line, until "quit".
int rights(ZrApplication &application)
{
    bool created = false;
    ZrSession *session = logIn(application, qEnvironmentVariableIntValue("ZR_PROBE_USER"), created);
    if (!session)
        return 2;
    print("created", created);
    print("userGroup", session->userGroup());
    print("ready", 1);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString command = words.value(0);
        const QString argument = words.value(1);
        if (command == QLatin1String("quit"))
            break;
        if (command == QLatin1String("counts")) {
            ZrString sign;
            ZrString name;
            session->userSign(sign);
            session->applicationName(name);
            print("sign", sign);
            print("name", name);
            print("sessionCount", session->sessionCount());
            print("sharedCount", session->sharedCount());
            print("hasSession", session->hasSession());
            print("refCount", session->refCount());
        } else if (command == QLatin1String("matrix")) {
            // Per right: held, in the default rights, the default right considering the user.
            for (const QString &token : argument.split(QLatin1Char(';'))) {
                const ZrRights::Right right = rightOf(token);
                const ZrRights::Right considered = ZrRights::GetDefaultRightsConsideringCurrentUser(right);
                print(qPrintable(QStringLiteral("right%1").arg(token)),
                      QStringLiteral("%1,%2,%3")
                          .arg(int(ZrRights::IsRightInCurrentUsersRights(right)))
                          .arg(int(ZrRights::IsCurrentUserInDefaultRights(right)))
                          .arg(considered ? QString::number(*considered) : QStringLiteral("-")));
            }
            print("groups", idsText(ZrRights::GetUserGroupsFromSession()));
            QList<int> rows;
            ZrSqlDatabase &database = *application.database();
            ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlReadTransaction);
            ZrSqlStatement statement(database, transaction);
            statement.executeWaiting(QStringLiteral("select e.id from pj_project e where %1")
                                         .arg(ZrRights::GetUserGroupsSqlFromSession(QStringLiteral("e"))));
            ZrSqlVariantList row;
            while (statement.fetchRow(row))
                rows.append(row.at(0).asInt32(0));
            transaction.commitWaiting();
            print("rows", idsText(rows));
        } else if (command == QLatin1String("projects")) {
            // The rest of the line: the project filter's options.
            const std::string options = line.substr(std::min(line.size(), line.find(' ') + 1));
            print("ids", ZrProjectFilterRun::run(*application.database(), QByteArray::fromStdString(options)));
        } else if (command == QLatin1String("sql")) {
            print("sql", ZrRights::GetUserGroupsSqlFromSession(argument == QLatin1String("-") ? QString() : argument));
        } else if (command == QLatin1String("wait")) {
            const int group = argument.toInt();
            print("reached", spin(20000, [group] { return ZrRights::GetUserGroupsFromSession().contains(group); }));
        } else if (command == QLatin1String("internal")) {
            QList<int> ids;
            for (const QString &id : argument.split(QLatin1Char(',')))
                ids.append(id.toInt());
            const ZrRights::Right group = ZrRights::CreateInternalGroup(ids, static_cast<ZrSqlDatabase *>(nullptr));
            print("internalHeld", ZrRights::IsRightInCurrentUsersRights(group));
            print("internal", group.value_or(0));
        } else if (command == QLatin1String("change")) {
            if (argument != QLatin1String("-"))
                SetRightToChangeDefaultRights(argument.toInt());
            print("change", CanCurrentUserChangeDefaultRights());
        } else if (command == QLatin1String("host")) {
            ZrString host;
            session->hostId(host, argument == QLatin1String("1"));
            print("host", host);
        } else if (command == QLatin1String("lost")) {
            session->checkLostSessions();
            spin(8000);
            print("lost", 1);
        } else if (command == QLatin1String("spin")) {
            spin(argument.toInt());
            print("spun", 1);
        }
    }
    return 0;
}

// Logs in when ZR_PROBE_USER is set (as "rights" does), makes two standard window menus and
// prints the first one's entries at two openings ("-" for a separator), the names of the IPC
// objects that the menus made and how many of them the program's IPC server answers for.
int menu(ZrApplication &application)
{
    const int user = qEnvironmentVariableIntValue("ZR_PROBE_USER");
    if (user != 0) {
        bool created = false;
        if (!logIn(application, user, created))
            return 2;
        print("created", created);
    }
    QWidget owner;
    auto *first = new ZrStandardWindowMenu(&owner);
    new ZrStandardWindowMenu(&owner);
    QAction one(QStringLiteral("One"));
    QAction two(QStringLiteral("Two"));
    auto *gone = new QAction(QStringLiteral("Gone"));
    first->addCustomAction(&one);
    first->addCustomActions({gone, &two});
    for (int opening = 1; opening <= 2; ++opening) {
        if (opening == 2)
            delete gone;
        emit first->aboutToShow();
        QStringList texts;
        for (QAction *action : first->actions())
            texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        print(QStringLiteral("opening%1").arg(opening).toLatin1().constData(), texts.join(QLatin1Char(',')));
    }
    QStringList names;
    int registered = 0;
    ZrLocalIpcServer *server = application.ipc();
    for (ZrIpcObject *object : application.findChildren<ZrIpcObject *>(QString(), Qt::FindDirectChildrenOnly)) {
        ZrString name;
        object->name(name);
        names.append(QString(name));
        if (!server)
            continue;
        QVariant result;
        QMetaObject::invokeMethod(server, "dispatchCall", Qt::DirectConnection, Q_ARG(QString, QString(name)),
                                  Q_ARG(QString, QStringLiteral("slotCountWindows()")), Q_ARG(QVariant *, &result),
                                  Q_ARG(QVariantList, QVariantList()));
        registered += result.isValid() ? 1 : 0;
    }
    print("objects", names.join(QLatin1Char(',')));
    print("registered", registered);
    return 0;
}

// Logs in as ZR_PROBE_USER, lays out the user template folder under the application data path
// and saves the users of ZR_PROBE_EDIT (ids, comma-separated) one after the other in the user
// window, each with its name changed; prints the user path before and after each save.
int userEdit(ZrApplication &application)
{
    bool created = false;
    if (!logIn(application, qEnvironmentVariableIntValue("ZR_PROBE_USER"), created))
        return 2;
    closeBoxes(&application);
    ZrIEnvironment *environment = static_cast<ZrCoreApplication &>(application).environment();
    ZrString appData;
    environment->attribute(eiAppDataPath, appData);
    QDir().mkpath(QString(appData) + QStringLiteral("/UserData/default"));
    print("appData", appData);
    for (const QString &id : qEnvironmentVariable("ZR_PROBE_EDIT").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        ZrString before;
        environment->attribute(eiUserPath, before);
        ZrUserEditWin window(*application.database(), id.toInt(), ZrUserAndGroup::EditExisting);
        window.nameEdit().setText(window.nameEdit().text() + QStringLiteral(" 2"));
        const bool saved = window.save();
        ZrString after;
        environment->attribute(eiUserPath, after);
        print(qPrintable(QStringLiteral("before") + id), before);
        print(qPrintable(QStringLiteral("saved") + id), saved);
        print(qPrintable(QStringLiteral("after") + id), after);
    }
    print("done", 1);
    return 0;
}

// The settings' screen-layout context before and after a session exists.
int video(ZrApplication &application)
{
    const int user = qEnvironmentVariableIntValue("ZR_PROBE_USER");
    if (!application.connectDatabase(user, 0))
        return 2;
    ZrSettings::instance()->setVideoResolutionContext(-1);
    QMetaObject::invokeMethod(&application, "updateVideoResolution", Qt::DirectConnection);
    print("withoutSession", ZrSettings::instance()->getVideoResolutionContext());
    auto *session = new ZrSession(qEnvironmentVariable("ZR_PROBE_CONFIG"), QCoreApplication::applicationName(),
                                  qEnvironmentVariable("ZR_PROBE_KEY"));
    print("created", session->createSession(qEnvironmentVariable("ZR_PROBE_SIGN"), user, *application.database()));
    application.setSession(session);
    QMetaObject::invokeMethod(&application, "updateVideoResolution", Qt::DirectConnection);
    print("withSession", ZrSettings::instance()->getVideoResolutionContext());
    return 0;
}

// Prints the local files the desktop would open as "opened<n>".
class FileSink : public QObject
{
    Q_OBJECT

public:
    int count = 0;

public slots:
    void open(const QUrl &url) { print(QStringLiteral("opened%1").arg(++count).toLatin1().constData(), url.toString()); }
};

// The help menu's documentation entry with the program folder and without one, then the
// support-line window: its two database texts.
int help(ZrApplication &application)
{
    FileSink sink;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &sink, "open");
    {
        ZrHelpMenu menu;
        menu.openDocumentation();
        application.environment()->setAttribute(eiProgramPath, ZrString());
        menu.openDocumentation();
        print("openedWithoutFolder", sink.count);
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));

    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {
        if (QWidget *modal = QApplication::activeModalWidget())
            endWhenStuck(modal);
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *window = qobject_cast<ZrHotlineInformationModalView *>(widget);
            if (!window || !window->isVisible())
                continue;
            const QList<QLineEdit *> edits = window->findChildren<QLineEdit *>();
            if (edits.size() == 2) {
                print("data", edits.at(0)->text());
                print("files", edits.at(1)->text());
            }
            window->reject();
        }
    });
    timer.start(50);
    ShowHotlineDialog(false, nullptr);
    print("hotlineClosed", 1);
    return 0;
}

// Answers the login window with ZR_PROBE_ANSWER_SIGN and ZR_PROBE_ANSWER_PASSWORD, or cancels it
// without them; prints and closes every other box. Counts the login windows.
void answerLogins(QObject *context, int &windows)
{
    auto *timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [&windows] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        endWhenStuck(modal);
        if (modal->property("answered").toBool())
            return;
        modal->setProperty("answered", true);
        auto *window = qobject_cast<ZrLoginWin *>(modal);
        if (!window) {
            print("box", modal->windowTitle());
            modal->close();
            return;
        }
        ++windows;
        const QString sign = qEnvironmentVariable("ZR_PROBE_ANSWER_SIGN");
        if (sign.isEmpty()) {
            QTest::mouseClick(window->findChild<ZrToolBarButton *>(QStringLiteral("cancel")), Qt::LeftButton);
            return;
        }
        auto *signEdit = window->findChild<QLineEdit *>(QStringLiteral("sign"));
        auto *passwordEdit = window->findChild<QLineEdit *>(QStringLiteral("password"));
        signEdit->clear();
        QTest::keyClicks(signEdit, sign);
        QTest::keyClicks(passwordEdit, qEnvironmentVariable("ZR_PROBE_ANSWER_PASSWORD"));
        QTest::mouseClick(window->findChild<ZrToolBarButton *>(QStringLiteral("ok")), Qt::LeftButton);
    });
    timer->start(50);
}

void printLogin(ZrApplication &application, const QString &prefix, int result, int windows)
{
    const auto key = [&prefix](const char *name) { return (prefix + QLatin1String(name)).toLatin1(); };
    print(key("result").constData(), result);
    print(key("window").constData(), windows);
    auto *session = static_cast<ZrSession *>(application.session());
    ZrString sign;
    if (session)
        session->userSign(sign);
    print(key("sign").constData(), sign);
    print(key("user").constData(), session ? session->userId() : 0);
    print(key("userContext").constData(), ZrSettings::instance()->getUserContext());
    print(key("workstationContext").constData(), ZrSettings::instance()->getWorkstationContext());
    print(key("videoContext").constData(), ZrSettings::instance()->getVideoResolutionContext());
    auto *database = static_cast<ZrCorvellaDatabase *>(application.database());
    print(key("dataSession").constData(), database ? database->sessionId() : 0);
}

// The login flow with this program's command line. ZR_PROBE_RELOGIN: logout and login again
// ("again" before the keys); ZR_PROBE_UPDATE_SERVER: the update check's server, the tray notice
// awaited; ZR_PROBE_HOLD: stays logged in after "ready=1" until it is ended.
int loginFlow(ZrApplication &application)
{
    if (qEnvironmentVariableIsSet("ZR_PROBE_UPDATE_SERVER"))
        ZrUpdateRequiredQuery::setServerAddressForTesting(qEnvironmentVariable("ZR_PROBE_UPDATE_SERVER"));
    int windows = 0;
    answerLogins(&application, windows);
    print("hostId", GetHostId(true));
    const int result = application.login(0);
    printLogin(application, QString(), result, windows);
    if (qEnvironmentVariableIsSet("ZR_PROBE_RELOGIN")) {
        print("logout", application.logout());
        print("loggedOut", application.session() == nullptr && application.database() == nullptr);
        windows = 0;
        const int again = application.login(0);
        printLogin(application, QStringLiteral("again"), again, windows);
    }
    if (qEnvironmentVariableIsSet("ZR_PROBE_UPDATE_SERVER")) {
        const int wait = qEnvironmentVariableIntValue("ZR_PROBE_UPDATE_WAIT");
        print("trayShown", spin(wait, [&application] { return application.trayIcon()->isVisible(); }));
    }
    if (qEnvironmentVariableIsSet("ZR_PROBE_HOLD")) {
        QApplication::setQuitOnLastWindowClosed(false);
        print("ready", 1);
        QTimer::singleShot(120000, &application, [] { std::exit(3); });
        return application.exec();
    }
    return 0;
}

// Three windows, activated in the order Three, Two, One; Control+Tab through the application
// object, then releasing Control. Prints what the switcher selected and what it activated.
int switcher(ZrApplication &application)
{
    QWidget program;
    const ZrGlobalWindowHandle::Pointer programHandle
        = ZrGlobalWindowHandle::GetOrCreateHandle(&program, ZrGlobalWindowHandle::Pointer(), ZrWindowTypeMainWindow, {});
    QWidget windows[3];
    const char *titles[] = {"One", "Two", "Three"};
    for (int i = 2; i >= 0; --i) {
        const QString title = QString::fromLatin1(titles[i]);
        windows[i].setWindowTitle(title);
        const ZrGlobalWindowHandle::Pointer handle = application.windowManager()->registerWindow(
            &windows[i], ZrWindowTypeStandard, [title] { print("activated", title); });
        // Activation stamps are milliseconds: each one must be later than the one before.
        const qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        while (QDateTime::currentMSecsSinceEpoch() <= stamp + 1)
            QThread::yieldCurrentThread();
        emit handle->windowActiveStateChanged(true);
    }
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::ControlModifier);
    QCoreApplication::sendEvent(&windows[0], &tab);
    QWidget *popup = nullptr;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == QLatin1String("Window switcher"))
            popup = widget;
    print("popupShown", popup && popup->isVisible());
    const QList<ZrTableView *> views = popup ? popup->findChildren<ZrTableView *>() : QList<ZrTableView *>();
    if (!views.isEmpty()) {
        auto *item = views.first()->currentIndex().data(Qt::UserRole + 2).value<ZrWindowManagerWindowListModelItem *>();
        print("selected", item ? item->title() : QString());
    }
    QKeyEvent control(QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    QCoreApplication::sendEvent(&windows[0], &control);
    print("popupHidden", popup && !popup->isVisible());
    for (QWidget &window : windows)
        application.windowManager()->unregisterWindow(&window);
    return 0;
}

// What the library's process-wide registry and caches hold in a program that has done nothing
// else since it loaded: the data connection is made, then the user of ZR_PROBE_USER, the phone
// codes of country 9101 and the import filters of md_material.name are read.
int fresh(ZrApplication &application)
{
    closeBoxes(&application);
    const int connected = application.connectDatabase(qEnvironmentVariableIntValue("ZR_PROBE_USER"), 0);
    print("connected", connected);
    if (!connected)
        return 2;
    print("userName", ZrUserAndGroup::cachedUser(qEnvironmentVariableIntValue("ZR_PROBE_USER")).name());
    QStringList codes = GetCityCodes(9101).values();
    codes.sort();
    print("cityCodes", codes.join(QLatin1Char(',')));

    ZrSqlDatabase &database = *GetDatabaseData();
    QTemporaryFile file;
    if (!file.open())
        return 3;
    file.write("Name\nX\n");
    file.close();
    ZrCsvReader reader;
    if (!reader.open(file.fileName(), true, QLatin1Char(';'), QLatin1Char('"'), QStringLiteral("UTF-8")))
        return 4;
    ZrCsvImport import(reader, &database);
    ZrSqlTransaction transaction(database, ZR_SQL_TRACE_LOCATION, ZrSqlWriteTransaction);
    transaction.startWaiting();
    ZrCsvImportFilters filters(import, database, file.fileName(), transaction);
    ZrDbStructure structure(database);
    ZrTransTable table;
    ZrTransField field;
    if (!structure.resolveField(QStringLiteral("md_material.name"), table, field))
        return 5;
    print("nameFilters", filters.filtersOf(field.idField()).size());
    transaction.rollBackWaiting();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv("ZR_PROBE_MODE");
    bool ok = false;
    int type = qEnvironmentVariableIntValue("ZR_PROBE_TYPE", &ok);
    if (!ok)
        type = static_cast<int>(ZrAppType::Roradi);
    if (mode == "fresh") {
        // Before anything of the library ran: no connection is held.
        print("dataHeld", GetDatabaseData() != nullptr);
        print("filesHeld", GetDatabaseFiles() != nullptr);
    }
    auto *application = static_cast<ZrApplication *>(ZrApplicationCreate(argc, argv, static_cast<ZrAppType>(type)));
    int code = 0;
    if (mode == "connect")
        code = connect(*application);
    else if (mode == "serve")
        code = serve(*application);
    else if (mode == "client")
        code = client(*application);
    else if (mode == "windows")
        code = windows(*application);
    else if (mode == "session")
        code = session();
    else if (mode == "events")
        code = events(*application);
    else if (mode == "rights")
        code = rights(*application);
    else if (mode == "lock")
        code = lock(*application);
    else if (mode == "fixture")
        code = fixture(*application);
    else if (mode == "ask")
        code = ask(*application);
    else if (mode == "menu")
        code = menu(*application);
    else if (mode == "geometry")
        code = geometrySettings(*application);
    else if (mode == "video")
        code = video(*application);
    else if (mode == "help")
        code = help(*application);
    else if (mode == "useredit")
        code = userEdit(*application);
    else if (mode == "switcher")
        code = switcher(*application);
    else if (mode == "login")
        code = loginFlow(*application);
    else if (mode == "fresh")
        code = fresh(*application);
    else if (mode == "leave")
        return leave(*application);
    else if (mode == "recreate")
        print("firstArguments", QCoreApplication::arguments().join(QLatin1Char('|')));
    else
        code = report(*application);
    application->deleteObject();
    if (mode == "recreate") {
        // A second application object keeps the arguments of the first call.
        char other[] = "other";
        char *otherArguments[] = {other, nullptr};
        application = static_cast<ZrApplication *>(ZrApplicationCreate(1, otherArguments, ZrAppType::None));
        print("secondArguments", QCoreApplication::arguments().join(QLatin1Char('|')));
        print("plugins", QCoreApplication::libraryPaths().contains(QCoreApplication::applicationDirPath()
                                                                   + QStringLiteral("/Plugins")));
        application->deleteObject();
    }
    return code;
}

#include "ZrApplicationProbe.moc"
