// A program of the suite for the start-up tests: copied into a program folder of its own, it
// starts on the application object and reports what it found, or serves as a running first
// instance, or hands its command line to one, or prints the ids of its first two window
// handles, or opens the CAD window through the openable windows, or opens the addresses in a
// roradi program that is not running, or serves as that roradi program (its executed command and
// its arguments go to ZR_PROBE_OUTPUT). ZR_PROBE_MODE: report (default), first, second, handles,
// opencad, openaddresses, roradi;
// ZR_PROBE_TYPE: the application type as a number (default 1); ZR_PROBE_OUTPUT: a file.
#include "ZrCommandLine.h"
#include "ZrCoreApplication.h"
#include "ZrEnvironmentInfo.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrICommandLine.h"
#include "ZrIEnvironment.h"
#include "ZrIpcObject.h"
#include "ZrIpcOpenableWindows.h"
#include "ZrLocalIpcServer.h"
#include "ZrProcessWindows.h"
#include "ZrSettingsFiles.h"
#include "ZrWindowEndpoint.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QRegExp>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

void print(const char *key, const QString &value)
{
    std::printf("%s=%s\n", key, value.toUtf8().constData());
}

QString attribute(ZrCoreApplication &application, ZrEnvironmentInfo key)
{
    ZrString value;
    application.environment()->attribute(key, value);
    return value;
}

int report(ZrCoreApplication &application)
{
    print("quit", QString::number(application.quitCalled()));
    if (application.quitCalled())
        return 1;
    print("branch", attribute(application, eiBranchID));
    print("configFile", attribute(application, eiConfigFile));
    print("appData", attribute(application, eiAppDataPath));
    print("programPath", attribute(application, eiProgramPath));
    print("version", QCoreApplication::applicationVersion());
    print("bootstrap", QString::number(application.bootstrapNeeded()));
    ZrString database, user, password, characterSet;
    GetDataDatabaseLoginInformation(database, user, password, characterSet);
    print("database", database);
    print("user", user);
    print("password", password);
    print("characterSet", characterSet);
    ZrString switchValue;
    application.commandLine()->parameterValue(ZrString(QStringLiteral("X")), switchValue);
    print("X", switchValue);
    return 0;
}

int first(ZrCoreApplication &application, const QString &outputPath)
{
    QWidget window;
    window.show();
    if (!MarkAsApplicationMainWindow(&window))
        return 2;
    ZrWindowEndpoint::setCopyDataHandler([&](const MSG &message, LRESULT *) {
        QStringList arguments;
        if (!ZrCommandLineDistributor::receiveCommandLine(&message, nullptr, arguments))
            return false;
        QFile output(outputPath);
        if (output.open(QIODevice::WriteOnly)) {
            QDataStream stream(&output);
            stream << arguments;
        }
        QTimer::singleShot(0, &application, &QCoreApplication::quit);
        return true;
    });
    QTimer::singleShot(30000, &application, [&] { application.exit(3); });
    std::puts("ready");
    std::fflush(stdout);
    const int code = application.exec();
    ZrWindowEndpoint::setCopyDataHandler({});
    ZrWindowEndpoint::withdraw();
    return code;
}

int second(ZrCoreApplication &application)
{
    QStringList arguments;
    for (int i = 0; i < application.commandLine()->parameterCount(); ++i) {
        ZrString argument;
        application.commandLine()->parameter(i, argument);
        arguments.append(argument);
    }
    const QString pattern
        = QRegExp::escape(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    print("sent", QString::number(ZrCommandLineDistributor::sendCommandLine(pattern, arguments)));
    return 0;
}

int handles()
{
    QWidget first;
    QWidget second;
    const auto firstHandle
        = ZrGlobalWindowHandle::GetOrCreateHandle(&first, ZrWindowTypeStandard, {});
    const auto secondHandle
        = ZrGlobalWindowHandle::GetOrCreateHandle(&second, ZrWindowTypeStandard, {});
    print("firstHandle", QString::number(firstHandle->handleId()));
    print("secondHandle", QString::number(secondHandle->handleId()));
    return 0;
}

// The CAD program brings its own main window to the front, without IPC and without a key press.
int openCad(ZrCoreApplication &application)
{
    QWidget plain;
    QMainWindow main;
    int keyPresses = 0;
    struct KeyCounter : QObject
    {
        int *count;
        explicit KeyCounter(int *c)
            : count(c)
        { }
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::KeyPress)
                ++*count;
            return false;
        }
    } counter(&keyPresses);
    application.installEventFilter(&counter);
    ZrIIpcObject *object = ZrIpcObjectCreate();
    ZrIpcOpenableWindows(([object] { return object; })).openCad();
    QCoreApplication::processEvents();
    print("mainVisible", QString::number(main.isVisible()));
    print("plainVisible", QString::number(plain.isVisible()));
    print("keyPresses", QString::number(keyPresses));
    object->deleteObject();
    return 0;
}

// Asks the roradi program to open the addresses; the roradi program this starts is this probe
// under that name, told by the environment it inherits to serve.
int openAddresses(ZrCoreApplication &application)
{
    if (!application.createIpcServer(0))
        return 2;
    qputenv("ZR_PROBE_MODE", "roradi");
    qputenv("ZR_PROBE_TYPE", QByteArray::number(static_cast<int>(ZrAppType::Roradi)));
    ZrIIpcObject *object = ZrIpcObjectCreate();
    object->setName("caller", ZrAppType::Roradi, "roradi");
    ZrIpcOpenableWindows(([object] { return object; })).openAddresses();
    object->deleteObject();
    print("opened", QStringLiteral("1"));
    return 0;
}

int recordExecuted(const char *name, int intParam, const char *strParam)
{
    QFile output(QFile::decodeName(qgetenv("ZR_PROBE_OUTPUT")));
    if (output.open(QIODevice::WriteOnly)) {
        const QStringList lines = QStringList{QStringLiteral("%1/%2/%3")
                                                  .arg(QString::fromLatin1(name))
                                                  .arg(intParam)
                                                  .arg(QString::fromLocal8Bit(strParam))}
            + QCoreApplication::arguments().mid(1);
        output.write(lines.join(QLatin1Char('\n')).toUtf8());
    }
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    return 0;
}

// The roradi program started with a ticket: publishes its object "roradi", answers the ticket
// and ends after the first command it executes.
int serveRoradi(ZrCoreApplication &application)
{
    ZrLocalIpcServer *server = application.createIpcServer(0);
    if (!server)
        return 2;
    ZrIIpcObject *object = ZrIpcObjectCreate();
    object->setName("roradi", ZrAppType::Roradi, "roradi");
    object->setExecuteFunctionHandler(&recordExecuted);
    server->registerObject(*static_cast<ZrIpcObject *>(object), QStringLiteral("roradi"));
    server->handleTicket();
    QTimer::singleShot(60000, &application, [&] { application.exit(3); });
    const int code = application.exec();
    object->deleteObject();
    return code;
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = qgetenv("ZR_PROBE_MODE");
    bool ok = false;
    int type = qEnvironmentVariableIntValue("ZR_PROBE_TYPE", &ok);
    if (!ok)
        type = static_cast<int>(ZrAppType::Roradi);
    ZrCoreApplication application(argc, argv, static_cast<ZrAppType>(type));
    if (mode == "first")
        return first(application, QFile::decodeName(qgetenv("ZR_PROBE_OUTPUT")));
    if (mode == "second")
        return second(application);
    if (mode == "handles")
        return handles();
    if (mode == "opencad")
        return openCad(application);
    if (mode == "openaddresses")
        return openAddresses(application);
    if (mode == "roradi")
        return serveRoradi(application);
    return report(application);
}
