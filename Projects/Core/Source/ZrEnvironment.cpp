/*
 * Fills the environment from two ini files and gives access to its values by key number. field()
 * maps a number to a member, and both attribute and setEnvironment go through that table.
 * loadEnvironmentInformation reads the main file first and gives up before storing anything if
 * that fails; otherwise it passes most values through setEnvironment, so directory values get
 * their separators adjusted on the way. The database host and port are derived from the main
 * database text, which therefore has to be stored before them.
 */
#include "ZrEnvironment.h"

#include "ZrHostAndDatabaseConnectionString.h"
#include "ZrResolveHost.h"
#include "ZrSettingsBuffer.h"
#include "ZrSystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextCodec>

ZR_IMPLEMENT_CLASSINFO(ZrEnvironment, nullptr)

namespace {

// Selects the keys whose texts setEnvironment rewrites with native separators. The main and files
// database keys are not among them, so those texts are stored exactly as given.
bool isDirectoryKey(int key)
{
    switch (key) {
    case eiAppDataPath:
    case eiProgramPath:
    case eiUserPath:
    case eiPluginPath:
    case eiHelpPath:
    case eiFormsPath:
    case eiSearchIndexPath:
    case eiTemplatesPath:
    case eiImportPath:
        return true;
    default:
        return false;
    }
}

// The ini files are 8-bit Windows-1252 texts whatever the process's locale is.
QString decode(const QByteArray &bytes)
{
    // Looked up once per process. Without this codec the text is read as Latin-1, which differs
    // from Windows-1252 only in the bytes 0x80 to 0x9F.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

// On failure the output text is left as it was. Text mode turns "\r\n" line ends into "\n" while
// reading.
bool readText(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    *text = decode(file.readAll());
    return true;
}

// The executable's folder, also before the application object exists.
QString programDirectory()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return ZrSystemInfo::programDirectory().value_or(QString());
}

// Everything except an empty text, "0" and "false" counts as true: " FALSE " is trimmed and gives
// false, "2" gives true.
bool isTrue(const QString &text)
{
    const QString value = text.trimmed();
    return !(value.isEmpty() || value == QLatin1String("0")
             || value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

} // namespace

ZrEnvironment::ZrEnvironment() = default;

ZrEnvironment::ZrEnvironment(const ZrString &configFile)
{
    loadEnvironmentInformation(configFile);
}

ZrEnvironment::ZrEnvironment(const ZrEnvironment &other) = default;
ZrEnvironment &ZrEnvironment::operator=(const ZrEnvironment &other) = default;
ZrEnvironment::~ZrEnvironment() = default;

ZrString ZrEnvironment::*ZrEnvironment::field(int key)
{
    // Index = key number; null where the number names no text (5, the switch 22).
    constexpr ZrString ZrEnvironment::*kNoField = nullptr;
    // The order must match the numbers of ZrEnvironmentInfo, because a shifted entry would
    // silently read and write another setting. The table covers 0 to 35: key 15 gives
    // m_configFile, while 36 is out of range and gives null.
    static ZrString ZrEnvironment::*const fields[] = {
        &ZrEnvironment::m_mainDatabase,
        &ZrEnvironment::m_filesDatabase,
        &ZrEnvironment::m_appDataPath,
        &ZrEnvironment::m_programPath,
        &ZrEnvironment::m_userPath,
        kNoField,
        &ZrEnvironment::m_pluginPath,
        &ZrEnvironment::m_helpPath,
        &ZrEnvironment::m_formsPath,
        &ZrEnvironment::m_searchIndexPath,
        &ZrEnvironment::m_templatesPath,
        &ZrEnvironment::m_databaseServer,
        &ZrEnvironment::m_remoteService,
        &ZrEnvironment::m_findServerPort,
        &ZrEnvironment::m_findServerServer,
        &ZrEnvironment::m_configFile,
        &ZrEnvironment::m_databaseUserName,
        &ZrEnvironment::m_databasePassword,
        &ZrEnvironment::m_roradiIni,
        &ZrEnvironment::m_firebirdPath,
        &ZrEnvironment::m_ghostscriptBinPath,
        &ZrEnvironment::m_branchID,
        kNoField,
        &ZrEnvironment::m_backendServer,
        &ZrEnvironment::m_backendPort,
        &ZrEnvironment::m_textControlServerClientAddress,
        &ZrEnvironment::m_textControlServerClientPort,
        &ZrEnvironment::m_textControlServerWorkerPort,
        &ZrEnvironment::m_mailAgentMaximumThreadCount,
        &ZrEnvironment::m_mailAgentExecutePop3Interval,
        &ZrEnvironment::m_mailAgentExecuteSmtpInterval,
        &ZrEnvironment::m_importPath,
        &ZrEnvironment::m_helpSystemMiddlewareUrl,
        &ZrEnvironment::m_helpSystemOnlineBaseUrl,
        &ZrEnvironment::m_helpSystemHelpFilesDir,
        &ZrEnvironment::m_helpSystemEnabled,
    };
    if (key < 0 || key >= int(sizeof(fields) / sizeof(fields[0])))
        return nullptr;
    return fields[key];
}

// Returns 1 when the value has text and 0 when it is empty. An unknown key clears the caller's
// value, so no earlier content is left in it; the logging switch yields "true" or "false" and thus
// returns 1 either way.
int ZrEnvironment::attribute(ZrEnvironmentInfo key, ZrString &value) const
{
    if (key == eiSqlLoggingEnabled)
        value = QLatin1String(m_sqlLoggingEnabled ? "true" : "false");
    else if (const auto text = field(key))
        value = this->*text;
    else
        value.clear();
    return value.isEmpty() ? 0 : 1;
}

void ZrEnvironment::setAttribute(ZrEnvironmentInfo key, const ZrString &value)
{
    setEnvironment(value, key);
}

bool ZrEnvironment::setConfigFile(const ZrString &path)
{
    return loadEnvironmentInformation(path);
}

// Stores this one value and nothing that depends on it: a new main database does not recompute the
// server and service, which loadEnvironmentInformation derives.
void ZrEnvironment::setEnvironment(const ZrString &value, ZrEnvironmentInfo key)
{
    if (key == eiSqlLoggingEnabled) {
        // Only the word "on", in any letter case and without surrounding spaces, switches logging
        // on; every other text switches it off.
        m_sqlLoggingEnabled = value.toUpper() == QLatin1String("ON");
        return;
    }
    if (const auto text = field(key))
        this->*text = isDirectoryKey(key) ? toNativeSeparators(value) : value;
}

// Reads the stored text as a decimal number. An empty, non-numeric or overflowing text gives 0,
// the same as a stored "0".
int ZrEnvironment::branchID()
{
    bool ok = false;
    const int id = m_branchID.toInt(&ok, 10);
    return ok ? id : 0;
}

// Takes the decoded content of an ini file, not its path, so one read of the file serves all
// lookups.
QVariant ZrEnvironment::configValue(const QString &text, const QString &group, const QString &key,
                                    const QVariant &defaultValue) const
{
    return ZrSettingsBuffer::readValue(text, group, key, defaultValue);
}

// Configuration files written on Windows separate with backslashes; both become the native one.
ZrString ZrEnvironment::toNativeSeparators(const ZrString &text) const
{
    // QDir changes slashes to backslashes on Windows and nothing elsewhere, so the replacement has
    // to come first: "data\forms" becomes "data/forms" on Linux and is turned back on Windows.
    return QDir::toNativeSeparators(QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')));
}

// Overwrites the stored values one by one after a successful read. The user path and the branch ID
// are not set here, so they keep what they held before the load.
bool ZrEnvironment::loadEnvironmentInformation(const ZrString &path)
{
    // The leading :: is needed because the local variable of the same name already hides the
    // function in its own initializer.
    const QString programDirectory = ::programDirectory();
    QFileInfo info(path);
    // A relative name is looked up in the program directory rather than the current one, so the
    // result does not depend on where the process was started.
    if (info.isRelative())
        info.setFile(QDir(programDirectory), path);
    const QString fileName = info.absoluteFilePath();

    QString text;
    // Up to here no member has been written and SetResolveHostDisabled has not been called, so
    // returning now leaves the old environment intact.
    if (!readText(fileName, &text))
        return false;

    // Looks up one entry of the main file, with an empty text as the default.
    const auto value = [&](const char *group, const char *key) {
        return ZrString(configValue(text, QLatin1String(group), QLatin1String(key), QString()).toString());
    };

    // This switch goes to a free function and not into a member, so assigning an earlier copy of
    // the environment back does not undo it.
    SetResolveHostDisabled(isTrue(value("Debug", "ResolveHostDisabled")));
    m_configFile = QDir::toNativeSeparators(fileName);

    setEnvironment(value("Directories", "Documents"), eiMainDatabase);
    setEnvironment(value("Directories", "Files"), eiFilesDatabase);
    setEnvironment(value("Directories", "AppData"), eiAppDataPath);
    // The program path is the folder found above, not an entry of the file.
    setEnvironment(programDirectory, eiProgramPath);
    setEnvironment(value("Directories", "PluginPath"), eiPluginPath);
    setEnvironment(value("Directories", "ImportPath"), eiImportPath);
    setEnvironment(value("Directories", "Helpfiles"), eiHelpPath);
    setEnvironment(value("Directories", "Forms"), eiFormsPath);
    setEnvironment(value("Directories", "SearchIndex"), eiSearchIndexPath);
    setEnvironment(value("Directories", "Templates"), eiTemplatesPath);
    setEnvironment(value("ThirdParty", "GhostscriptBinPath"), eiGhostscriptBinPath);
    // Reads the member just stored, so the "Documents" entry must be set before this line;
    // otherwise host and port would come from the previous load.
    const ZrHostAndDatabaseConnectionString connection(m_mainDatabase);
    setEnvironment(connection.host(), eiDatabaseServer);
    setEnvironment(connection.port(), eiRemoteService);
    setEnvironment(value("FindEngine", "ServerPort"), eiFindServerPort);
    setEnvironment(value("FindEngine", "ServerIP"), eiFindServerServer);

    m_roradiIni = QDir::toNativeSeparators(programDirectory + QLatin1String("/CorvellaRoradi.ini"));
    QString product;
    // The product ini is optional: if it cannot be read, the two lookups below work on an empty
    // text and the load still succeeds.
    if (!readText(m_roradiIni, &product))
        product.clear();
    setEnvironment(configValue(product, QStringLiteral("Firebird"), QStringLiteral("UserName"), QString()).toString(),
                   eiDatabaseUserName);
    setEnvironment(configValue(product, QStringLiteral("Firebird"), QStringLiteral("Password"), QString()).toString(),
                   eiDatabasePassword);

    setEnvironment(value("Debug", "SqlLoggingEnabled"), eiSqlLoggingEnabled);
    m_firebirdPath = QDir::toNativeSeparators(programDirectory + QLatin1String("/Firebird"));

    // Ports, counts and intervals are stored as the texts found in the file; nothing here checks
    // that they are numbers.
    setEnvironment(value("Backend", "ServerPort"), eiBackendPort);
    setEnvironment(value("Backend", "ServerIP"), eiBackendServer);
    setEnvironment(value("TextControlServer", "ClientServerIP"), eiTextControlServerClientAddress);
    setEnvironment(value("TextControlServer", "ClientServerPort"), eiTextControlServerClientPort);
    setEnvironment(value("TextControlServer", "WorkerServerPort"), eiTextControlServerWorkerPort);
    setEnvironment(value("MailAgent", "MaximumThreadsCount"), eiMailAgentMaximumThreadCount);
    setEnvironment(value("MailAgent", "ExecutePop3Interval"), eiMailAgentExecutePop3Interval);
    setEnvironment(value("MailAgent", "ExecuteSmtpInterval"), eiMailAgentExecuteSmtpInterval);
    setEnvironment(value("HelpSystem", "HelpSystemMiddlewareUrl"), eiHelpSystemMiddlewareUrl);
    setEnvironment(value("HelpSystem", "HelpSystemOnlineBaseUrl"), eiHelpSystemOnlineBaseUrl);
    setEnvironment(value("HelpSystem", "HelpSystemHelpFilesDir"), eiHelpSystemHelpFilesDir);
    // Unlike the SQL logging switch, this one is stored as plain text, and its reader has to
    // interpret it.
    setEnvironment(value("HelpSystem", "HelpSystemEnabled"), eiHelpSystemEnabled);
    return true;
}
