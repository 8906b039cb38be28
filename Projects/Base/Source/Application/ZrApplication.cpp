/*
 * Puts the public face on the application object: ZrApplication passes its interface calls to
 * ZrApplicationImpl and adds message logging, a run-time class description and a barrier against
 * exceptions from event handlers. ZrApplicationCreate prepares the plugin path and a lasting copy
 * of the arguments first, because both must be there when QApplication starts. The free functions
 * at the end read the ids that a login has stored and open the about window, for Qt and for native
 * parents.
 */
#include "ZrApplication.h"

#include "ZrAboutProgramWin.h"
#include "ZrLogger.h"
#include "ZrMessageSinkManager.h"
#include "ZrProcessWindows.h"
#include "ZrSettings.h"
#include "ZrWinWidget.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <cstring>
#include <exception>
#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

ZrClassInfo ZrApplication::g_desc("ZrApplication", nullptr);

ZrClassInfo *ZrApplication::desc()
{
    return &g_desc;
}

ZrApplication *ZrApplication::createObject()
{
    // Two ZrObject bases: only a run-time cast finds the whole object.
    return dynamic_cast<ZrApplication *>(g_desc.create());
}

ZrApplication::ZrApplication(int &argc, char **argv, ZrAppType type)
    : ZrApplicationImpl(argc, argv, type)
{
    qSetMessagePattern(QStringLiteral("[%{type}] %{time yyyy.MM.dd hh:mm:ss} %{message}"));
    ZrMessageSinkManager *sinks = ZrMessageSinkManager::instance();
    sinks->installMessageHandler();
    sinks->addDefaultQtMessageSink();
}

ZrApplication::~ZrApplication()
{
    // No message may reach the sinks that the implementation is about to delete.
    ZrMessageSinkManager::instance()->resetMessageHandler();
}

void ZrApplication::deleteObject()
{
    // Only for objects made with new, as ZrApplicationCreate does; the pointer is dead once this
    // returns.
    delete this;
}

ZrIEnvironment *ZrApplication::environment()
{
    // The qualified name matters in these forwarding methods: a plain environment() would call
    // this same method again without end.
    return ZrApplicationImpl::environment();
}

ZrICommandLine *ZrApplication::commandLine()
{
    return ZrApplicationImpl::commandLine();
}

ZrAppType ZrApplication::applicationType() const
{
    return ZrApplicationImpl::applicationType();
}

int ZrApplication::exec()
{
    return ZrApplicationImpl::exec();
}

void ZrApplication::processEvents()
{
    ZrApplicationImpl::processEvents();
}

int ZrApplication::ipcCall(ZrAppType target, const char *objectName, const char *function, char *result,
                           const char *p1, const char *p2, const char *p3, const char *p4, const char *p5)
{
    return ZrApplicationImpl::ipcCall(target, objectName, function, result, p1, p2, p3, p4, p5);
}

void ZrApplication::addUrlHandler(void *context, ZrICoreApplication::UrlCallback callback)
{
    ZrApplicationImpl::addUrlHandler(context, callback);
}

int ZrApplication::connectDatabase(int userId, int checkVersion)
{
    return ZrApplicationImpl::connectDatabase(userId, checkVersion);
}

int ZrApplication::login(int parentWindow)
{
    return ZrApplicationImpl::login(parentWindow);
}

int ZrApplication::logout()
{
    return ZrApplicationImpl::logout();
}

ZrISession *ZrApplication::session()
{
    return ZrApplicationImpl::session();
}

void ZrApplication::setApplicationName(const ZrString &name)
{
    ZrApplicationImpl::setApplicationName(name);
}

void ZrApplication::registerIpcObject(ZrIIpcObject *object)
{
    ZrApplicationImpl::registerIpcObject(object);
}

void ZrApplication::setIpcObject()
{
    ZrApplicationImpl::setIpcObject();
}

ZrISettings *ZrApplication::settings()
{
    return ZrApplicationImpl::settings();
}

void ZrApplication::showSplashscreen()
{
    ZrApplicationImpl::showSplashscreen();
}

void ZrApplication::hideSplashscreen()
{
    ZrApplicationImpl::hideSplashscreen();
}

bool ZrApplication::notify(QObject *receiver, QEvent *event)
{
    // Qt does not support exceptions that travel through its event loop, so those derived from
    // std::exception stop here. The event then counts as not handled and the program goes on.
    try {
        return ZrApplicationImpl::notify(receiver, event);
    } catch (const std::exception &exception) {
        qDebug("Exception thrown: %s", exception.what());
    }
    return false;
}

namespace {

// The folder of the running program, from the kernel's link to its image.
QString programDirectory()
{
    // Resolving the link gives the real file: /opt/erp/bin/prog yields /opt/erp/bin, and the
    // plugin path becomes /opt/erp/bin/Plugins.
    QString path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const int last = path.lastIndexOf(QLatin1Char('/'));
    path.truncate(last < 0 ? 0 : last);
    while (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return path;
}

int s_argc = 0;
char **s_argv = nullptr;

} // namespace

ZrICoreApplication *ZrApplicationCreate(int argc, char **argv, ZrAppType type)
{
    QCoreApplication::addLibraryPath(programDirectory() + QStringLiteral("/Plugins"));
    // Qt needs this attribute before the application object is constructed, so it has to come
    // before the new below.
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
    if (!s_argv) {
        // Kept for the life of the process, as QApplication needs.
        s_argc = argc;
        // QApplication keeps references to argc and argv and may remove the options it knows, so
        // it works on copies. The extra element holds the closing null pointer.
        s_argv = new char *[static_cast<size_t>(argc) + 1];
        for (int i = 0; i < argc; ++i)
            s_argv[i] = argv[i] ? strdup(argv[i]) : nullptr;
        s_argv[argc] = nullptr;
    }
    return new ZrApplication(s_argc, s_argv, type);
}

int ZrGetUserId()
{
    // ZrApplicationImpl::logInUser stores this value; it is 0 for a session without a user.
    return ZrSettings::instance()->getUserContext();
}

int ZrGetWorkstationId()
{
    return ZrSettings::instance()->getWorkstationContext();
}

namespace {

// The object name of the CAD program's main window.
const char s_cadMainWindow[] = "CorvellaCadMainWindow";

} // namespace

void ShowAboutProgram(QWidget *parent)
{
    ZrAboutProgramWin window;
    window.execModal(parent, ZrBaseWindow::wpParentCenter);
}

void ShowAboutProgramWin(HWND parent)
{
    // Wraps the native window so that a Qt dialog can have it as parent; a null handle gives a
    // dialog without one. The host lives until the modal call has returned.
    std::unique_ptr<ZrWinWidget> host(parent ? new ZrWinWidget(parent) : nullptr);
    ShowAboutProgram(host.get());
}

void ShowAboutProgramWinFromCad()
{
    if (HWND window = GetWindowIdByObjectName(QString::fromLatin1(s_cadMainWindow)))
        ShowAboutProgramWin(window);
}
