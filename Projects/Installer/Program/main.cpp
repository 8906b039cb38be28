// The installer program: picks its job from its own file name and runs the wizard for it.
#include "ZrApplication.h"
#include "ZrBaseUtils.h"
#include "ZrCallTrace.h"
#include "ZrChooseInstallation.h"
#include "ZrErrorHandler.h"
#include "ZrHighDpi.h"
#include "ZrInstaller.h"
#include "ZrInstallerStartup.h"
#include "ZrLogger.h"
#include "ZrOutputMessageType.h"
#include "ZrSetupType.h"
#include "SetupZrSettings.h"
#include "ZrSqlConnections.h"
#include "ZrSystemHelpers.h"
#include "ZrVersion.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMetaType>
#include <QScreen>
#include <QTemporaryDir>

#include <exception>
#include <memory>

namespace {

const ZrLogger logger = ZrLogger::create("CorvellaInstaller", __FILE__);
// As a global this folder is created before main runs, with the trailing X characters replaced to
// make the name unique.
QTemporaryDir loggingDirectory(QDir::tempPath() + QStringLiteral("/Corvella_logging_XXXXXX"));

// Calls the callable, traced under the call text when the debug level is on.
template <typename Callable>
decltype(auto) traced(const char *callText, Callable &&callable)
{
    // The line number passed on is that of this helper, so the call text is what tells traced
    // calls apart. The result is returned with its exact type, as decltype(auto) keeps references.
    if (logger.canLog(ZrLogger::Debug))
        return ZrCallTrace(logger, ZrLogger::Debug, "main", __LINE__, callText, std::forward<Callable>(callable));
    return std::forward<Callable>(callable)();
}

// Must run before the application object is built: Qt loads its platform plugin in that
// constructor, and the scaling attribute has to be set by then. The path comes from /proc because
// applicationDirPath needs an application object. A program in /opt/x searches /opt/x/Plugins.
void addPluginLibraryPath()
{
    // The program's own file, links resolved.
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    QCoreApplication::addLibraryPath(QFileInfo(program).absolutePath() + QStringLiteral("/Plugins"));
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling);
}

void initializeLogging()
{
    try {
        // The folder has to survive the end of the program, because the user may be sent to its
        // log files afterwards.
        loggingDirectory.setAutoRemove(false);
        const QString path = loggingDirectory.filePath(QStringLiteral("log.properties"));
        if (!QFile::exists(path)) {
            QFile::copy(QStringLiteral(":/log.properties"), path);
            // A file copied out of Qt resources arrives read-only, so the owner's write permission
            // is added.
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        }
        ZrLogger::initialize(loggingDirectory.path());
        // A failed repair on the chooser page points the user at these log files.
        ZrChooseInstallation::setLoggingDirectory(loggingDirectory.path());
        ZR_LOG(logger, ZrLogger::Info, "initializeLogging", QStringLiteral("%1 %2"), QStringLiteral("Corvella Roradi"),
               ZrVersion(7, 4, 0, 9).readable());
    } catch (const std::exception &exception) {
        qDebug() << "initialization of logging failed with std::exception:" << exception.what();
    }
}

void registerMetaTypes()
{
    // Registration by name lets these types travel through queued signals. The static locals make
    // it happen once however often the function is called; the Q_UNUSED lines only silence
    // warnings.
    static const int errorLevel = qRegisterMetaType<ZrErrorLevel>("ZrErrorLevel");
    static const int setupType = qRegisterMetaType<ZrSetupType>("ZrSetupType");
    static const int installType = qRegisterMetaType<ZrInstallType>("ZrInstallType");
    static const int outputMessageType = qRegisterMetaType<ZrOutputMessageType>("ZrOutputMessageType");
    Q_UNUSED(outputMessageType)
    Q_UNUSED(errorLevel)
    Q_UNUSED(setupType)
    Q_UNUSED(installType)
}

void logSetupType(ZrSetupType type)
{
    ZR_LOG(logger, ZrLogger::Info, "main", QStringLiteral("setupType is %1"), ZrInstallerStartup::setupTypeName(type));
}

// The uninstall jobs remove the program folder, so they run from a copy; 0 when this process
// has started it (or failed to) and ends now, 1 when it is the copy and goes on.
bool continueAsUninstaller(ZrApplication &application, int argc, char **argv)
{
    // "-u" in either case as the first argument marks the process as the copy, which stops a copy
    // from starting yet another one.
    const QString argument = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (argument.toLower() == QLatin1String("-u"))
        return true;

    // Stays empty when no GUID parameter was given; otherwise the value is handed on to the copy.
    ZrString keyName;
    ZrICommandLine *commandLine = application.commandLine();
    if (commandLine->hasParameter(ZrString(QStringLiteral("GUID"))))
        commandLine->parameterValue(ZrString(QStringLiteral("GUID")), keyName);
    // The copy keeps the name it was started under, which chooses its job.
    const QString name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName();
    if (!ZrInstallerStartup::restartFromTemporaryCopy(QCoreApplication::applicationFilePath(), name, QString(keyName))) {
        QMessageBox::critical(nullptr, QCoreApplication::translate("main", "Failed to start application"),
                              QCoreApplication::translate(
                                  "main", "The file msvcr140.dll and msvcp140.dll are missing in temp directory."),
                              QMessageBox::Ok);
    }
    // Reached after success and after failure alike: the process running from the program folder
    // must not do the uninstall itself.
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    addPluginLibraryPath();
    auto application = std::make_unique<ZrApplication>(argc, argv, ZrAppType::Installer);
    initializeLogging();
    ZR_LOG(logger, ZrLogger::Info, "main", QStringLiteral("starting Corvella installer"));
    registerMetaTypes();
    ZrHighDpi::setDpiCorrectionEnabled(true, 0, 0);
    if (!CheckCodepageCompatibility(0))
        return 0;

    // The name comes from argv[0], so a program started through a link takes its job from the
    // link's name. Folder and last suffix are dropped: "Setup.exe" becomes "SETUP".
    const QString name = QFileInfo(QString::fromLatin1(argv[0])).completeBaseName().toUpper();
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    const ZrSetupType setupType = ZrInstallerStartup::setupTypeFromProgramName(name);
    if (setupType == stUninstall || setupType == stWorkstationUninstall) {
        if (!continueAsUninstaller(*application, argc, argv))
            return 0;
    }
    logSetupType(setupType);

    if (traced("HasAdminPrivileges", [] { return HasAdminPrivileges(); }) == 0) {
        // A single arg(name) fills both %1 places in the message.
        QMessageBox::critical(
            nullptr, QCoreApplication::translate("main", "Administrator privileges"),
            QCoreApplication::translate("main",
                                        "%1 requires admin privileges to run! Please restart %1 with the required privileges.")
                .arg(name),
            QMessageBox::Ok, QMessageBox::NoButton);
        return 1;
    }

    auto installer = std::make_unique<ZrInstaller>(setupType);
    if (!traced("inst.init", [&] { return installer->init(); }))
        return 1;

    QRect geometry = installer->geometry();
    // Without a primary screen the window keeps its own position. Otherwise only the top left
    // corner changes: a 600 x 400 window on a free area of 1920 x 1080 moves to 660, 340.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        geometry.moveCenter(screen->availableGeometry().center());
    installer->move(geometry.topLeft());
    installer->show();

    const int result = traced("app.exec", [&] { return application->exec(); });
    // The order matters: database connections are closed once the event loop has ended, then the
    // wizard is destroyed, and the application last, because Qt windows must not outlive it. On
    // the early returns the two pointers are released in the same order, being destroyed in
    // reverse of their declaration.
    DisconnectDatabaseData();
    installer.reset();
    application.reset();
    return result;
}
