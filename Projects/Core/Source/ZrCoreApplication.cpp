/*
 * Runs a program's start-up in the constructor, in an order that later steps depend on: the
 * environment lookup is installed first, translations come before the first message box, and the
 * configuration file before the logger, which takes its folder from the environment. A failed
 * mandatory configuration ends the constructor early, so callers check quitCalled() before exec().
 * Afterwards the object forwards IPC calls to the server made by createIpcServer() and passes URLs
 * to registered handlers, keeping them in a list until one exists. The destructor withdraws the
 * global registrations that point into the object.
 */
#include "ZrCoreApplication.h"

#include "ZrApplicationIpc.h"
#include "ZrCurrentEnvironment.h"
#include "ZrHighDpi.h"
#include "ZrLocalIpcServer.h"
#include "ZrLogger.h"
#include "ZrMessageBox.h"
#include "ZrNetworkProxyFactory.h"
#include "ZrOS.h"
#include "ZrResourceBasedTranslationService.h"
#include "ZrSettingsFiles.h"
#include "ZrStartBootstrapperAndQuitIfNeeded.h"
#include "ZrTranslationManager.h"
#include "ZrTranslationSettingsService.h"
#include "ZrUpdateRequiredQuery.h"
#include "ZrVersion.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QMimeDatabase>
#include <QNetworkProxyFactory>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QtDebug>

#include <cstring>

namespace {

const char *const kProductName = "Corvella Roradi";
const char *const kCompanyName = "Corvella";
// Counts the terminating zero, so at most 1023 bytes of an answer reach the caller. ipcCall()
// cannot check the size of the caller's buffer.
constexpr int kIpcResultSize = 1024;

// Every argument the caller passed, decoded from the local 8-bit encoding; read after Qt took its own.
QStringList argumentList(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        if (argv[i])
            arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// For the types listed here the constructor gives up when the configuration cannot be loaded. The
// others, Service among them, carry on without it, and so does a type added to the enum later
// unless it is listed.
bool requiresConfiguration(ZrAppType type)
{
    switch (type) {
    case ZrAppType::Roradi:
    case ZrAppType::Cad:
    case ZrAppType::Notifier:
    case ZrAppType::BackupManager:
    case ZrAppType::PluginManager:
    case ZrAppType::CadConverter:
        return true;
    default:
        return false;
    }
}

} // namespace

ZR_IMPLEMENT_CLASSINFO(ZrCoreApplication, nullptr)

ZrCoreApplication::ZrCoreApplication(int &argc, char **argv, ZrAppType appType)
    : QApplication(argc, argv)
    , m_appType(appType)
    , m_commandLine(argumentList(argc, argv), ZrCommandLine::SlashSyntax)
{
    // Free functions of the core read the environment through this lookup while the object lives.
    ZrCurrentEnvironment::setLookup([this](int key) -> std::optional<QString> {
        // The returned optional is always engaged: if attribute() writes nothing, the caller gets
        // the default-constructed text, not an empty optional.
        ZrString value;
        m_environment.attribute(static_cast<ZrEnvironmentInfo>(key), value);
        return QString(value);
    });

    // The program's own plug-ins come first; the system's Qt plug-ins stay reachable behind them.
    QStringList paths = QCoreApplication::libraryPaths();
    const QString ownPlugins = QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("Plugins"));
    // Removing the path first keeps it from being listed twice: A, own, B becomes own, A, B.
    paths.removeAll(ownPlugins);
    paths.prepend(ownPlugins);
    QCoreApplication::setLibraryPaths(paths);

    // No 8-bit codec for the locale is installed: in Qt 5 it would also encode every file name.
    // The readers of 8-bit file contents choose Windows-1252 themselves.

    QCoreApplication::setApplicationName(QString::fromLatin1(kProductName));
    QCoreApplication::setOrganizationName(QString::fromLatin1(kCompanyName));

    {
        // Without a settings service or a stored language the system locale decides. Without a
        // translation service m_translationManager stays null. This has to precede the translate()
        // calls of the configuration message below.
        const QSharedPointer<ZrTranslationService> translations = ZrResourceBasedTranslationService::factory();
        const QSharedPointer<ZrTranslationSettingsService> settings = ZrTranslationSettingsService::factory();
        const QString chosen = settings ? settings->getChoosenLanguage() : QString();
        const QLocale locale = chosen.isEmpty() ? QLocale::system() : QLocale(chosen);
        if (translations)
            m_translationManager = translations->activateLanguage(locale);
    }

    const QIcon icon(QStringLiteral(":/Corvella.ico"));
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    const QDir fonts(QStringLiteral(":/Fonts/"), QStringLiteral("*.ttf"), QDir::Name | QDir::IgnoreCase, QDir::AllEntries);
    // A font that Qt cannot load is passed over, as the returned id is not examined.
    for (const QFileInfo &font : fonts.entryInfoList())
        QFontDatabase::addApplicationFont(font.absoluteFilePath());

    QFont font = QApplication::font();
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    QApplication::setFont(font);

    // These defaults hold unless the command line has P for the configuration file or F for the
    // branch. The branch is stored even if no configuration file is loaded afterwards.
    ZrString configFile(QStringLiteral("Workstation.ini"));
    ZrString branch(QStringLiteral("1"));
    if (m_commandLine.hasParameter(ZrString(QStringLiteral("P"))))
        configFile = m_commandLine.parameterValue(ZrString(QStringLiteral("P")));
    if (m_commandLine.hasParameter(ZrString(QStringLiteral("F"))))
        branch = m_commandLine.parameterValue(ZrString(QStringLiteral("F")));
    m_environment.setAttribute(eiBranchID, branch);

    bool loaded = false;
    // The two excluded types never touch the file. They are not in requiresConfiguration() either,
    // so leaving loaded false does not stop them.
    if (m_appType != ZrAppType::Installer && m_appType != ZrAppType::ERechnungToolkit)
        loaded = m_environment.setConfigFile(configFile);

    if (requiresConfiguration(m_appType) && !loaded) {
        ZrCritical(nullptr, QCoreApplication::translate("ZrCoreApplication", "Failed loading workstation configuration!"),
                   QCoreApplication::translate("ZrCoreApplication",
                                               "The workstation configuration file <b>%1</b> was not found or could "
                                               "not be loaded.<br><br>Please check that it exists, is readable and "
                                               "not corrupt.")
                       .arg(configFile),
                   Zr::Ok, Zr::Ok);
        // Qt 5 forgets an exit requested before the event loop runs: callers ask quitCalled().
        QCoreApplication::exit(1);
        m_quitCalled = true;
        // The zero timer fires once events are processed, so the flag is true only between the
        // constructor and the event loop. With this as context the timer is dropped if the object
        // goes first.
        QTimer::singleShot(0, this, [this] { m_quitCalled = false; });
        return;
    }

    initializeLogger();
    QCoreApplication::setApplicationVersion(ZrVersion::APPLICATION().session());
    // The constructor carries on when the bootstrapper was started; callers find out through
    // bootstrapNeeded().
    m_bootstrapNeeded = startBootstrapperAndQuitIfNeeded();

    // A service gets no scaling, no additional certificates and no proxy factory. The type None,
    // tested below, still gets the scaling.
    if (m_appType == ZrAppType::Service)
        return;

    setUpDpiCorrection();

    if (m_appType != ZrAppType::None) {
        useCAsForLetsEncryptCertificates();
        // Qt takes ownership of the factory and deletes it.
        QNetworkProxyFactory::setApplicationProxyFactory(new ZrNetworkProxyFactory);
    }
}

// The global server pointer is cleared before the server is destroyed, so nobody can fetch a
// dangling one. The lookup captures this and goes last, which lets the teardown before it still
// read the environment.
ZrCoreApplication::~ZrCoreApplication()
{
    if (m_ipcServer) {
        ZrApplicationIpc::setServer(nullptr);
        m_ipcServer.reset();
    }
    m_translationManager.reset();
    m_pendingUrls.clear();
    m_urlHandlers.clear();
    ZrCurrentEnvironment::setLookup({});
}

ZrIEnvironment *ZrCoreApplication::environment()
{
    return &m_environment;
}

ZrICommandLine *ZrCoreApplication::commandLine()
{
    return &m_commandLine;
}

ZrAppType ZrCoreApplication::applicationType() const
{
    return m_appType;
}

int ZrCoreApplication::exec()
{
    return QApplication::exec();
}

// Delivers posted events for all receivers and of all types, but does not itself fetch new window
// system events: that stays with the host's loop.
void ZrCoreApplication::processEvents()
{
    QCoreApplication::sendPostedEvents(nullptr, 0);
    eventDispatcherActivateEventNotifiers();
}

// Null parameters are left out and later ones move up: "a", null, "b" arrives as a list of two. A
// return of 1 only says that a server existed, not that the call succeeded. With 0 the result
// buffer is untouched.
int ZrCoreApplication::ipcCall(ZrAppType target, const char *objectName, const char *functionName, char *result,
                               const char *p1, const char *p2, const char *p3, const char *p4, const char *p5)
{
    if (!m_ipcServer)
        return 0;
    QVariantList parameters;
    for (const char *parameter : {p1, p2, p3, p4, p5}) {
        if (parameter)
            parameters.append(QString::fromLocal8Bit(parameter));
    }
    const QVariant answer = m_ipcServer->call(target, QString::fromLocal8Bit(objectName),
                                              QString::fromLocal8Bit(functionName), parameters, false, false);
    QByteArray text = answer.toString().toLocal8Bit();
    // An answer of 1023 bytes fits whole; one of 1024 or more is cut to 1023 to leave room for the
    // zero.
    if (text.size() >= kIpcResultSize)
        text.truncate(kIpcResultSize - 1);
    // The extra byte copied is the terminating zero that QByteArray keeps behind its data. A null
    // result discards the answer.
    if (result)
        std::memcpy(result, text.constData(), static_cast<size_t>(text.size()) + 1);
    return 1;
}

// The handler is registered before the backlog is delivered, so a URL arriving during a callback
// goes straight to it. The list is emptied by the exchange first, so a nested registration cannot
// deliver the same URLs again. Only the first handler sees the backlog.
void ZrCoreApplication::addUrlHandler(void *userData, UrlCallback callback)
{
    m_urlHandlers.emplace_back(userData, callback);
    const QStringList pending = std::exchange(m_pendingUrls, QStringList());
    for (const QString &url : pending)
        callback(userData, url.toLocal8Bit().constData());
}

void ZrCoreApplication::p_handleUrl(const QString &url)
{
    if (m_urlHandlers.empty()) {
        m_pendingUrls.append(url);
        return;
    }
    // The handlers share this one buffer, which lives until the function returns; a handler that
    // needs the URL later has to copy it.
    const QByteArray text = url.toLocal8Bit();
    // A handler may register another one: walk a copy.
    const auto handlers = m_urlHandlers;
    for (const auto &[userData, callback] : handlers)
        callback(userData, text.constData());
}

// The first call fixes the server; later calls return it and ignore their session number. Session
// 2 of user anna gives the instance "2-anna", or "2-" when the user name cannot be found. The
// object keeps ownership, and ZrApplicationIpc receives the bare pointer.
ZrLocalIpcServer *ZrCoreApplication::createIpcServer(int sessionNumber)
{
    if (m_ipcServer)
        return m_ipcServer.get();
    QString user;
    if (!ZrOS::ZrGetUserName(user))
        user.clear();
    const QString instance = QStringLiteral("%1-%2").arg(sessionNumber).arg(user);
    ZrString configFile;
    m_environment.attribute(eiConfigFile, configFile);
    m_ipcServer = std::make_unique<ZrLocalIpcServer>(m_commandLine.parameters(), m_appType, configFile, instance);
    ZrApplicationIpc::setServer(m_ipcServer.get());
    return m_ipcServer.get();
}

void ZrCoreApplication::checkUpdateRequired(QObject *receiver, const char *slot) const
{
    ZrUpdateRequiredQuery *query = ZrUpdateRequiredQuery::create(ZrVersion::APPLICATION(), static_cast<int>(m_appType));
    // The string-based connect needs slot in the form the SLOT() macro produces. Only an outdated
    // version is reported, so silence does not prove that the version is current.
    QObject::connect(query, SIGNAL(versionOutdated()), receiver, slot);
}

// Waits in a nested event loop, so other events, user input included, are handled meanwhile and
// callers can be re-entered. A time-out returns false, just like an up-to-date version.
bool ZrCoreApplication::checkUpdateRequiredWaiting(int timeoutMs) const
{
    ZrUpdateRequiredQuery *query = ZrUpdateRequiredQuery::create(ZrVersion::APPLICATION(), static_cast<int>(m_appType));
    QEventLoop loop;
    bool outdated = false;
    // The loop is the context object of the connections: they end with it, so a late answer cannot
    // write to the local outdated after the return.
    QObject::connect(query, &ZrUpdateRequiredQuery::versionOutdated, &loop, [&] {
        outdated = true;
        loop.quit();
    });
    QObject::connect(query, &ZrUpdateRequiredQuery::versionUpToDate, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return outdated;
}

QMimeDatabase *ZrCoreApplication::mimeDatabase()
{
    // Created on the first call and shared by all callers, who must not delete it.
    static QMimeDatabase database;
    return &database;
}

void ZrCoreApplication::setTranslationManager(const QSharedPointer<ZrTranslationManager> &manager)
{
    // The new translations are in place before the old ones go.
    const QSharedPointer<ZrTranslationManager> previous = m_translationManager;
    // If previous holds the last reference, the old manager is destroyed when this function
    // returns.
    m_translationManager = manager;
}

void ZrCoreApplication::eventDispatcherActivateEventNotifiers()
{
    // Only a foreign Windows message loop needs this; Qt's dispatchers on Linux serve themselves.
}

void ZrCoreApplication::eventDispatcherInterrupt()
{
}

ZrCoreApplication *ZrCoreApplication::instance()
{
    return qobject_cast<ZrCoreApplication *>(QCoreApplication::instance());
}

// Needs the environment filled. With an empty application data path the logger is not initialized
// here.
void ZrCoreApplication::initializeLogger()
{
    ZrString appData;
    m_environment.attribute(eiAppDataPath, appData);
    if (!appData.isEmpty())
        ZrLogger::initialize(QStringLiteral("%1/Logs").arg(appData));
}

// The command line overrides the special feature value, which defaults to "auto". Other texts are
// read as forced:base, so "120:96" calls setDpiCorrectionEnabled(true, 96, 120) and "120" passes
// base 0. If the first part is not a number, as in "off" or an empty text, the correction is
// disabled.
void ZrCoreApplication::setUpDpiCorrection()
{
    QString setting = SpecialFeatureValue(ZrString(QStringLiteral("DPI")), ZrString(QStringLiteral("auto")));
    if (m_commandLine.hasParameter(ZrString(QStringLiteral("DPI"))))
        setting = m_commandLine.parameterValue(ZrString(QStringLiteral("DPI")));
    if (setting.compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        ZrHighDpi::setDpiCorrectionEnabled(true, 0, 0);
        return;
    }
    const QStringList parts = setting.split(QLatin1Char(':'), Qt::KeepEmptyParts);
    bool enabled = false;
    const int forced = parts.isEmpty() ? 0 : parts.at(0).toInt(&enabled, 10);
    const int base = parts.size() > 1 ? parts.at(1).toInt(nullptr, 10) : 0;
    ZrHighDpi::setDpiCorrectionEnabled(enabled, base, forced);
}

void ZrCoreApplication::useCAsForLetsEncryptCertificates()
{
    useAdditionalSslCACertificate(QStringLiteral(":/DSTRootCAX3.cer"), true);
    useAdditionalSslCACertificate(QStringLiteral(":/ISRGRootX1.cer"), false);
}

// A certificate that cannot be opened or parsed is only noted in the debug output, and start-up
// goes on.
void ZrCoreApplication::useAdditionalSslCACertificate(const QString &path, bool /*flag*/)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << QStringLiteral("Could not load certificate: %1").arg(path);
        return;
    }
    const QSslCertificate certificate(&file, QSsl::Der);
    if (certificate.isNull()) {
        qDebug() << QStringLiteral("Could not load certificate: %1").arg(path);
        return;
    }
    // The default configuration is handed out by value, so the extended list has to be set back.
    // Appending keeps the authorities already there, including the one from the previous call.
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> certificates = configuration.caCertificates();
    certificates.append(certificate);
    configuration.setCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
}
