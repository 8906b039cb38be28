/*
 * Supplies the steps that the installer's process pages are built from: status and progress
 * display, registration and removal of services, registry entries, links, folder permissions and
 * the database server's setup. Display methods come in pairs, where the sync form touches the
 * widgets directly and the async form hands the same work to the page's thread. The steps read
 * names and paths from m_settings and record much of what they create in m_installLog; the removal
 * steps work from such logs and from the same settings. Order counts, because a service's name
 * must be in the settings before another service lists it as a dependency.
 */
#include "ZrBaseProcessPage.h"

#include "SetupZrSettings.h"
#include "ZrCallTrace.h"
#include "ZrCorvellaConfigFile.h"
#include "ZrCustomDatabaseConfigurations.h"
#include "ZrDatabaseLogin.h"
#include "ZrDesktopEntry.h"
#include "ZrDll.h"
#include "ZrFirebirdConf.h"
#include "ZrFileExtractor.h"
#include "ZrFirebirdFolder.h"
#include "ZrFileHelpers.h"
#include "ZrFlamerobinConfig.h"
#include "ZrGuiThread.h"
#include "ZrHighDpi.h"
#include "ZrHostAndDatabaseConnectionString.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrLogger.h"
#include "ZrObjectSecurity.h"
#include "ZrProcessStepTools.h"
#include "ZrProcessRunner.h"
#include "ZrProcessesDialog.h"
#include "ZrRegistry.h"
#include "ZrRegistryStore.h"
#include "ZrRuntimeFiles.h"
#include "ZrServiceUtilities.h"
#include "ZrSettingsFiles.h"
#include "ZrSetupDataLocation.h"
#include "ZrShellLink.h"
#include "ZrSystemHelpers.h"
#include "ZrVBoxLayout.h"
#include "ZrWindowsError.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QFontMetrics>
#include <QSaveFile>
#include <QSpacerItem>
#include <QTextCharFormat>
#include <QTextCodec>
#include <QTextStream>
#include <QUuid>

#include <algorithm>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <variant>

namespace {

const ZrLogger s_logger = ZrLogger::create("CorvellaInstaller", __FILE__);

QByteArray toLocal8Bit(const QString &text)
{
    // The codec is looked up once and kept. Windows-1252 is fixed here, so the bytes do not depend
    // on the locale of the machine, unlike those of QString's own toLocal8Bit().
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec->fromUnicode(text);
}

bool toolFailed(const executeProcessResult &result)
{
    // Success needs all three: no process error, a normal end and exit code 0. The exit code alone
    // is not enough, because QProcess gives it a meaning only after a normal exit.
    return result.error.has_value() || result.exitStatus != QProcess::NormalExit || result.exitCode != 0;
}

QString joinedOutput(const QByteArrayList &chunks)
{
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    // The chunks are joined as raw bytes and decoded once, so the text does not depend on where
    // the tool's output happened to be split.
    return codec->toUnicode(chunks.join());
}

void logToolResult(const char *name, const executeProcessResult &result)
{
    // Tested up front so that the output is not decoded and formatted when Debug logging is off.
    if (!s_logger.canLog(ZrLogger::Debug))
        return;
    const char *const label = "ZrBaseProcessPage::installFirebird";
    const QString prefix = QLatin1String(name);
    const auto entry = [label](const QString &key, const QString &value) {
        s_logger.log(ZrLogger::Debug, label, __LINE__, QStringLiteral("%1=\"%2\"").arg(key, value));
    };
    // A missing error is logged as -1 to tell it apart from an error whose number is 0.
    entry(QLatin1Char('*') + prefix + QStringLiteral(".error"), QString::number(result.error ? int(*result.error) : -1));
    entry(prefix + QStringLiteral(".exitCode"), QString::number(result.exitCode));
    entry(prefix + QStringLiteral(".exitStatus"), QString::number(int(result.exitStatus)));
    entry(QStringLiteral("stdOut"), joinedOutput(result.stdOut));
    entry(QStringLiteral("stdErr"), joinedOutput(result.stdErr));
}

executeProcessResult runServiceTool(const QString &tool, const QStringList &arguments)
{
    // Both branches run this same lambda, so switching on Debug logging adds a trace without
    // changing how the tool is started. It also gives ZrCallTrace a plain callable with exactly
    // two arguments.
    const auto run = [](const QString &program, const QStringList &list) { return startProcessAndWait(program, list); };
    if (s_logger.canLog(ZrLogger::Debug))
        return ZrCallTrace(s_logger, ZrLogger::Debug, "ZrBaseProcessPage::installFirebird", __LINE__,
                           "startProcessAndWait", run, tool, arguments);
    return run(tool, arguments);
}

// Reads firebird.conf of the folder, edits it and writes it back in one step.
int editFirebirdConf(const QString &folder, QByteArray (*edit)(const QByteArray &))
{
    const QString path = folder + QStringLiteral("/firebird.conf");
    // The read yields either the content or an error. On an error the method returns its number
    // before edit is called, so a file that could not be read is not overwritten. The callers take
    // 0 as success and any other number as a failed read or write.
    const std::variant<QByteArray, QFileDevice::FileError> read = ReadWholeFile(path);
    if (const auto *error = std::get_if<QFileDevice::FileError>(&read))
        return int(*error);
    return int(WriteWholeFile(path, edit(std::get<QByteArray>(read))));
}

[[noreturn]] void throwDirectoryChange(const QString &path)
{
    // errno is saved first, since building the path and the exception may change it. If it is 0,
    // ENOENT takes its place, because an error code of 0 would mean success.
    const int error = errno;
    throw std::filesystem::filesystem_error("changing the current directory",
                                            std::filesystem::path(QFile::encodeName(path).toStdString()),
                                            std::error_code(error ? error : ENOENT, std::generic_category()));
}

} // namespace

ZrBaseProcessPage::ZrBaseProcessPage(bool showHeaderLine, Setup::ZrSettings *settings, const QString *wizardTexts,
                                     ZrInstallLog *installLog, const QString &title, const QString &subTitle,
                                     QWidget *parent)
    : ZrBasePage(showHeaderLine, settings, wizardTexts, installLog, title, subTitle, parent)
{
    // Queued signal and slot calls look up their argument types by name, so both types are
    // registered before a message or an error can cross threads in that way.
    qRegisterMetaType<ZrOutputMessageType>("ZrOutputMessageType");
    qRegisterMetaType<ZrErrorLevel>("ZrErrorLevel");

    // Ignoring the label's wish for width keeps a long file name from widening the page. The label
    // gets the width the layout has to give, and syncSetStatus() shortens the text to fit it.
    m_statusLabel.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    m_statusLabel.setWordWrap(false);
    m_detailButton.setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(100, &m_detailButton));
    m_detailButton.setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    m_detailText.setReadOnly(true);
    m_detailText.setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);

    m_layout->addItem(new QSpacerItem(-1, ZrHighDpi::getDpiAdjustedHeight(30, this), QSizePolicy::Expanding,
                                      QSizePolicy::Preferred));
    m_layout->addWidget(&m_statusLabel);
    m_layout->addWidget(&m_progressBar);
    m_layout->addWidget(&m_detailButton);
    // The stretch factor of 1 gives the spare height to the detail text while it is visible; the
    // other entries have none.
    m_layout->addWidget(&m_detailText, 1);
    // Takes up the free height when the detail text is hidden, so that the label, the bar and the
    // button stay at the top instead of spreading over the page.
    m_layout->addItem(new QSpacerItem(-1, -1, QSizePolicy::Expanding, QSizePolicy::Expanding));

    connect(&m_detailButton, &QPushButton::clicked, this, &ZrBaseProcessPage::showDetail);
    // Completion is detected from the bar's own signal, so it is noticed whichever of the progress
    // methods moved the value.
    connect(&m_progressBar, &QProgressBar::valueChanged, this, &ZrBaseProcessPage::checkFinish);
    // The page can be built without settings, and __error() allows for that too. The service,
    // port, link and installation steps further down need m_settings to be set.
    if (m_settings)
        connect(this, &ZrBaseProcessPage::triggeredEnabledCloseMenue, m_settings, &Setup::ZrSettings::setCloseMenuEnabled);
}

ZrBaseProcessPage::~ZrBaseProcessPage() = default;

void ZrBaseProcessPage::showEvent(QShowEvent *)
{
}

void ZrBaseProcessPage::hideEvent(QHideEvent *)
{
}

// Display

void ZrBaseProcessPage::__displayInfo(const QString &aInfo, ZrOutputMessageType aType)
{
    // Types without a case, omtPlain among them, leave the prefix empty and the text is shown as
    // it stands. Example: "Application-link" with omtCreate becomes "Create: Application-link" in
    // the untranslated program.
    QString prefix;
    switch (aType) {
    case omtExtracting:
        prefix = tr("Extracting");
        break;
    case omtUninstall:
        prefix = tr("Uninstall");
        break;
    case omtUpdate:
        prefix = tr("Update");
        break;
    case omtCreate:
        prefix = tr("Create");
        break;
    default:
        break;
    }
    const QString line = prefix.isEmpty() ? aInfo : prefix + QStringLiteral(": ") + aInfo;
    // The status line holds just the latest message, shortened to its width, while the detail text
    // collects the full lines.
    syncSetStatus(line);
    syncDetailAppend(line, false);
}

void ZrBaseProcessPage::syncSetStatus(const QString &text)
{
    // simplified() turns line breaks and runs of blanks into single spaces for the one-line label.
    // Cutting in the middle keeps the start of the message and the file name at the end readable.
    // The width is the one at the time of the call, so resizing the page does not fit an old text
    // again.
    const QFontMetrics metrics(m_statusLabel.font());
    m_statusLabel.setText(metrics.elidedText(text.simplified(), Qt::ElideMiddle, m_statusLabel.width()));
}

void ZrBaseProcessPage::syncDisplayInfo(const QString &aMessage, ZrOutputMessageType aType)
{
    __displayInfo(aMessage, aType);
}

void ZrBaseProcessPage::asyncDisplayInfo(const QString &aMessage, ZrOutputMessageType aType)
{
    // The message and the type are captured by value because the lambda may run after the caller
    // has returned. With AutoConnection it runs at once when called on the page's own thread and
    // is queued there when called from another one. The other async methods work the same way.
    QMetaObject::invokeMethod(this, [this, aMessage, aType] { __displayInfo(aMessage, aType); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::syncDetailAppend(const QString &aMessage, bool bold)
{
    // Every line for the detail text passes through here, including those from __displayInfo(), so
    // the log gets the full messages even where the status line shows them shortened.
    if (s_logger.canLog(ZrLogger::Info))
        s_logger.log(ZrLogger::Info, "ZrBaseProcessPage::syncDetailAppend", __LINE__, aMessage);
    if (!bold) {
        m_detailText.append(aMessage);
        return;
    }
    // append() writes with the current character format. The format is therefore switched for this
    // one line and put back afterwards; without that the following lines would be bold as well.
    const QTextCharFormat saved = m_detailText.currentCharFormat();
    QTextCharFormat boldFormat = saved;
    boldFormat.setFontWeight(75);
    m_detailText.setCurrentCharFormat(boldFormat);
    m_detailText.append(aMessage);
    m_detailText.setCurrentCharFormat(saved);
}

void ZrBaseProcessPage::asyncDetailAppend(const QString &message, bool bold)
{
    QMetaObject::invokeMethod(this, [this, message, bold] { syncDetailAppend(message, bold); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::__writeFileExtractingInfo(const QString &aText, int aType)
{
    // The type arrives as a plain number so that extractArchives() can connect the extractor's
    // signal here. A number that __displayInfo() has no case for shows the text without a prefix.
    __displayInfo(aText, ZrOutputMessageType(aType));
}

void ZrBaseProcessPage::__error(const QString &aMessage, ZrErrorLevel aLevel)
{
    // Errors go to the settings, not to the status line or the detail text. On a page without
    // settings the message is dropped.
    if (m_settings)
        m_settings->addMessage(aMessage, aLevel, this, false);
}

void ZrBaseProcessPage::asyncError(const QString &message, ZrErrorLevel level)
{
    QMetaObject::invokeMethod(this, [this, message, level] { __error(message, level); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::asyncFileError(const QString &aMessage)
{
    // Level 0 is also what installFirebird() and extractArchives() use when they give up, while
    // level 1 goes with failures after which the remaining steps still run. unregisterServices()
    // stops early at level 0 as well.
    asyncError(aMessage, ZrErrorLevel(0));
}

// Progress

void ZrBaseProcessPage::__setProgressMinimum(int aValue)
{
    m_progressBar.setMinimum(aValue);
}

void ZrBaseProcessPage::__setProgressMaximum(int aValue)
{
    m_progressBar.setMaximum(aValue);
}

void ZrBaseProcessPage::__setProgressValue(int aValue)
{
    m_progressBar.setValue(aValue);
}

void ZrBaseProcessPage::__setProgressIncreaseValue()
{
    // At the maximum a further call changes nothing, so more steps than announced do not push the
    // bar past its end.
    if (m_progressBar.value() < m_progressBar.maximum())
        m_progressBar.setValue(m_progressBar.value() + 1);
}

void ZrBaseProcessPage::__setNonMeasurableProgress()
{
    m_progressBar.nonMeasurableProgress();
}

void ZrBaseProcessPage::syncSetProgressMinimum(int aValue)
{
    __setProgressMinimum(aValue);
}

void ZrBaseProcessPage::asyncSetProgressMinimum(int aValue)
{
    QMetaObject::invokeMethod(this, [this, aValue] { __setProgressMinimum(aValue); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::syncSetProgressMaximum(int aValue)
{
    __setProgressMaximum(aValue);
}

void ZrBaseProcessPage::asyncSetProgressMaximum(int aValue)
{
    QMetaObject::invokeMethod(this, [this, aValue] { __setProgressMaximum(aValue); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::syncSetProgressNonMeasurable()
{
    __setNonMeasurableProgress();
}

void ZrBaseProcessPage::asyncSetProgressNonMeasurable()
{
    QMetaObject::invokeMethod(this, [this] { __setNonMeasurableProgress(); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::syncSetProgressValue(int aValue)
{
    __setProgressValue(aValue);
}

void ZrBaseProcessPage::asyncSetProgressValue(int aValue)
{
    QMetaObject::invokeMethod(this, [this, aValue] { __setProgressValue(aValue); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::syncSetProgressIncreaseValue()
{
    __setProgressIncreaseValue();
}

void ZrBaseProcessPage::asyncSetProgressIncreaseValue()
{
    QMetaObject::invokeMethod(this, [this] { __setProgressIncreaseValue(); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::setLimit(int limit)
{
    // Slot for the extractor's limit: it sets the upper end of the bar, and changeStatus() then
    // adds the steps to the value.
    asyncSetProgressMaximum(limit);
}

void ZrBaseProcessPage::changeStatus(int value)
{
    const int current = m_progressBar.value();
    // The argument is a step to add, not a position. Example: in a range of 0 to 100, a step of 10
    // at 95 would give 105 and is held at 100. A negative step moves the bar back, but not below
    // the minimum.
    const int target = qBound(m_progressBar.minimum(), current + value, m_progressBar.maximum());
    if (target == current)
        return;
    m_progressBar.setValue(target);
    m_progressBar.update();
}

void ZrBaseProcessPage::checkFinish(int position)
{
    // A range of 0 to 0 is Qt's busy display, which waitForInstallationFileValidation() sets. Its
    // setValue(1) reports position 1, which is not below the maximum of 0, and without the first
    // test the bar would already read as complete.
    if (m_progressBar.maximum() <= 0 || position < m_progressBar.maximum())
        return;
    // The fourth entry of the wizard texts is the wording for a finished bar, so an array passed
    // to the constructor needs at least four entries. Without an array the built-in translation is
    // used.
    m_progressBar.setFormat(m_wizardTexts ? m_wizardTexts[3] : tr("Complete"));
    // Lets the full bar and its text be painted before the caller goes on working on this thread.
    // Other waiting events and queued calls run here too, so moving the bar to its end can
    // re-enter the page's code.
    QCoreApplication::processEvents();
}

// Detail view

void ZrBaseProcessPage::__setDetailsVisible(bool aVisible)
{
    m_detailText.setVisible(aVisible);
}

void ZrBaseProcessPage::syncSetDetailsVisible(bool aVisible)
{
    __setDetailsVisible(aVisible);
}

void ZrBaseProcessPage::asyncSetDetailsVisible(bool aVisible)
{
    QMetaObject::invokeMethod(this, [this, aVisible] { __setDetailsVisible(aVisible); }, Qt::AutoConnection);
}

void ZrBaseProcessPage::showDetail()
{
    // The flag holds the state instead of the widget's isVisible(), which also reports false while
    // the whole page is not on screen.
    m_detailsVisible = !m_detailsVisible;
    m_detailText.setVisible(m_detailsVisible);
    retranslateDetailButton();
}

void ZrBaseProcessPage::retranslateDetailButton()
{
    // The caption names what the next click will do, not the present state, so it has to be set
    // again after each change of the flag and after a change of language.
    m_detailButton.setText(m_detailsVisible ? tr("Hide &detail") : tr("Show &detail"));
}

// Small shared operations

bool ZrBaseProcessPage::stopServices(bool allowAbort)
{
    asyncDisplayInfo(tr("Stopping services..."), omtPlain);
    return ZrBasePage::stopServices(allowAbort);
}

bool ZrBaseProcessPage::startServices()
{
    asyncDisplayInfo(tr("Starting services..."), omtPlain);
    return ZrBasePage::startServices();
}

bool ZrBaseProcessPage::createFileLinkAndRepaint(const QString &aFilePath, const QString &aLinkPath,
                                                 const QString &aWorkDir, const QString &aIconPath,
                                                 const QString &aLinkArguments, const QString &aLinkDescription)
{
    // The order of the arguments changes here: this method takes the work folder before the icon,
    // CreateFileLink() the icon before the work folder. All of them are strings, so a mix-up would
    // compile and give links with a wrong icon and start folder.
    return CreateFileLink(aFilePath, aLinkPath, aIconPath, aWorkDir, aLinkArguments, aLinkDescription);
}

void ZrBaseProcessPage::calcMobileAgentPorts(int &aData, int &aTest)
{
    // Each suffix starts its search 100 ports further on: suffix 0 at 15058, suffix 2 at 15258.
    // findFreePort() works on the variable itself, so data afterwards holds the port that was
    // found, not the one the search began with.
    int data = 15058 + 100 * m_settings->suffix();
    m_settings->findFreePort(data, -1);
    aData = data;
    // The search for the test port starts at the data port and passes that port as the second
    // argument; the first search had no earlier port to name and passes -1.
    int test = data;
    m_settings->findFreePort(test, data);
    aTest = test;
}

int ZrBaseProcessPage::calcTextControlServerPort(int &aClient, int &aWorker, int aOffset)
{
    // aOffset moves the start within the range of the suffix. Example: suffix 1 and offset 10
    // begin the search at 15054 + 10 + 100 = 15164. The worker port is then searched from the
    // client port onwards.
    int client = 15054 + aOffset + 100 * m_settings->suffix();
    const int clientDistance = m_settings->findFreePort(client, -1);
    aClient = client;
    int worker = client;
    const int workerDistance = m_settings->findFreePort(worker, client);
    aWorker = worker;
    // The results of both searches are added, so the caller gets a single figure for the pair of
    // ports.
    return clientDistance + workerDistance;
}

bool ZrBaseProcessPage::waitForInstallationFileValidation()
{
    // State 1 means that the check of the setup data is still running, and state 3 ends the
    // installation. With any other state the method returns true and the caller may go on.
    if (m_settings->setupDataCheckState() == 1) {
        asyncDisplayInfo(tr("Validate installation file..."), omtPlain);
        m_progressBar.setRange(0, 0);
        // Waits by polling on the calling thread. Pending events are handled in each turn so that
        // the page keeps painting between the pauses. The progress bar is touched directly, so the
        // method has to be called on the GUI thread.
        while (m_settings->setupDataCheckState() == 1) {
            m_progressBar.setValue(1);
            QCoreApplication::processEvents();
            ZrSleep(500);
        }
    }
    if (m_settings->setupDataCheckState() == 3) {
        // The signal already asks for the end of the installation; a caller that gets false has to
        // stop its own steps and needs no message of its own.
        emit abortInstallation();
        return false;
    }
    return true;
}

void ZrBaseProcessPage::copyNewUserData()
{
    asyncDetailAppend(tr("Update user profiles..."), false);
    // An exception from the copy ends here as a level 1 message, so profiles that could not be
    // updated do not stop the steps that follow.
    try {
        CopyDefaultUserProfile(m_settings->appDataPath(), true);
    } catch (const std::exception &exception) {
        asyncError(QString::fromLatin1(exception.what()), ZrErrorLevel(1));
    }
}

std::shared_ptr<ZrCustomDatabaseConfigurations>
makeCustomDatabaseConfigurations(const ZrHostAndDatabaseConnectionString &mainDatabase, const QString &programPath)
{
    return ZrDatabaseLogin::configurations(programPath, mainDatabase, ZrHostAndDatabaseConnectionString());
}

// Services of the suite

bool ZrBaseProcessPage::registerSuiteService(const QString &name, const QString &displayName, int startType,
                                             const QStringList &dependencies, const QStringList &commandLine,
                                             const QString &description)
{
    // Account and password stay empty: the services run with the rights of the registering user.
    return ZrServiceUtilities::installService(name, displayName, ZrServiceUtilities::ZrServiceStartType(startType),
                                              dependencies, QString(), QString(),
                                              ZrProcessStepTools::commandLine(commandLine), description);
}

void ZrBaseProcessPage::registerFindServer(const QString &name, const QString &displayName, const QString &configFile,
                                           bool start, bool test)
{
    // The name goes into the settings before the registration is tried, because
    // registerBackendService() later passes it on as a dependency of the backend. The main server
    // is also given the loopback address, as it runs on this machine.
    if (test) {
        m_settings->setFindServerTestName(name);
    } else {
        m_settings->setFindServerName(name);
        m_settings->setFindServerIp(QStringLiteral("127.0.0.1"));
    }
    const QString program = m_settings->programPath() + QStringLiteral("/CorvellaFindEngineServer");
    if (!registerSuiteService(name, displayName, ZrServiceUtilities::AutoStart,
                              {QStringLiteral("FirebirdServer") + m_settings->firebirdInstanceName()},
                              {program, QStringLiteral("/P=") + configFile},
                              tr("Manages and processes full-text-search queries."))) {
        asyncError(tr("Failed to register service '%1'!").arg(displayName), ZrErrorLevel(1));
        return;
    }
    // The install log gets the name only after a successful registration, so a service that was
    // refused does not appear there as installed.
    if (test)
        m_installLog->setFindServerTestName(name);
    else
        m_installLog->setFindServerName(name);
    if (start)
        startServiceAsking(name, false);
}

void ZrBaseProcessPage::registerServices(bool aStart)
{
    const QString program = m_settings->programPath();
    const QString underscore = m_settings->underscoreSuffix();
    const QString dash = m_settings->dashSuffix();
    // The order follows the dependencies: first the two full-text servers, then the text control
    // server, then the mail agent and the backends, which list these by the names found in the
    // settings.
    registerFindServer(QStringLiteral("CorvellaFulltextSearch") + underscore,
                       QStringLiteral("Corvella Fulltext Search") + dash, program + QStringLiteral("/Workstation.ini"),
                       aStart, false);
    registerFindServer(QStringLiteral("CorvellaFulltextSearchTest") + underscore,
                       QStringLiteral("Corvella Fulltext Search Test") + dash,
                       program + QStringLiteral("/WorkstationTest.ini"), aStart, true);
    // Puts the text control server's name into the settings, where the mail agent's dependency
    // list below reads it. Called any later, that list would be built with a name that is not set
    // yet or is out of date.
    registerTextControlServer(aStart);

    const QString mailAgent = QStringLiteral("CorvellaMailAgent") + underscore;
    const QString mailDisplay = QStringLiteral("Corvella Mail Agent") + dash;
    m_settings->setMailAgentName(mailAgent);
    // A mail agent that cannot be registered is reported but does not return from the method, so
    // the backend services are still set up.
    if (registerSuiteService(mailAgent, mailDisplay, ZrServiceUtilities::AutoStart,
                             {QStringLiteral("FirebirdServer") + m_settings->firebirdInstanceName(),
                              m_settings->textControlServerName()},
                             {program + QStringLiteral("/CorvellaMailAgent")},
                             tr("Polls POP3-mailboxes and saves mails to Corvella Roradi. Additionally it can serve as "
                                "a POP3-server to deliver mails from Corvella Roradi to other applications."))) {
        m_installLog->setMailAgentName(mailAgent);
        if (aStart)
            startServiceAsking(mailAgent, false);
    } else {
        asyncError(tr("Failed to register service '%1'!").arg(mailDisplay), ZrErrorLevel(1));
    }
    registerBackendService(true);
}

void ZrBaseProcessPage::registerTextControlServer(bool)
{
    asyncDisplayInfo(tr("Registering: Corvella TextControl Server"), omtPlain);
    const QString program = m_settings->programPath() + QStringLiteral("/CorvellaTextControlServer");
    const QString name = QStringLiteral("CorvellaTextControlServer") + m_settings->underscoreSuffix();
    const QString displayName = QStringLiteral("Corvella TextControl Server") + m_settings->dashSuffix();
    m_settings->setTextControlServerName(name);
    // Registered for start on demand, and nothing starts it here. The mail agent and the backends
    // name it as a dependency, which makes the service manager bring it up when one of them
    // starts.
    if (registerSuiteService(name, displayName, ZrServiceUtilities::DemandStart,
                             {QStringLiteral("FirebirdServer") + m_settings->firebirdInstanceName()}, {program},
                             tr("The Corvella TextControl Server offers public services to convert documents to and "
                                "from the third party TX Text Control format")))
        m_installLog->setTextControlServerName(name);
    else
        asyncError(tr("Failed to register service '%1'!").arg(displayName), ZrErrorLevel(1));
}

void ZrBaseProcessPage::registerBackendService(bool aStart)
{
    const QString program = m_settings->programPath();
    // One reading of the service list serves both checks below. A service that is already there is
    // at most started, so its registered command line stays as it was.
    const QStringList installed = ZrServiceUtilities::getServiceNames();

    const QString backend = QStringLiteral("CorvellaBackend") + m_settings->underscoreSuffix();
    if (installed.contains(backend, Qt::CaseInsensitive)) {
        if (aStart)
            startServiceAsking(backend, false);
    } else {
        // The display name goes in without the suffix, because installBackendAgent() adds it. The
        // main backend gets an event log source of its own; the test backend below gets the prefix
        // "Test" for extra configuration files instead.
        installBackendAgent({program + QStringLiteral("/Workstation.ini"), backend, QStringLiteral("Corvella Backend"),
                             m_settings->findServerName(), QString(), true, aStart});
    }
    // Set for a service that was found as well as for a new one, so that unregisterBackendAgent()
    // can later look it up by name.
    m_installLog->setBackendAgentName(backend);
    m_settings->setBackendAgentName(backend);

    const QString backendTest = QStringLiteral("CorvellaBackendTest") + m_settings->underscoreSuffix();
    if (installed.contains(backendTest, Qt::CaseInsensitive)) {
        if (aStart)
            startServiceAsking(backendTest, false);
    } else {
        installBackendAgent({program + QStringLiteral("/WorkstationTest.ini"), backendTest,
                             QStringLiteral("Corvella Backend Test"), m_settings->findServerTestName(),
                             QStringLiteral("Test"), false, aStart});
    }
    m_installLog->setBackendTestAgentName(backendTest);
    m_settings->setBackendTestAgentName(backendTest);

    registerBackendEventLogSources();
}

bool ZrBaseProcessPage::installBackendAgent(const BackendAgent &agent)
{
    asyncDisplayInfo(tr("Registering: %1").arg(agent.displayName), omtPlain);
    // The message above shows the plain name; from here on the suffix is part of the name, which
    // keeps several installations on one machine apart.
    const QString displayName = agent.displayName + m_settings->dashSuffix();
    QStringList commandLine{m_settings->backendPath() + QStringLiteral("/CorvellaBackend"), QStringLiteral("--config"),
                            agent.configFile};
    // The source name must match the key that registerBackendEventLogSources() writes, "Corvella
    // Backend" plus the dash suffix. If one of them changes alone, the backend's events no longer
    // find their message file.
    if (agent.eventLog)
        commandLine << QStringLiteral("--Logging:EventLog:SourceName") << displayName;
    if (!agent.extraConfigFilePrefix.isEmpty())
        commandLine << QStringLiteral("--ExtraConfigFilePrefix") << agent.extraConfigFilePrefix;
    // The names are read at this moment, so registerFindServer() and registerTextControlServer()
    // have to run before the backends are registered. The third entry is the full-text server that
    // belongs to the same database, main or test.
    const QStringList dependencies{QStringLiteral("FirebirdServer") + m_settings->firebirdInstanceName(),
                                   m_settings->textControlServerName(), agent.thirdDependency};
    m_settings->setBackendStartType(ZrServiceUtilities::AutoStart);
    if (!registerSuiteService(agent.serviceName, displayName, m_settings->backendStartType(), dependencies, commandLine,
                              tr("The Backend serves as an endpoint for all sort of clients."))) {
        asyncError(tr("Failed to register service '%1'!").arg(displayName), ZrErrorLevel(1));
        return false;
    }
    // The outcome of the start is not part of the result: true means that the service is
    // registered, not that it runs.
    if (agent.start)
        startServiceAsking(agent.serviceName, false);
    return true;
}

void ZrBaseProcessPage::registerWin32EventlogForServices()
{
    asyncDisplayInfo(tr("Register services to Windows..."), omtPlain);
    // Needs the service names that registerServices() puts into the settings. With an empty name
    // the key path would end at the Application key itself instead of at a source below it.
    const QString program = m_settings->programPath();
    registerEventLogSource(m_settings->textControlServerName(), QStringLiteral("CorvellaTextControlServer"), program,
                           *m_installLog);
    registerEventLogSource(m_settings->mailAgentName(), QStringLiteral("CorvellaMailAgent"), program, *m_installLog);
    registerBackendEventLogSources();
}

void ZrBaseProcessPage::registerEventLogSource(const QString &sourceName, const QString &executable,
                                               const QString &directory, ZrInstallLog &installLog)
{
    const QString key = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\") + sourceName;
    // Recorded before the values are written, so the key is known to the uninstall steps even if
    // writing breaks off halfway.
    installLog.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, key);
    ZrRegistry registry(ZrIRegistry::HKEY_LOCAL_MACHINE, key, ZrIRegistry::KEY_WRITE);
    // EventMessageFile is where Windows' event viewer looks for the message texts of a source;
    // here the service's own program is named.
    registry.writeString(QStringLiteral("EventMessageFile"), directory + QLatin1Char('/') + executable);
    registry.writeInt32(QStringLiteral("TypesSupported"), 1);
}

void ZrBaseProcessPage::registerBackendEventLogSource(const QString &sourceName, const QString &backendDirectory,
                                                      ZrInstallLog &installLog)
{
    const QString key = QStringLiteral("SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\") + sourceName;
    ZrRegistry registry(ZrIRegistry::HKEY_LOCAL_MACHINE, key, ZrIRegistry::KEY_WRITE);
    // The backend's texts lie in a separate library, not in its program as with the services
    // handled by registerEventLogSource().
    registry.writeString(QStringLiteral("EventMessageFile"), backendDirectory + QStringLiteral("/libEventLogMessages.so"));
    installLog.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, key);
}

void ZrBaseProcessPage::registerBackendEventLogSources()
{
    const QString dash = m_settings->dashSuffix();
    registerBackendEventLogSource(QStringLiteral("Corvella Backend") + dash, m_settings->backendPath(), *m_installLog);
    registerBackendEventLogSource(QStringLiteral("Corvella Backend Test") + dash, m_settings->backendPath(),
                                  *m_installLog);
}

bool ZrBaseProcessPage::unregisterService(const QString &serviceName, const QString &displayName, ZrErrorLevel aLevel)
{
    if (ZrServiceUtilities::uninstallService(serviceName))
        return true;
    // A failed removal still counts as success if the service is not in the list, for instance
    // because it was never registered. Only a service that is really left over is reported.
    if (!ZrServiceUtilities::getServiceNames().contains(serviceName, Qt::CaseInsensitive))
        return true;
    asyncError(tr("Failed to unregister service '%1'!").arg(displayName), aLevel);
    return false;
}

bool ZrBaseProcessPage::unregisterMobileAgent(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->mobileAgentName(), QStringLiteral("Corvella Mobile Agent"), aLevel);
}

bool ZrBaseProcessPage::unregisterBackendAgent(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->backendAgentName(), QStringLiteral("Corvella Backend"), aLevel);
}

bool ZrBaseProcessPage::unregisterBackendDemoAgent(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->backendDemoAgentName(), QStringLiteral("Corvella Backend Demo"), aLevel);
}

bool ZrBaseProcessPage::unregisterBackendTestAgent(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->backendTestAgentName(), QStringLiteral("Corvella Backend Test"), aLevel);
}

bool ZrBaseProcessPage::unregisterMailAgent(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->mailAgentName(), QStringLiteral("Corvella Mail Agent"), aLevel);
}

bool ZrBaseProcessPage::unregisterTextAgent(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->textControlServerName(), QStringLiteral("Corvella TextControl Server"), aLevel);
}

bool ZrBaseProcessPage::unregisterFindServer(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->findServerName(), QStringLiteral("Corvella Fulltext Search"), aLevel);
}

bool ZrBaseProcessPage::unregisterFindServerDemo(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->findServerDemoName(), QStringLiteral("Corvella Fulltext Search Demo"), aLevel);
}

bool ZrBaseProcessPage::unregisterFindServerTest(ZrErrorLevel aLevel)
{
    return unregisterService(m_settings->findServerTestName(), QStringLiteral("Corvella Fulltext Search Test"), aLevel);
}

void ZrBaseProcessPage::unregisterServices(ZrErrorLevel aLevel)
{
    asyncDisplayInfo(tr("Unregistering Corvella Roradi services..."), omtPlain);
    // Services are taken away for an uninstall or an upgrade; with any other setup type the call
    // ends here.
    if (m_settings->setupType() != stUninstall && m_settings->setupType() != stUpgrade)
        return;
    // The list is read once, before the first removal, and is used to leave out names that are not
    // registered.
    const QStringList installed = ZrServiceUtilities::getServiceNames();
    // Pairs each service name with the method that removes it, in the order of removal. The
    // backends and the mail agent come before the text control and full-text servers they depend
    // on, so a new entry belongs ahead of whatever it needs.
    const struct
    {
        QString name;
        bool (ZrBaseProcessPage::*unregister)(ZrErrorLevel);
    } services[] = {
        {m_settings->mobileAgentName(), &ZrBaseProcessPage::unregisterMobileAgent},
        {m_settings->backendAgentName(), &ZrBaseProcessPage::unregisterBackendAgent},
        {m_settings->backendDemoAgentName(), &ZrBaseProcessPage::unregisterBackendDemoAgent},
        {m_settings->backendTestAgentName(), &ZrBaseProcessPage::unregisterBackendTestAgent},
        {m_settings->mailAgentName(), &ZrBaseProcessPage::unregisterMailAgent},
        {m_settings->textControlServerName(), &ZrBaseProcessPage::unregisterTextAgent},
        {m_settings->findServerName(), &ZrBaseProcessPage::unregisterFindServer},
        {m_settings->findServerDemoName(), &ZrBaseProcessPage::unregisterFindServerDemo},
        {m_settings->findServerTestName(), &ZrBaseProcessPage::unregisterFindServerTest},
    };
    for (const auto &service : services) {
        // A service that this installation does not have shows up as an empty name or is absent
        // from the list. Both are passed over without an error message.
        if (service.name.isEmpty() || !installed.contains(service.name, Qt::CaseInsensitive))
            continue;
        // At level 0 the first failure ends the loop and the remaining services stay registered;
        // at any other level the loop goes on to the next one.
        if (!(this->*service.unregister)(aLevel) && aLevel == ZrErrorLevel(0))
            return;
    }
}

// File types, URL protocols and shell links

void ZrBaseProcessPage::registerFileExtentions(const QString &aProgramPath, const QString &aFilesFdb)
{
    const QString cad = aProgramPath + QStringLiteral("/CorvellaCad");
    const QString main = aProgramPath + QStringLiteral("/CorvellaRoradi");
    const QString handler = aProgramPath + QStringLiteral("/zfh");
    const auto classes = ZrIRegistry::HKEY_CLASSES_ROOT;
    const auto machine = ZrIRegistry::HKEY_LOCAL_MACHINE;
    // Used as the value name for a key's default value, where the Windows shell looks for the
    // class of an extension, the caption, the icon and the command.
    const QString none;
    // Programs and paths in the commands are quoted; "%1" is the shell's placeholder.
    const QString percent = QStringLiteral("\"%1\"");

    // An extension is registered in two parts: its key points to a class such as CV.Symbol, and
    // the class holds the caption and the icon. Both keys are recorded because neither lies below
    // the other; subkeys such as DefaultIcon lie under a recorded key and need no entry of their
    // own.
    writeRegistryKey(classes, QStringLiteral(".Mod"), none, QStringLiteral("CV.Symbol"));
    m_installLog->addRegistryKey(classes, QStringLiteral(".Mod"));
    writeRegistryKey(classes, QStringLiteral("CV.Symbol"), none, tr("Corvella CAD symbol"));
    // The number after the comma selects one of the icons stored in the program file, so symbols,
    // macros and drawings can share CorvellaCad and still look different.
    writeRegistryKey(classes, QStringLiteral("CV.Symbol\\DefaultIcon"), none, cad + QStringLiteral(",2"));
    m_installLog->addRegistryKey(classes, QStringLiteral("CV.Symbol"));
    writeRegistryKey(classes, QStringLiteral(".Mac"), none, QStringLiteral("CV.Makro"));
    m_installLog->addRegistryKey(classes, QStringLiteral(".Mac"));
    writeRegistryKey(classes, QStringLiteral("CV.Makro"), none, tr("Corvella CAD program file"));
    writeRegistryKey(classes, QStringLiteral("CV.Makro\\DefaultIcon"), none, cad + QStringLiteral(",1"));
    m_installLog->addRegistryKey(classes, QStringLiteral("CV.Makro"));
    writeRegistryKey(classes, QStringLiteral(".Ruv"), none, QStringLiteral("CV.Document"));
    // A ShellNew key with a NullFile value makes Windows offer the type in the "New" menu and
    // create an empty file for it. It is the name of the value that counts.
    writeRegistryKey(classes, QStringLiteral(".Ruv\\ShellNew"), QStringLiteral("NullFile"), QString(""));
    m_installLog->addRegistryKey(classes, QStringLiteral(".Ruv"));
    writeRegistryKey(classes, QStringLiteral("CV.Document"), none, tr("Corvella CAD drawing"));
    // The placeholder is appended outside commandLine() because it already brings its own quotes.
    // The command ends up as the program, a blank and /F="%1", so a drawing whose path contains
    // blanks arrives as one argument.
    writeRegistryKey(classes, QStringLiteral("CV.Document\\shell\\open\\command"), none,
                     ZrProcessStepTools::commandLine({cad}) + QStringLiteral(" /F=") + percent);
    writeRegistryKey(classes, QStringLiteral("CV.Document\\DefaultIcon"), none, cad + QStringLiteral(",3"));
    m_installLog->addRegistryKey(classes, QStringLiteral("CV.Document"));

    const QString erp = QStringLiteral("Software\\Classes\\erp");
    writeRegistryKey(machine, erp, none, QStringLiteral("URL:Corvella Roradi protocol"));
    writeRegistryKey(machine, erp, QStringLiteral("Source Filter"), QStringLiteral("{5F492479-8CEC-41EC-BCF0-48091ADD1944}"));
    // Windows treats a key under Classes as a URL scheme when this value exists; without it, erp:
    // links would not be handed to the program.
    writeRegistryKey(machine, erp, QStringLiteral("URL Protocol"), QString(""));
    writeRegistryKey(machine, erp + QStringLiteral("\\DefaultIcon"), none, main);
    writeRegistryKey(machine, erp + QStringLiteral("\\shell\\open\\command"), none,
                     ZrProcessStepTools::commandLine({main}) + QStringLiteral(" /URL=") + percent);
    m_installLog->addRegistryKey(machine, erp);

    const QString zrofile = QStringLiteral("Software\\Classes\\zrofile");
    writeRegistryKey(machine, zrofile, none, QStringLiteral("URL:Corvella Roradi file database protocol"));
    writeRegistryKey(machine, zrofile, QStringLiteral("Source Filter"), QStringLiteral("{8AD2A5CD-BDE5-4C79-A8E6-F1B09E3E6E2D}"));
    writeRegistryKey(machine, zrofile, QStringLiteral("URL Protocol"), QString(""));
    writeRegistryKey(machine, zrofile + QStringLiteral("\\DefaultIcon"), none, handler);
    // The path of the file database becomes a fixed part of the command, between "load" and the
    // link that was opened. If that database moves, this registration has to be written again.
    writeRegistryKey(machine, zrofile + QStringLiteral("\\shell\\open\\command"), none,
                     ZrProcessStepTools::commandLine({handler, QStringLiteral("load"), aFilesFdb}) + QLatin1Char(' ')
                         + percent);
    m_installLog->addRegistryKey(machine, zrofile);
}

void ZrBaseProcessPage::createFileLinks(const QString &programPath)
{
    const char *const label = "ZrBaseProcessPage::createFileLinks";
    const auto logValue = [label](const char *key, const QString &value) {
        ZR_LOG(s_logger, ZrLogger::Debug, label, QStringLiteral("%1=\"%2\""), QLatin1String(key), value);
    };
    logValue("programPath", programPath);
    asyncDisplayInfo(tr("Application-link"), omtCreate);

    const QString dash = m_settings->dashSuffix();
    const QString appName = m_settings->productName() + dash;
    logValue("strAppNameWithSuffix", appName);
    // The launcher runs the program itself; a .desktop file quotes it in its Exec line.
    const QString application = programPath + QStringLiteral("/CorvellaRoradi");
    logValue("strApplicationFileName", application);
    const QString startMenu = m_settings->startMenuPath() + QLatin1Char('/') + appName;
    logValue("strStartMenue", startMenu);
    // For the start menu the folder is recorded, not each link in it. The desktop links further
    // down are recorded one by one, because the desktop folder is not the suite's own.
    m_installLog->addLink(startMenu, QString());
    // A fresh installation has no folder of its own in the start menu yet.
    if (!QDir().mkpath(startMenu))
        ZR_LOG(s_logger, ZrLogger::Warning, label, QStringLiteral("cannot create \"%1\""), startMenu);

    const QString testIcon = programPath + QStringLiteral("/Bmp/Logo/ZrTest.ico");
    // The test entry runs the same program with another configuration file. The inner quotes keep
    // a program path with blanks together as one argument.
    const QString testArguments = QStringLiteral("/P=\"%1/WorkstationTest.ini\"").arg(programPath);
    const QString testSuffix = QStringLiteral(" Testmandant");
    const QString lnk = QStringLiteral(".lnk");
    createFileLinkAndRepaint(application, startMenu + QLatin1Char('/') + appName + lnk, programPath);
    createFileLinkAndRepaint(application, startMenu + QLatin1Char('/') + appName + testSuffix + lnk, programPath, testIcon,
                             testArguments);

    const int desktopMode = m_settings->desktopLinkMode();
    // Mode 0 makes no desktop links. Mode 2 passes true to desktopPath(), any other mode false,
    // and this decides which desktop folder is used.
    if (desktopMode != 0) {
        const QString desktop = m_settings->desktopPath(desktopMode == 2);
        const QString mainLink = desktop + QLatin1Char('/') + appName + lnk;
        createFileLinkAndRepaint(application, mainLink, programPath);
        // The log takes the path from linkFilePath() instead of the ".lnk" name passed in, since
        // deleteFileLinksFromLog() later goes by exactly the path that was recorded.
        m_installLog->addLink(ZrDesktopEntry::linkFilePath(mainLink), QString());
        const QString testLink = desktop + QLatin1Char('/') + appName + testSuffix + lnk;
        createFileLinkAndRepaint(application, testLink, programPath, testIcon, testArguments);
        m_installLog->addLink(ZrDesktopEntry::linkFilePath(testLink), QString());
    }

    createFileLinkAndRepaint(programPath + QStringLiteral("/CorvellaPlugInManager"),
                             startMenu + QStringLiteral("/Corvella Plug-in-Manager") + dash + lnk, programPath);
    createFileLinkAndRepaint(programPath + QStringLiteral("/CorvellaSessionManager"),
                             startMenu + QStringLiteral("/Corvella Session Manager") + dash + lnk, programPath);
    const ZrSetupType type = m_settings->setupType();
    // Only these setup types get the backup manager's link; a workstation installation, for
    // example, is left without it.
    if (type == stInstall || type == stUpgrade || type == stUpdate)
        createFileLinkAndRepaint(programPath + QStringLiteral("/CorvellaBackupManager"),
                                 startMenu + QStringLiteral("/Corvella Backup Manager") + dash + lnk, programPath);
}

void ZrBaseProcessPage::createFlamerobinLink()
{
    // With shares the link is built on the network path of the program folder, so that it can also
    // be used from another machine; without shares the local path has to do.
    const QString base = m_settings->createShares() ? m_settings->programShareUncPath() : m_settings->programPath();
    CreateFileLink(base + QStringLiteral("/Flamerobin/flamerobin"), base + QStringLiteral("/flamerobin.lnk"), QString(),
                   base, QStringLiteral("/uh \"%1\"").arg(base), tr("Flamerobin"));
}

void ZrBaseProcessPage::deleteFileLinksFromLog(ZrInstallLog &installLog)
{
    asyncDisplayInfo(tr("Delete file links..."), omtPlain);
    for (const ZrInstallLog::Link &link : installLog.linkEntries()) {
        const QByteArray path = QFile::encodeName(link.path);
        struct stat status {};
        // lstat() looks at the entry itself and does not follow a symbolic link, so the link is
        // judged and not its target. Folders, missing entries and paths that linkRemovalRefusal()
        // objects to fail the test and are skipped with a warning.
        const bool linkFile = ::lstat(path.constData(), &status) == 0
                              && (S_ISREG(status.st_mode) || S_ISLNK(status.st_mode))
                              && ZrProcessStepTools::linkRemovalRefusal(link.path, {}).isEmpty();
        if (!linkFile) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrBaseProcessPage::deleteFileLinksFromLog",
                   QStringLiteral("link entry skipped: \"%1\""), link.path);
            continue;
        }
        if (::unlink(path.constData()) != 0)
            ZR_LOG(s_logger, ZrLogger::Debug, "ZrBaseProcessPage::deleteFileLinksFromLog",
                   QStringLiteral("not deleted: \"%1\""), link.path);
    }
    // The list is emptied after the loop even if entries were skipped or could not be deleted, so
    // a second call with the same log finds nothing to do.
    installLog.clearLinks();
}

// Workstation registration and installation records

void ZrBaseProcessPage::registerWorkstation(const QString &caption)
{
    if (!m_settings->createShares())
        asyncDisplayInfo(QStringLiteral("%1: %2").arg(caption, tr("Workstation")), omtPlain);
}

void ZrBaseProcessPage::registerApplication()
{
    asyncDisplayInfo(tr("Publish program information..."), omtPlain);
    // The suffix is part of the key name, which gives each installation on the machine its own
    // entry. The log is written as it stands now, so writeUninstallInformations() and the other
    // steps that fill it have to come first.
    const QString keyName = m_settings->productName() + m_settings->dashSuffix();
    ZrInstallLogRegistryWriter writer;
    if (!writer.write(keyName, *m_installLog))
        asyncError(tr("An error occurred while writing the uninstall information!"), ZrErrorLevel(1));
}

void ZrBaseProcessPage::writeUninstallInformations()
{
    // Copies the settings as they are at this moment, so it belongs after the steps that change
    // them. installFirebird(), for example, may still pick another instance name.
    const Setup::ZrSettings &settings = *m_settings;
    m_installLog->setApplicationName(settings.productName() + settings.dashSuffix());
    m_installLog->setCompany(settings.company());
    m_installLog->setProgramPath(settings.programPath());
    m_installLog->setAppDataPath(settings.appDataPath());
    m_installLog->setProgramShare(settings.programShareName());
    m_installLog->setAppDataShare(settings.appDataShareName());
    m_installLog->setDatabasePath(settings.databasePath());
    m_installLog->setFirebirdInstanceName(settings.firebirdInstanceName());
    m_installLog->setFirebirdPath(settings.firebirdPath());
    m_installLog->setSetupType(settings.setupType());
    // The server share and the local path are recorded for the two workstation types; for the
    // others the log keeps whatever it has in these fields.
    if (settings.setupType() == stWorkstationsInstall || settings.setupType() == stWorkstationUpdate) {
        m_installLog->setServerShare(settings.serverShare());
        m_installLog->setWorkstationLocalPath(settings.workstationLocalPath());
    }
    m_installLog->setSuffix(QString::number(settings.suffix()));
    m_installLog->setVersion(settings.productVersion());
    m_installLog->setDemoserverInstalled(settings.demoServerInstalled());
}

void ZrBaseProcessPage::detectSizeOfProgramAndSetToInstallLog(const QString &aProgramPath)
{
    asyncDisplayInfo(tr("Determining the size of the program directory..."), omtPlain);
    const qint64 size = ZrGetFolderSize(aProgramPath);
    // A size of 0 is not recorded, and the log keeps its former estimate.
    if (size == 0)
        return;
    // The log takes whole units of 1024 bytes as an int: 1,536,000 bytes give 1500, and fewer than
    // 1024 bytes give 0. The limit is applied before the cast, so a huge folder ends at INT_MAX
    // instead of overflowing.
    m_installLog->setEstimatedSize(int(qMin<qint64>(size / 1024, INT_MAX)));
}

void ZrBaseProcessPage::setVersionGuidToCorvellaRoradiIni()
{
    asyncDisplayInfo(tr("Update Version-Guid..."), omtPlain);
    const QString file = m_settings->programPath() + QStringLiteral("/CorvellaRoradi.ini");
    // Each run writes a new random UUID, so the value changes even when the same version is
    // installed again. A failed write is only logged and does not disturb the installation.
    if (!WriteIniProfileString(QStringLiteral("General"), QStringLiteral("VersionGUID"),
                               QUuid::createUuid().toString(), file))
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrBaseProcessPage::setVersionGuidToCorvellaRoradiIni",
               QStringLiteral("VersionGUID not written: \"%1\""), file);
}

void ZrBaseProcessPage::writeDefaultLanguage()
{
    writeRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Corvella\\Corvella Roradi"),
                     QStringLiteral("language"), QStringLiteral("de_DE"), ZrIRegistry::REG_SZ);
}

void ZrBaseProcessPage::registerDatabasesToFlamerobin()
{
    asyncDisplayInfo(tr("Configuring: Flamerobin"), omtPlain);
    const QString programPath = m_settings->programPath();
    ZrCorvellaConfigFile workstation;
    ZrCorvellaConfigFile workstationTest;
    // The list is made from the main and file database paths in these two files, so both must have
    // been written with their final paths before this step.
    workstation.open(programPath + QStringLiteral("/Workstation.ini"));
    workstationTest.open(programPath + QStringLiteral("/WorkstationTest.ini"));
    const QDomDocument document = BuildFlamerobinConfigDocument(
        {workstation.mainDbPath(), workstation.filesDbPath(), workstationTest.mainDbPath(), workstationTest.filesDbPath()});

    // Written whole or not at all: a failed write leaves the old list.
    QSaveFile file(programPath + QStringLiteral("/fr_databases.conf"));
    if (!file.open(QIODevice::WriteOnly)) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrBaseProcessPage::registerDatabasesToFlamerobin",
               QStringLiteral("not written: \"%1\""), file.fileName());
        return;
    }
    QTextStream stream(&file);
    // Set before saving, because EncodingFromTextStream makes QDomDocument take the encoding in
    // the XML declaration from the stream. Otherwise the declaration and the bytes would follow
    // the stream's default codec.
    stream.setCodec("UTF-8");
    document.save(stream, 3, QDomNode::EncodingFromTextStream);
    // Moves the text still held in the stream's buffer into the file. The stream is alive when
    // commit() runs, so without this the end of the document could be missing from the stored
    // file.
    stream.flush();
    if (!file.commit())
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrBaseProcessPage::registerDatabasesToFlamerobin",
               QStringLiteral("not written: \"%1\""), file.fileName());
}

QString ZrBaseProcessPage::commonTempFolder()
{
    return SpecialFolderPath(35) + QStringLiteral("/Corvella");
}

void ZrBaseProcessPage::setPermissionToTempFolder()
{
    const QString folder = commonTempFolder();
    const std::filesystem::path path(QFile::encodeName(folder).toStdString());
    if (!std::filesystem::exists(path)) {
        // Recorded in the log only if this run creates the folder; one that was there before is
        // not claimed. A failure to create it leaves the method as an exception, before the
        // settings are changed.
        std::filesystem::create_directories(path);
        m_installLog->addLink(folder, QString());
    }
    m_settings->setTempFolder(folder);
    // The suite's users share the folder; it is not opened to everyone.
    setDirectoryPermissions(folder, ZrObjectSecurity::Users, ZrObjectSecurity::All,
                            ZrObjectSecurity::ObjectInherit | ZrObjectSecurity::ContainerInherit);
}

bool ZrBaseProcessPage::setDirectoryPermissions(const QString &path, int trustee, int accessRights, int inheritance)
{
    asyncDisplayInfo(tr("Sets permissions for '%1'").arg(path), omtPlain);
    ZrObjectSecurity security(path, ZrObjectSecurity::FileObject);
    // The plain numbers are turned into the security types here without a check, so callers should
    // pass values from ZrObjectSecurity. Rights and inheritance are flags and may be combined with
    // "|".
    if (security.addAccess(ZrObjectSecurity::SecurityIdentifier(trustee),
                           QFlags<ZrObjectSecurity::AccessRight>(accessRights),
                           QFlags<ZrObjectSecurity::InheriteRule>(inheritance)))
        return true;
    // The failure is reported here at level 1 and also returned, so a caller has to decide whether
    // to go on but need not show a message.
    asyncError(tr("An error was occurred by set the permissions for the folder '%1'.\nInternal message: %2")
                   .arg(path, security.getLastError()),
               ZrErrorLevel(1));
    return false;
}

void ZrBaseProcessPage::writeRegistryKey(ZrIRegistry::WinKeyRoot aRoot, const QString &aPath, const QString &aKeyName,
                                         const QString &aKeyValue, ZrIRegistry::WinValueType aType)
{
    ZrRegistry registry(aRoot, aPath, ZrIRegistry::KEY_WRITE);
    // The value comes in as text and is converted to the wanted type: REG_BINARY stores its
    // Windows-1252 bytes, REG_DWORD its number. toInt() gives 0 for text that is not a number, so
    // "12" is stored as 12 but "abc" as 0.
    bool written = false;
    switch (aType) {
    case ZrIRegistry::REG_SZ:
        written = registry.writeString(aKeyName, aKeyValue);
        break;
    case ZrIRegistry::REG_BINARY:
        written = registry.writeBinary(aKeyName, toLocal8Bit(aKeyValue));
        break;
    case ZrIRegistry::REG_DWORD:
        written = registry.writeInt32(aKeyName, aKeyValue.toInt());
        break;
    default:
        // An unsupported type is a mistake in the calling code and therefore throws, while a write
        // that the registry refuses is merely logged below and does not stop the caller.
        throw std::logic_error("Not implemented");
    }
    if (!written)
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrBaseProcessPage::writeRegistryKey", QStringLiteral("not written: %1\\%2"),
               aPath, aKeyName);
}

// Removal

void ZrBaseProcessPage::removeDirTree(const QString &path)
{
    // The usual budget and pause: if all 500 retries waited the full 100 milliseconds, that would
    // come to 50 seconds.
    removeDirTree(path, 500, std::chrono::milliseconds(100));
}

void ZrBaseProcessPage::removeDirTree(const QString &path, int retryBudget, std::chrono::milliseconds pause)
{
    asyncDisplayInfo(tr("'%1'...").arg(path), omtUninstall);
    // Asked before anything is deleted, with the suite's own main folders for comparison. A
    // non-empty answer is the reason given to the user, and the folder is then left as it is.
    const QString refusal = ZrProcessStepTools::removalRefusal(
        path, {m_settings->programPath(), m_settings->appDataPath(), m_settings->databasePath()});
    if (!refusal.isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrBaseProcessPage::removeDirTree",
               QStringLiteral("not removed: \"%1\": %2"), path, refusal);
        asyncError(tr("The folder '%1' is not removed: %2").arg(path, refusal), ZrErrorLevel(1));
        return;
    }
    const auto askRetry = [this](const QString &file) {
        // Starts as ignore, so only an explicit choice of retry in the dialog makes the removal
        // try the file again.
        ZrProcessesDialog::UserDecision decision = ZrProcessesDialog::UserDecision::ignore;
        // The removal may run on a worker thread, but a dialog has to be shown on the GUI thread.
        // The call waits for the answer, so the lambda may use the local variables by reference.
        runInGuiThreadAndWait([&] {
            decision = ShowProcessesDialog(this, {file},
                                           {ZrProcessesDialog::UserDecision::retry, ZrProcessesDialog::UserDecision::ignore});
        });
        return decision == ZrProcessesDialog::UserDecision::retry;
    };
    ZrProcessStepTools::removeTree(path, askRetry, retryBudget, pause);
}

void ZrBaseProcessPage::removeRegistryEntries(const ZrInstallLog &installLog, const QString &spareKey)
{
    asyncDisplayInfo(tr("Remove registry entries..."), omtPlain);
    for (const QString &entry : installLog.registryKeys()) {
        // The spared key is compared without regard to case, as registry names are. With an empty
        // spareKey no entry is exempt.
        if (!spareKey.isEmpty() && entry.compare(spareKey, Qt::CaseInsensitive) == 0)
            continue;
        ZR_TRACED_CALL(s_logger, "ZrBaseProcessPage::removeRegistryEntries", removeRegistryEntry, entry);
    }
}

bool uninstallEntryExists(const QString &keyPath)
{
    QString path = keyPath;
    // Only full paths below HKEY_LOCAL_MACHINE are looked up; for any other root the answer is
    // false without opening anything.
    if (!path.startsWith(QLatin1String("HKEY_LOCAL_MACHINE\\"), Qt::CaseInsensitive))
        return false;
    // openKey() gets the root separately, so its name and the backslash, 19 characters, are cut
    // off: "HKEY_LOCAL_MACHINE\Software\X" becomes "Software\X".
    path.remove(0, int(qstrlen("HKEY_LOCAL_MACHINE\\")));
    ZrRegistryStore::Key key = 0;
    // Any failure to open the key counts as "does not exist", missing read rights included. An
    // opened key is closed again at once, because only its presence matters.
    if (ZrRegistryStore::openKey(ZrRegistryStore::LocalMachine, path, 0, ZrRegistryStore::QueryValue, &key)
        != ZrWindowsError::Success)
        return false;
    ZrRegistryStore::closeKey(key);
    return true;
}

void removeRegistryEntry(const QString &entry)
{
    // The entry is text from an install log and leads to a deletion, so its form is checked first.
    // One that does not look like a recorded key is logged and left alone, as is one whose root is
    // not recognised below.
    if (!ZrProcessStepTools::isRecordedRegistryKeyShape(entry)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "removeRegistryEntry", QStringLiteral("registry entry skipped: \"%1\""),
               entry);
        return;
    }
    QString path = entry;
    const ZrIRegistry::WinKeyRoot root = ZrRegistry::extractKeyRoot(path);
    if (root == ZrIRegistry::HKEY_NONE)
        return;
    ZrRegistry::removePath(root, path, ZrIRegistry::KEY_ALL_ACCESS);
}

void ZrBaseProcessPage::unregisterTxTextControl(const QString &aProgramPath)
{
    static const char *const components[] = {"tx4ole13.ocx", "TextControl/tx4ole27.ocx", "TextControlLegacy/tx4ole13.ocx"};
    const char *const label = "ZrBaseProcessPage::unregisterTxTextControl";

    asyncDisplayInfo(tr("unregister text controls"), omtPlain);
    ZR_LOG(s_logger, ZrLogger::Info, label, QStringLiteral("unregister text controls for path \"%1\""), aProgramPath);
    // The current directory belongs to the whole process, so it is remembered here and put back
    // after the loop. In the meantime relative paths in other threads also resolve against the
    // program folder.
    const QString previous = QDir::currentPath();
    if (!QDir::setCurrent(aProgramPath))
        throwDirectoryChange(aProgramPath);
    const QDir program(aProgramPath);
    for (const char *component : components) {
        // By absolute path: a relative name would also be looked for in the library path.
        const QByteArray path = QFile::encodeName(program.absoluteFilePath(QLatin1String(component)));
        std::shared_ptr<ZrDllHandleImpl> library = ZrLoadDll(path.constData());
        // A component without this entry point has nothing to call and is passed over; the loop
        // goes on with the next one.
        std::function<int32_t()> dllUnregisterServer = ZrLoadDllFunction<int32_t()>(library, "DllUnregisterServer");
        if (!dllUnregisterServer)
            continue;
        const long status = s_logger.canLog(ZrLogger::Debug)
                                ? long(ZrCallTrace(s_logger, ZrLogger::Debug, label, __LINE__, "dllUnregisterServer",
                                                   dllUnregisterServer))
                                : long(dllUnregisterServer());
        // The status only shapes the log text: 0 means unregistered, 1 still in use by other
        // processes, anything else is logged with its number. No result stops the loop.
        QString text = QStringLiteral("unregistered text control \"") + QLatin1String(component);
        if (status == 0)
            text += QLatin1Char('"');
        else if (status == 1)
            text += QStringLiteral("\", but other processes are still using it!");
        else
            text += QStringLiteral("\", with unknown error code: %1").arg(status);
        ZR_LOG(s_logger, ZrLogger::Info, label, QStringLiteral("%1"), text);
        // The function is released before the library, because the code it points to may be gone
        // once the last handle is closed.
        dllUnregisterServer = nullptr;
        library.reset();
    }
    if (!QDir::setCurrent(previous))
        throwDirectoryChange(previous);
}

// Database server

void ZrBaseProcessPage::updateFirebirdFiles()
{
}

void ZrBaseProcessPage::installFirebird()
{
    if (!m_settings->installFirebird())
        return;
    QString instance = m_settings->firebirdInstanceName();
    const QString folder = m_settings->firebirdPath();
    // Only an installation without a suffix looks for a name that is already taken. If a guardian
    // service of that name exists, the instance is renamed after the product, and instance is read
    // again so that the steps below use the new name.
    if (m_settings->suffix() == 0) {
        // The service manager compares names without case; so does this test.
        const QStringList services = ZrServiceUtilities::getServiceNames();
        if (services.contains(QStringLiteral("FirebirdGuardian") + instance, Qt::CaseInsensitive)) {
            m_settings->setFirebirdInstanceName(m_settings->productNameWithoutSpaces(), 0, true);
            instance = m_settings->firebirdInstanceName();
        }
    }
    asyncDisplayInfo(tr("Installing: Firebird-Server"), omtPlain);
    // This variable tells Firebird's programs where their root folder is. It is cleared so that
    // the tools started below do not pick up the folder of another server;
    // setFirebirdEnvironment() follows once the new server runs.
    qunsetenv("FIREBIRD");

    const QString failedInstall = tr("Failed to install the Firebird server!");
    const QString program = m_settings->programPath();
    QString password = ZrDatabaseLogin::password(program);
    // A full installation's new server gets a password of its own, stored where the suite reads it;
    // a server that has its users already keeps them.
    if (m_settings->setupType() == stInstall && ZrDatabaseLogin::storedPassword(program).isEmpty()
        && ZrFirebirdFolder::needsSecurityDatabase(folder)) {
        password = ZrDatabaseLogin::generatePassword();
        // The password is stored before the server folder is completed with it. If storing fails,
        // the step ends before a server exists whose password the suite could not read. An empty
        // password takes the same way out, with a reason of its own.
        const QString stored = password.isEmpty() ? QStringLiteral("no random password could be made")
                                                  : ZrDatabaseLogin::storePassword(program, password);
        if (!stored.isEmpty()) {
            asyncError(failedInstall + QLatin1Char('\n') + stored, ZrErrorLevel(0));
            return;
        }
    }
    // The setup data brings firebird.conf and the tool; the rest comes from Debian's server.
    const QString completion = ZrFirebirdFolder::completeFirebirdFolder(folder, password);
    if (!completion.isEmpty()) {
        asyncError(failedInstall + QLatin1Char('\n') + completion, ZrErrorLevel(0));
        return;
    }
    const QString tool = folder + QStringLiteral("/instsvc");
    // Installs the service under the instance name together with its guardian (-g), which is why
    // the test for a taken name above looks for "FirebirdGuardian".
    const executeProcessResult installed =
        runServiceTool(tool, {QStringLiteral("i"), QStringLiteral("-g"), QStringLiteral("-n"), instance});
    logToolResult("sInstSvcResult", installed);
    if (toolFailed(installed)) {
        asyncError(failedInstall + QLatin1Char('\n') + joinedOutput(installed.stdErr).trimmed(), ZrErrorLevel(0));
        return;
    }

    // Comes between registering and starting, because the server reads firebird.conf when it
    // starts; ports set afterwards would not take effect until a restart.
    setFirebirdConfig();

    asyncDisplayInfo(tr("Starting: Firebird-Server"), omtPlain);
    const executeProcessResult started = runServiceTool(tool, {QStringLiteral("start"), QStringLiteral("-n"), instance});
    logToolResult("sInstSvcStartResult", started);
    if (toolFailed(started)) {
        asyncError(tr("Failed to start the Firebird server!") + QLatin1Char('\n') + joinedOutput(started.stdErr).trimmed(),
                   ZrErrorLevel(0));
        return;
    }
    // Cleared only after a successful start. A return further up leaves the request standing,
    // while another call after success ends at the first test of this method.
    m_settings->setInstallFirebird(false);
    m_settings->setFirebirdEnvironment();
}

void ZrBaseProcessPage::setFirebirdConfig()
{
    // All three changes are tried even if an earlier one fails, and each message names what has to
    // be set by hand. Failed ports are reported as a level 1 error, the other two as lines in the
    // display.
    if (!WriteFirebirdConfSettings(m_settings->firebirdPath(), m_settings->firebirdPort(), m_settings->firebirdEventPort()))
        asyncError(tr("Failed to set the ports for the Firebird SQL server. Please manually set the ports in the file "
                      "'firebird.conf' and continue with the installation."),
                   ZrErrorLevel(1));
    asyncDisplayInfo(tr("enable RelaxedAliasChecking in firebird.conf"), omtUpdate);
    if (enableRelaxedAliasChecking() != 0)
        asyncDisplayInfo(tr("failed to update firebird.conf, please set \"RelaxedAliasChecking = 1\" manually"), omtUpdate);
    asyncDisplayInfo(tr("enable WireCrypt in firebird.conf"), omtUpdate);
    if (enableWireCrypt() != 0)
        asyncDisplayInfo(tr("failed to update firebird.conf, please set \"WireCrypt = Enabled\" manually"), omtUpdate);
}

int ZrBaseProcessPage::enableRelaxedAliasChecking()
{
    return editFirebirdConf(m_settings->firebirdPath(), ZrProcessStepTools::applyRelaxedAliasChecking);
}

int ZrBaseProcessPage::enableWireCrypt()
{
    // Reads and writes the whole file on its own, as enableRelaxedAliasChecking() does. The two
    // must run one after the other, so that the second starts from the text the first has written.
    return editFirebirdConf(m_settings->firebirdPath(), applyWireCrypt);
}

int ZrBaseProcessPage::extractArchives(int mode, const QList<QPair<QString, QString>> &targets)
{
    std::unique_ptr<ZrFileExtractor> extractor(createFileExtractor(m_wizardTexts, nullptr));
    if (!extractor) {
        ZR_LOG(s_logger, ZrLogger::Critical, "ZrBaseProcessPage::extractArchives", QStringLiteral("cannot read \"%1\""),
               setupDataFilePath(QStringLiteral(".dat")));
        asyncError(tr("The setup data cannot be read."), ZrErrorLevel(0));
        return ZrFileExtractor::ecReadError;
    }
    // With queued connections the slots run on the page's thread when its event loop gets to them,
    // so the widgets are not touched from a worker thread. If the extraction itself runs on the
    // page's thread, the display moves only when events are handled.
    connect(extractor.get(), &ZrFileExtractor::extracting, this, &ZrBaseProcessPage::__writeFileExtractingInfo,
            Qt::QueuedConnection);
    connect(extractor.get(), &ZrFileExtractor::progMeter, this, &ZrBaseProcessPage::changeStatus, Qt::QueuedConnection);
    connect(extractor.get(), &ZrFileExtractor::setLimit, this, &ZrBaseProcessPage::setLimit, Qt::QueuedConnection);
    connect(extractor.get(), &ZrFileExtractor::error, this, &ZrBaseProcessPage::asyncFileError, Qt::QueuedConnection);
    extractor->setMode(mode);
    // Comes after the connections have been made, so that a limit the extractor announces from
    // here reaches the progress bar.
    extractor->calculateLimit(m_ArchiveNames);
    int result = 0;
    for (const QString &name : qAsConst(m_ArchiveNames)) {
        // Archives are unpacked in the order of m_ArchiveNames, not in that of targets. Names are
        // compared without case, the first match wins, and an archive without a target folder is
        // passed over.
        const auto target = std::find_if(targets.cbegin(), targets.cend(), [&name](const QPair<QString, QString> &entry) {
            return name.compare(entry.first, Qt::CaseInsensitive) == 0;
        });
        if (target == targets.cend())
            continue;
        result = extractor->extract(name, target->second);
        // The first error ends the loop and becomes the result; nothing here takes back what
        // earlier archives have already unpacked.
        if (result != 0)
            break;
    }
    // Reached after success and after an extraction error alike. The result is also 0 when no
    // archive name had a target.
    extractor->close();
    return result;
}
