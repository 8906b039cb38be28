/*
 * Covers the installation record on its own, without a registry: text values, numbers and flags,
 * the two ordered lists, clearing and debug output. A table of accessor pointers checks that the
 * text values do not share storage. Console messages are caught by swapping in a Qt message
 * handler that appends to one global list, so a test must empty the list before it starts to
 * record. The debug output is checked in a forked child, which reports through its exit code.
 */
#include "ZrInstallLog.h"

#include "ZrLogger.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using Getter = QString (ZrInstallLog::*)() const;
using Setter = void (ZrInstallLog::*)(const QString &);

// A row needs no setup type here, because the record stores a value whatever the type; the type
// matters once the record goes to the registry.
struct TextValue
{
    const char *name;
    Getter getter;
    Setter setter;
};

// The names serve as test values as well; being different, they reveal two accessors that share
// one key.
const TextValue kTextValues[] = {
    {"applicationName", &ZrInstallLog::applicationName, &ZrInstallLog::setApplicationName},
    {"version", &ZrInstallLog::version, &ZrInstallLog::setVersion},
    {"company", &ZrInstallLog::company, &ZrInstallLog::setCompany},
    {"suffix", &ZrInstallLog::suffix, &ZrInstallLog::setSuffix},
    {"programPath", &ZrInstallLog::programPath, &ZrInstallLog::setProgramPath},
    {"appDataPath", &ZrInstallLog::appDataPath, &ZrInstallLog::setAppDataPath},
    {"databasePath", &ZrInstallLog::databasePath, &ZrInstallLog::setDatabasePath},
    {"firebirdPath", &ZrInstallLog::firebirdPath, &ZrInstallLog::setFirebirdPath},
    {"firebirdInstanceName", &ZrInstallLog::firebirdInstanceName,
     &ZrInstallLog::setFirebirdInstanceName},
    {"programShare", &ZrInstallLog::programShare, &ZrInstallLog::setProgramShare},
    {"appDataShare", &ZrInstallLog::appDataShare, &ZrInstallLog::setAppDataShare},
    {"serverShare", &ZrInstallLog::serverShare, &ZrInstallLog::setServerShare},
    {"workstationLocalPath", &ZrInstallLog::workstationLocalPath,
     &ZrInstallLog::setWorkstationLocalPath},
    {"mailAgentName", &ZrInstallLog::mailAgentName, &ZrInstallLog::setMailAgentName},
    {"mobileAgentName", &ZrInstallLog::mobileAgentName, &ZrInstallLog::setMobileAgentName},
    {"backendAgentName", &ZrInstallLog::backendAgentName, &ZrInstallLog::setBackendAgentName},
    {"backendTestAgentName", &ZrInstallLog::backendTestAgentName,
     &ZrInstallLog::setBackendTestAgentName},
    {"backendDemoAgentName", &ZrInstallLog::backendDemoAgentName,
     &ZrInstallLog::setBackendDemoAgentName},
    {"findServerName", &ZrInstallLog::findServerName, &ZrInstallLog::setFindServerName},
    {"findServerTestName", &ZrInstallLog::findServerTestName, &ZrInstallLog::setFindServerTestName},
    {"findServerDemoName", &ZrInstallLog::findServerDemoName, &ZrInstallLog::setFindServerDemoName},
    {"textControlServerName", &ZrInstallLog::textControlServerName,
     &ZrInstallLog::setTextControlServerName},
};

// Global because Qt's message handler is a plain function pointer and cannot carry a state of its
// own.
QStringList g_messages;

// Drops the message type and context, so comparisons rest on the text and its order alone.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

} // namespace

TEST(ZrInstallLog, EachTextValueHasItsOwnKeyAndANewRecordHoldsDefaults)
{
    // The constructor's text does not become the version value: version() is still empty in the
    // loop below.
    ZrInstallLog log(QStringLiteral("7.4"));
    for (const TextValue &value : kTextValues)
        EXPECT_EQ((log.*value.getter)(), QString()) << value.name;
    EXPECT_FALSE(log.demoserverInstalled());
    // Zero is a valid size, so "not set" is shown as -1.
    EXPECT_EQ(log.estimatedSize(), -1);
    EXPECT_EQ(log.setupType(), stUnknownType);
    EXPECT_TRUE(log.uninstallRegistryKey().isEmpty());

    // Setting one value changes only its own getter; the empty text is stored like any other.
    for (const TextValue &value : kTextValues)
        (log.*value.setter)(QString::fromLatin1(value.name));
    // Reads in a second loop, after all setters have run. Checking right after each setter would
    // miss a later one overwriting an earlier value.
    for (const TextValue &value : kTextValues)
        EXPECT_EQ((log.*value.getter)(), QString::fromLatin1(value.name)) << value.name;
    // Emptying one share name must leave its neighbour alone, which the next two checks show.
    log.setProgramShare(QString());
    EXPECT_EQ(log.programShare(), QString());
    EXPECT_EQ(log.appDataShare(), QStringLiteral("appDataShare"));
}

TEST(ZrInstallLog, NumbersAndFlagsAreStoredAsText)
{
    ZrInstallLog log{QString()};
    // Pairs a number put into the record with the type expected back. Anything outside the known
    // types, such as 8 or -1, reads as stUnknownType, the same as 7.
    struct SetupCase
    {
        int stored;
        ZrSetupType read;
    };
    const SetupCase setupCases[]
        = {{0, stInstall},     {4, stWorkstationsInstall}, {6, stWorkstationUpdate},
           {7, stUnknownType}, {8, stUnknownType},         {-1, stUnknownType}};
    for (const SetupCase &c : setupCases) {
        log.setSetupType(static_cast<ZrSetupType>(c.stored));
        EXPECT_EQ(log.setupType(), c.read) << c.stored;
    }
    // Covers zero, the largest int and a negative number, since the size passes through text and
    // must come back without being clipped.
    for (const int kib : {0, 1, 2147483647, -5}) {
        log.setEstimatedSize(kib);
        EXPECT_EQ(log.estimatedSize(), kib);
    }
    log.setDemoserverInstalled(true);
    EXPECT_TRUE(log.demoserverInstalled());
    log.setDemoserverInstalled(false);
    EXPECT_FALSE(log.demoserverInstalled());
}

TEST(ZrInstallLog, LinksAndRegistryKeysKeepOrderAndTheirFirstEntry)
{
    ZrInstallLog log{QString()};
    // A link without a path is ignored, target or not.
    log.addLink(QString(), QStringLiteral("/ignored"));
    log.addLink(QStringLiteral("/b.desktop"), QStringLiteral("/first"));
    log.addLink(QStringLiteral("/a.desktop"), QString());
    // The path is already there, so the entry keeps its place and its first target, "/first".
    log.addLink(QStringLiteral("/b.desktop"), QStringLiteral("/second"));
    // Paths are compared with case, which makes this a third link and not a repeat of
    // "/b.desktop".
    log.addLink(QStringLiteral("/B.desktop"), QStringLiteral("/other case"));
    EXPECT_EQ(log.links(), (QStringList{"/b.desktop", "/a.desktop", "/B.desktop"}));
    ASSERT_EQ(log.linkEntries().size(), 3);
    EXPECT_EQ(log.linkEntries().first().target, QStringLiteral("/first"));

    log.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\X"));
    // Equals the full path built from hive and subkey one step earlier, so it adds nothing.
    log.addRegistryKey(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\X"));
    log.addRegistryKey(QStringLiteral("HKEY_LOCAL_MACHINE\\software\\x"));
    log.addRegistryKey(ZrIRegistry::HKEY_CLASSES_ROOT, QStringLiteral(".Mod"));
    // A hive without a name leaves an empty part before the backslash, hence the expected
    // "\\Nameless".
    log.addRegistryKey(ZrIRegistry::HKEY_NONE, QStringLiteral("Nameless"));
    EXPECT_EQ(log.registryKeys(),
              (QStringList{"HKEY_LOCAL_MACHINE\\Software\\X", "HKEY_LOCAL_MACHINE\\software\\x",
                           "HKEY_CLASSES_ROOT\\.Mod", "\\Nameless"}));

    log.clearLinks();
    EXPECT_TRUE(log.links().isEmpty());
    // Clearing the links must not touch the registry keys, which are kept in a list of their own.
    EXPECT_EQ(log.registryKeys().size(), 4);
}

TEST(ZrInstallLog, ClearingKeepsTheUninstallKeyAndPrintsTheCounts)
{
    ZrInstallLog log{QString()};
    // Set first so that the clearing below has a key path to preserve; it is not among the
    // settings the record counts.
    log.setUninstallRegistryKey(QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Uninstall\\X"));
    log.setSetupType(stWorkstationsInstall);
    log.setVersion(QStringLiteral("7.4"));
    log.addLink(QStringLiteral("/l1"), QString());
    log.addLink(QStringLiteral("/l2"), QString());
    log.addRegistryKey(QStringLiteral("HKEY_USERS\\k"));

    g_messages.clear();
    // Recording covers just the one call, and the former handler returns before the checks, whose
    // own output would otherwise be collected.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    log.clearInstallLog();
    qInstallMessageHandler(previous);

    // Two settings are counted: the setup type and the version. The uninstall key is set too but
    // does not raise the number.
    EXPECT_EQ(g_messages,
              (QStringList{"Bevor: ", "Links:  2", "Registries:  1", "Settings:  2",
                           "After: ", "Links:  0", "Registries:  0", "Settings:  0"}));
    EXPECT_EQ(log.uninstallRegistryKey(),
              QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\Uninstall\\X"));
    // The type is an ordinary setting, so clearing drops it and the record falls back to the
    // default.
    EXPECT_EQ(log.setupType(), stUnknownType);
    EXPECT_TRUE(log.version().isEmpty());
    EXPECT_TRUE(log.links().isEmpty());
    EXPECT_TRUE(log.registryKeys().isEmpty());
}

// The logger's configuration is process-wide, so debug logging is switched on in a child.
TEST(ZrInstallLog, PathAccessorsLogAtDebugLevel)
{
    QTemporaryDir dir;
    QFile properties(dir.filePath(QStringLiteral("log.properties")));
    ASSERT_TRUE(properties.open(QIODevice::WriteOnly));
    properties.write("log4cpp.rootCategory=DEBUG\n");
    // Closing writes the buffered line to disk before the child reads the file.
    properties.close();
    // Qt's message handler receives each message as a quoted string.
    const QStringList expected = {
        R"m("ZrInstallLog::setProgramPath(\"/opt/p\")")m",
        R"m("ZrInstallLog::programPath() -> \"/opt/p\"")m",
        R"m("ZrInstallLog::aAppDataPath(\"/var/a\")")m",
        R"m("ZrInstallLog::appDataPath() -> \"/var/a\"")m",
    };

    // The child gets a copy of the process, so the logger set up there leaves the parent and the
    // remaining tests as they were.
    const pid_t pid = fork();
    if (pid == 0) {
        // Reads the configuration from the directory, which has to happen before the first
        // accessor call for the messages to appear.
        ZrLogger::initialize(dir.path());
        g_messages.clear();
        qInstallMessageHandler(recordMessage);
        ZrInstallLog log{QString()};
        log.setProgramPath(QStringLiteral("/opt/p"));
        log.programPath();
        log.setAppDataPath(QStringLiteral("/var/a"));
        log.appDataPath();
        // Must log nothing: a message from the version accessors would lengthen the list and make
        // the comparison fail.
        log.setVersion(QStringLiteral("quiet"));
        log.version();
        qInstallMessageHandler(nullptr);
        // The exit code is the child's only way to report. Using _exit skips the exit handlers and
        // keeps the child from going on with the parent's remaining tests.
        if (g_messages != expected)
            _exit(1);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // Tells an ordinary exit from an end by signal; the exit code means something only in the
    // first case.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
