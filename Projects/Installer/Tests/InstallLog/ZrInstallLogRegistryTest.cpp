/*
 * Checks that an installation record written to the registry's uninstall entry comes back as the
 * setup type allows, and that the entry holds the exact values a maintainer expects. A table of
 * getter and setter pointers drives both the filling of a record and the comparison after reading,
 * so the round trip is a loop over rows and setup types. The fixture points ZR_PLATFORM_ROOT at a
 * temporary directory before the writer and reader are built. Helpers then look at the stored keys
 * directly, past the reader, to check value types, deletions and keys that must not appear.
 */
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryReader.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrLogger.h"
#include "ZrMaker.h"
#include "ZrRegistry.h"
#include "ZrRegistryReader.h"
#include "ZrTestSupport.h"
#include "ZrWindowsCommandLine.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <log4cpp/Category.hh>
#include <log4cpp/PatternLayout.hh>
#include <log4cpp/Priority.hh>
#include <log4cpp/StringQueueAppender.hh>

#include <algorithm>

namespace {

// The trailing backslash lets a key name be appended directly. These constants are built at
// start-up from top to bottom, so each one has to stand below those it is made of.
const QString kUninstall = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\");
const QString kKeyName = QStringLiteral("Corvella Roradi-2");
const QString kEntry = kUninstall + kKeyName;
const QString kServices = kEntry + QStringLiteral("\\Services");
// Carries the hive name because the record stores full key paths, whereas the registry helpers
// take the hive separately and want kEntry.
const QString kEntryFullPath = QStringLiteral("HKEY_LOCAL_MACHINE\\") + kEntry;

using Getter = QString (ZrInstallLog::*)() const;
using Setter = void (ZrInstallLog::*)(const QString &);

// Which values come back depends on the setup type.
enum Group { Always, ServerShare, WorkstationPath, Server, Never };

// One row ties a text value to its accessors through member pointers, so fill() and the round trip
// can walk the values without naming them.
struct TextValue
{
    const char *name;
    Getter getter;
    Setter setter;
    // Decides in which setup types the round trip expects the value back. A value of group Never
    // has to read as empty for every type.
    Group group;
};

// The name doubles as the stored value. As the names differ from each other, two values swapped
// between writer and reader show up as a mismatch, and the failing row is printed by name.
const TextValue kTextValues[] = {
    {"applicationName", &ZrInstallLog::applicationName, &ZrInstallLog::setApplicationName, Always},
    {"version", &ZrInstallLog::version, &ZrInstallLog::setVersion, Always},
    {"company", &ZrInstallLog::company, &ZrInstallLog::setCompany, Always},
    {"suffix", &ZrInstallLog::suffix, &ZrInstallLog::setSuffix, Always},
    {"programPath", &ZrInstallLog::programPath, &ZrInstallLog::setProgramPath, Always},
    {"serverShare", &ZrInstallLog::serverShare, &ZrInstallLog::setServerShare, ServerShare},
    {"workstationLocalPath", &ZrInstallLog::workstationLocalPath, &ZrInstallLog::setWorkstationLocalPath,
     WorkstationPath},
    {"appDataPath", &ZrInstallLog::appDataPath, &ZrInstallLog::setAppDataPath, Server},
    {"databasePath", &ZrInstallLog::databasePath, &ZrInstallLog::setDatabasePath, Server},
    {"firebirdPath", &ZrInstallLog::firebirdPath, &ZrInstallLog::setFirebirdPath, Server},
    {"firebirdInstanceName", &ZrInstallLog::firebirdInstanceName, &ZrInstallLog::setFirebirdInstanceName, Server},
    {"programShare", &ZrInstallLog::programShare, &ZrInstallLog::setProgramShare, Server},
    {"appDataShare", &ZrInstallLog::appDataShare, &ZrInstallLog::setAppDataShare, Server},
    {"mailAgentName", &ZrInstallLog::mailAgentName, &ZrInstallLog::setMailAgentName, Server},
    {"mobileAgentName", &ZrInstallLog::mobileAgentName, &ZrInstallLog::setMobileAgentName, Server},
    {"backendAgentName", &ZrInstallLog::backendAgentName, &ZrInstallLog::setBackendAgentName, Server},
    {"backendTestAgentName", &ZrInstallLog::backendTestAgentName, &ZrInstallLog::setBackendTestAgentName, Server},
    {"findServerName", &ZrInstallLog::findServerName, &ZrInstallLog::setFindServerName, Server},
    {"findServerTestName", &ZrInstallLog::findServerTestName, &ZrInstallLog::setFindServerTestName, Server},
    {"textControlServerName", &ZrInstallLog::textControlServerName, &ZrInstallLog::setTextControlServerName,
     Server},
    // Read from an entry, never written.
    {"backendDemoAgentName", &ZrInstallLog::backendDemoAgentName, &ZrInstallLog::setBackendDemoAgentName, Never},
    {"findServerDemoName", &ZrInstallLog::findServerDemoName, &ZrInstallLog::setFindServerDemoName, Never},
};

// Every value of the table by key: entry values, then those of "Services".
const QStringList kEntryValues = {
    "DisplayName",  "DisplayIcon",  "Publisher",      "URLInfoAbout",    "URLUpdateInfo",        "DisplayVersion",
    "HelpTelephone", "HelpLink",    "NoModify",       "NoRepair",        "Suffix",               "RegCompany",
    "EstimatedSize", "WorkstationLocalPath", "UninstallString", "InstallLocation", "ServerShare", "AppDataPath",
    "DatabasePath", "FirebirdPath", "FirebirdInstanceName", "ProgramShare", "AppDataShare", "DemoserverInstalled",
    "FileLinks",    "RegKeys"};
// These live in the "Services" subkey, not in the entry itself, so they are compared against
// kServices.
const QStringList kServiceValues = {"MailAgentName",  "MobileAgentName",    "BackendAgentName",
                                    "BackendTestAgentName", "FindServerName", "FindServerTestName",
                                    "TextControlServerName"};
// The deletion test plants these by hand and expects them to survive each write, even for
// workstation types, which drop the other service names.
const QStringList kReadOnlyServiceValues = {"BackendDemoAgentName", "FindServerDemoName"};

// The value names of a key, sorted; empty when the key does not exist.
QStringList valueNames(const QString &keyPath)
{
    // Keeps the wide string alive while its c_str() pointer is in use by the call below.
    const std::wstring path = keyPath.toStdWString();
    const std::unique_ptr<ZrRegistryKey> key =
        openRegistryKey(ZrRegistryStore::LocalMachine, path.c_str(), ZrRegistryStore::KeyRead);
    QStringList names;
    // A missing key and a key without values both give an empty list; keyExists() tells the two
    // apart.
    if (!key)
        return names;
    for (const auto &value : key->values())
        names.append(QString::fromStdWString(value.first));
    // Sorted so that the result can be compared with sorted() whatever order the key hands its
    // values out in.
    std::sort(names.begin(), names.end());
    return names;
}

// The raw value as the registry holds it; null when absent.
std::optional<ZrRegistryValue> rawValue(const QString &keyPath, const QString &name)
{
    const std::wstring path = keyPath.toStdWString();
    const std::unique_ptr<ZrRegistryKey> key =
        openRegistryKey(ZrRegistryStore::LocalMachine, path.c_str(), ZrRegistryStore::KeyRead);
    if (!key)
        return std::nullopt;
    const ZrRegistryValue *value = key->value(name.toStdWString());
    // The value is copied into the result before the key object goes away. An empty optional is
    // unequal to any value, so a comparison in a test also fails when the value is absent. The
    // stored type counts too: the number 1 does not equal the text "1".
    return value ? std::optional<ZrRegistryValue>(*value) : std::nullopt;
}

// Opens the key with read access and lets it go at once, so the question itself holds nothing
// open.
bool keyExists(const QString &keyPath)
{
    const std::wstring path = keyPath.toStdWString();
    return openRegistryKey(ZrRegistryStore::LocalMachine, path.c_str(), ZrRegistryStore::KeyRead) != nullptr;
}

// Takes the list by value, so the shared constants stay in their written order.
QStringList sorted(QStringList names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// Names in gone that the list does not hold are passed over without complaint.
QStringList without(QStringList names, const QStringList &gone)
{
    for (const QString &name : gone)
        names.removeAll(name);
    return names;
}

// A record with every value set to its own name.
void fill(ZrInstallLog &log, ZrSetupType setupType)
{
    // Runs before the individual setters below, because it also sets programPath to its own name,
    // which the next step replaces.
    for (const TextValue &value : kTextValues)
        (log.*value.setter)(QString::fromLatin1(value.name));
    // The space in the path matters: it makes the writer's quoting of UninstallString necessary
    // and lets the split in the round trip prove it.
    log.setProgramPath(QStringLiteral("/opt/Corvella Roradi"));
    log.setEstimatedSize(2048);
    log.setDemoserverInstalled(true);
    log.setSetupType(setupType);
    // Added as b before a, so a list that was sorted on the way would not match.
    log.addLink(QStringLiteral("/usr/share/applications/b.desktop"), QStringLiteral("/opt/b"));
    log.addLink(QStringLiteral("/usr/share/applications/a.desktop"), QStringLiteral("/opt/a"));
    log.addRegistryKey(ZrIRegistry::HKEY_CLASSES_ROOT, QStringLiteral(".Mod"));
    log.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, QStringLiteral("Software\\Corvella"));
}

// Members are built from top to bottom: the directory must exist before its path goes into the
// environment variable, and the variable must be set before the writer and reader are made.
// GoogleTest builds a new fixture per test, so no test sees the entries of another.
class ZrInstallLogRegistryTest : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("state")))};
    ZrInstallLogRegistryWriter m_writer;
    ZrInstallLogRegistryReader m_reader;
};

} // namespace

// For each setup type, writes a full record, reads it into a second one and compares both the
// record and the raw registry values. Starting from a full record means that an empty result stems
// from the setup type and not from missing input.
TEST_F(ZrInstallLogRegistryTest, RoundTripPerSetupType)
{
    // A flag is true only when the value is both written and read for the type. Type 5 writes the
    // server values but does not read them, so server is false. Type 7 reads the workstation path
    // but never wrote it, so workstationPath is false while serverShare is true.
    struct Case
    {
        ZrSetupType setupType;
        bool serverShare;     // written (4, 6, 7) and read (4 to 7)
        bool workstationPath; // written (4, 6) and read (4 to 7)
        bool server;          // written (0 to 3, 5) and read (0 to 3)
        const char *uninstaller;
    } cases[] = {
        {stInstall, false, false, true, "uninstall"},
        {stUninstall, false, false, true, "uninstall"},
        {stUpdate, false, false, true, "uninstall"},
        {stUpgrade, false, false, true, "uninstall"},
        {stWorkstationsInstall, true, true, false, "WorkstationUninstall"},
        {stWorkstationUninstall, false, false, false, "uninstall"},
        {stWorkstationUpdate, true, true, false, "WorkstationUninstall"},
        {stUnknownType, true, false, false, "uninstall"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.setupType));
        // Removes the entry of the previous case; otherwise values written for one setup type
        // could be read back under the next.
        ZrRegistry::removePath(ZrIRegistry::HKEY_LOCAL_MACHINE, kEntry, ZrIRegistry::KEY_ALL_ACCESS);
        ZrInstallLog written{QString()};
        fill(written, c.setupType);
        ASSERT_TRUE(m_writer.write(kKeyName, written));

        ZrInstallLog read{QString()};
        // A link from an earlier use of the record; the comparison of the links below fails if the
        // reader does not clear it first.
        read.addLink(QStringLiteral("/left over"), QString());
        // Has to be set before reading, since the setup type chooses which values the reader
        // fetches, and the reader keeps it.
        read.setSetupType(c.setupType);
        ASSERT_TRUE(m_reader.read(kKeyName, read));
        EXPECT_EQ(read.setupType(), c.setupType);
        EXPECT_EQ(read.uninstallRegistryKey(), kEntryFullPath);
        for (const TextValue &value : kTextValues) {
            // For stWorkstationsInstall this expects serverShare and workstationLocalPath to
            // return, while appDataPath and the other server values must be empty although the
            // written record holds them.
            const bool back = value.group == Always || (value.group == ServerShare && c.serverShare) ||
                              (value.group == WorkstationPath && c.workstationPath) ||
                              (value.group == Server && c.server);
            EXPECT_EQ((read.*value.getter)(), back ? (written.*value.getter)() : QString()) << value.name;
        }
        // fill() sets the flag for each type, so a false here shows that it was not carried
        // through the entry for this type.
        EXPECT_EQ(read.demoserverInstalled(), c.server);
        // Links come back without their targets.
        EXPECT_EQ(read.links(), written.links());
        for (const ZrInstallLog::Link &link : read.linkEntries())
            EXPECT_TRUE(link.target.isEmpty());
        // The writer puts the entry's own key in front of the two keys that fill() added.
        EXPECT_EQ(read.registryKeys(), (QStringList{kEntryFullPath, "HKEY_CLASSES_ROOT\\.Mod",
                                                    "HKEY_LOCAL_MACHINE\\Software\\Corvella"}));

        // Values that are not read back, in their registry types.
        EXPECT_EQ(rawValue(kEntry, "DisplayIcon"), ZrRegistryValue(std::wstring(L"/opt/Corvella Roradi/CorvellaRoradi.ico")));
        EXPECT_EQ(rawValue(kEntry, "Publisher"), ZrRegistryValue(QString::fromLatin1(ZrMaker::Name).toStdWString()));
        EXPECT_EQ(rawValue(kEntry, "URLUpdateInfo"),
                  ZrRegistryValue(QString::fromLatin1(ZrMaker::UpdatesPage).toStdWString()));
        // The unsigned type is part of the check: the same number stored as text would not compare
        // equal.
        EXPECT_EQ(rawValue(kEntry, "NoModify"), ZrRegistryValue(uint32_t(1)));
        EXPECT_EQ(rawValue(kEntry, "NoRepair"), ZrRegistryValue(uint32_t(1)));
        EXPECT_EQ(rawValue(kEntry, "EstimatedSize"), ZrRegistryValue(uint32_t(2048)));
        EXPECT_EQ(rawValue(kEntry, "FileLinks"),
                  ZrRegistryValue(std::vector<std::wstring>{L"/usr/share/applications/b.desktop",
                                                            L"/usr/share/applications/a.desktop"}));

        // The uninstaller splits back into exactly the program and the switch.
        const std::optional<ZrRegistryValue> raw = rawValue(kEntry, "UninstallString");
        // Stops the test before std::get, which throws when the value holds another type.
        ASSERT_TRUE(raw && std::holds_alternative<std::wstring>(*raw));
        const QString uninstallString = QString::fromStdWString(std::get<std::wstring>(*raw));
        const std::optional<QStringList> arguments = ZrWindowsCommandLine::split(uninstallString);
        ASSERT_TRUE(arguments);
        // Exactly two arguments must come out although both the program path and the key name
        // contain spaces. The second is "/GUID=" joined with the bare key name, its quotes gone.
        EXPECT_EQ(*arguments, (QStringList{QStringLiteral("/opt/Corvella Roradi/") + c.uninstaller,
                                           QStringLiteral("/GUID=") + kKeyName}))
            << uninstallString.toStdString();
    }
}

// Pins the literal text, which the round trip leaves open because it compares the string after
// splitting. The quotes enclose the whole program path, but for the switch just the part behind
// "/GUID=".
TEST_F(ZrInstallLogRegistryTest, UninstallStringQuotesProgramAndKeyName)
{
    ZrInstallLog log{QString()};
    log.setSetupType(stWorkstationsInstall);
    log.setProgramPath(QStringLiteral("/srv/Corvella Roradi 7/bin"));
    ASSERT_TRUE(m_writer.write(kKeyName, log));
    EXPECT_EQ(rawValue(kEntry, "UninstallString"),
              ZrRegistryValue(std::wstring(
                  LR"("/srv/Corvella Roradi 7/bin/WorkstationUninstall" /GUID="Corvella Roradi-2")")));
}

// Plants a stale value under each known name, writes a record with some gaps and compares the
// names that remain. A name that remains proves that the value exists, not that it was rewritten.
TEST_F(ZrInstallLogRegistryTest, ValuesTheSetupTypeDoesNotWriteAreDeleted)
{
    struct Case
    {
        ZrSetupType setupType;
        // Names expected to vanish from the entry, and below from "Services". Everything planted
        // and not listed has to stay.
        QStringList entryGone;
        QStringList servicesGone;
    } cases[] = {
        // Skipped here: the workstation path, the server share, one share name empty, the mobile
        // agent empty, no demo server.
        {stInstall,
         {"WorkstationLocalPath", "ServerShare", "ProgramShare", "AppDataShare", "DemoserverInstalled", "FileLinks"},
         {"MobileAgentName"}},
        {stUpgrade,
         {"WorkstationLocalPath", "ServerShare", "ProgramShare", "AppDataShare", "DemoserverInstalled", "FileLinks"},
         {"MobileAgentName"}},
        {stWorkstationUninstall,
         {"WorkstationLocalPath", "ServerShare", "ProgramShare", "AppDataShare", "DemoserverInstalled", "FileLinks"},
         {"MobileAgentName"}},
        {stWorkstationsInstall,
         {"WorkstationLocalPath", "AppDataPath", "DatabasePath", "FirebirdPath", "FirebirdInstanceName",
          "ProgramShare", "AppDataShare", "DemoserverInstalled", "FileLinks"},
         kServiceValues},
        {stWorkstationUpdate,
         {"WorkstationLocalPath", "AppDataPath", "DatabasePath", "FirebirdPath", "FirebirdInstanceName",
          "ProgramShare", "AppDataShare", "DemoserverInstalled", "FileLinks"},
         kServiceValues},
        // Nothing goes for an unknown setup type but the empty link list.
        {stUnknownType, {"FileLinks"}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.setupType));
        ZrRegistry::removePath(ZrIRegistry::HKEY_LOCAL_MACHINE, kEntry, ZrIRegistry::KEY_ALL_ACCESS);
        // An entry with every value, the read-only ones and one of another program's.
        for (const QString &name : kEntryValues + QStringList{"Comments"})
            ASSERT_TRUE(ZrRegistry::writeString(kEntry, name, "stale", ZrIRegistry::HKEY_LOCAL_MACHINE,
                                                ZrIRegistry::KEY_WRITE));
        // The read-only names are planted too, although the writer does not set them, to show that
        // it does not remove them either.
        for (const QString &name : kServiceValues + kReadOnlyServiceValues)
            ASSERT_TRUE(ZrRegistry::writeString(kServices, name, "stale", ZrIRegistry::HKEY_LOCAL_MACHINE,
                                                ZrIRegistry::KEY_WRITE));

        ZrInstallLog log{QString()};
        fill(log, c.setupType);
        // These gaps have to follow fill(), which sets the same values. An empty path is dropped
        // even where the type writes it, which is why WorkstationLocalPath is listed for the
        // workstation types while the filled ServerShare is not.
        log.setWorkstationLocalPath(QString());
        // One empty share name removes both: ProgramShare is still filled, yet it is expected to
        // go together with AppDataShare for a server installation.
        log.setAppDataShare(QString());
        log.setMobileAgentName(QString());
        log.setDemoserverInstalled(false);
        log.clearLinks();
        EXPECT_TRUE(m_writer.write(kKeyName, log));

        // "Comments" belongs to no value of the record and must survive in each case, so the
        // writer may not clear the entry wholesale.
        EXPECT_EQ(valueNames(kEntry), sorted(without(kEntryValues + QStringList{"Comments"}, c.entryGone)));
        // For the workstation types just the two read-only names are left here, and they keep the
        // "Services" key in existence.
        EXPECT_EQ(valueNames(kServices), sorted(without(kServiceValues + kReadOnlyServiceValues, c.servicesGone)));
    }
}

// The counterpart to the planted entry above: with no earlier values in "Services", a workstation
// write must not leave an empty key.
TEST_F(ZrInstallLogRegistryTest, WorkstationWriteLeavesNoServicesKeyBehind)
{
    ZrInstallLog log{QString()};
    // Fills the service names as well, so it is the setup type that keeps them out and not a lack
    // of values.
    fill(log, stWorkstationsInstall);
    log.clearLinks();
    EXPECT_TRUE(m_writer.write(kKeyName, log));
    EXPECT_TRUE(keyExists(kEntry));
    EXPECT_FALSE(keyExists(kServices));
    EXPECT_FALSE(rawValue(kEntry, "FileLinks"));
}

TEST_F(ZrInstallLogRegistryTest, ReadingAMissingEntryFailsAndCreatesNothing)
{
    ZrInstallLog log{QString()};
    // A full record makes the clearing visible: the name, links and keys set here must be gone
    // even though the read fails.
    fill(log, stUpdate);
    EXPECT_FALSE(m_reader.read(QStringLiteral("Nothing here"), log));
    EXPECT_EQ(log.setupType(), stUpdate);
    // The key path is set to the entry asked for, whether or not it exists.
    EXPECT_EQ(log.uninstallRegistryKey(), QStringLiteral("HKEY_LOCAL_MACHINE\\") + kUninstall + "Nothing here");
    EXPECT_TRUE(log.applicationName().isEmpty());
    EXPECT_TRUE(log.links().isEmpty());
    EXPECT_TRUE(log.registryKeys().isEmpty());
    EXPECT_FALSE(keyExists(kUninstall + "Nothing here"));
}

// Builds a sparse entry by hand instead of through the writer, so each value left out has to read
// as empty or unset.
TEST_F(ZrInstallLogRegistryTest, AnEntryWithoutServicesReadsEmptyNamesAndStaysAsItWas)
{
    ASSERT_TRUE(ZrRegistry::writeString(kEntry, "DisplayName", "Corvella Roradi-2", ZrIRegistry::HKEY_LOCAL_MACHINE,
                                        ZrIRegistry::KEY_WRITE));
    // The flag is kept as the text "TRUE", not as a number.
    ASSERT_TRUE(ZrRegistry::writeString(kEntry, "DemoserverInstalled", "TRUE", ZrIRegistry::HKEY_LOCAL_MACHINE,
                                        ZrIRegistry::KEY_WRITE));
    ZrInstallLog log{QString()};
    log.setSetupType(stInstall);
    // A left-over name which has to be emptied although there is no "Services" key to read a
    // replacement from.
    log.setMailAgentName(QStringLiteral("earlier"));
    ASSERT_TRUE(m_reader.read(kKeyName, log));
    EXPECT_EQ(log.applicationName(), QStringLiteral("Corvella Roradi-2"));
    EXPECT_TRUE(log.mailAgentName().isEmpty());
    EXPECT_TRUE(log.demoserverInstalled());
    EXPECT_TRUE(log.links().isEmpty());
    // Reading does not add the entry's own key to the list; that happens on writing.
    EXPECT_TRUE(log.registryKeys().isEmpty());
    EXPECT_FALSE(keyExists(kServices));
}

TEST_F(ZrInstallLogRegistryTest, RewritingARecordStoresItsOwnKeyOnce)
{
    ZrInstallLog log{QString()};
    log.setSetupType(stInstall);
    // Registry keys of a record are compared with case, so the lower-case spelling counts as
    // another key and must be kept beside the writer's own.
    log.addRegistryKey(kEntryFullPath.toLower());
    ASSERT_TRUE(m_writer.write(kKeyName, log));
    // Brings the own key into the record's list, so the second write meets it there and must not
    // add it again. The result stays at two entries instead of three.
    ASSERT_TRUE(m_reader.read(kKeyName, log));
    ASSERT_TRUE(m_writer.write(kKeyName, log));
    EXPECT_EQ(rawValue(kEntry, "RegKeys"),
              ZrRegistryValue(std::vector<std::wstring>{kEntryFullPath.toStdWString(),
                                                        kEntryFullPath.toLower().toStdWString()}));
    // Never set: all bits.
    EXPECT_EQ(rawValue(kEntry, "EstimatedSize"), ZrRegistryValue(uint32_t(0xFFFFFFFF)));
}

// With debug logging on, the writes run through the traced call and the result is the same.
TEST_F(ZrInstallLogRegistryTest, WritesAreTracedAtDebugLevel)
{
    // The appender sees the writer's messages only if this name matches the category the writer
    // logs to.
    log4cpp::Category &category = log4cpp::Category::getInstance(
        ZrLogger::makeLoggerCategoryName("CorvellaInstaller", "ZrInstallLogRegistryWriter.cpp"));
    // Passed by pointer, the appender belongs to the category and the layout to the appender, so
    // neither is deleted here.
    auto *appender = new log4cpp::StringQueueAppender("capture");
    auto *layout = new log4cpp::PatternLayout;
    layout->setConversionPattern("%m");
    appender->setLayout(layout);
    category.addAppender(appender);
    // Categories are shared by the whole process, so the priority is put back right after the
    // write and before any check can end the test.
    const log4cpp::Priority::Value previous = category.getPriority();
    category.setPriority(log4cpp::Priority::DEBUG);

    ZrInstallLog log{QString()};
    fill(log, stInstall);
    const bool written = m_writer.write(kKeyName, log);
    category.setPriority(previous);
    QStringList lines;
    // The reference is needed: pop() has to empty the appender's own queue, not a copy.
    for (auto &queue = appender->getQueue(); !queue.empty(); queue.pop()) {
        const QString text = QString::fromStdString(queue.front());
        // Cuts the prefix up to and including the first "} ", so the rest can be compared as plain
        // text.
        lines.append(text.mid(text.indexOf(QLatin1String("} ")) + 2));
    }
    // Releases the appender, which is why the lines were copied out beforehand.
    category.removeAppender(appender);

    EXPECT_TRUE(written);
    // Guards the two indexed checks below against a list that is too short.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], QStringLiteral("aPath=\"Corvella Roradi-2\""));
    EXPECT_EQ(lines[1], QStringLiteral("strBasePath=\"") + kEntry + "\"");
    // Samples of the trace: a call, a return with its result, a call on the services key and a
    // list value. They are looked up anywhere in the output, so other lines may stand between
    // them.
    const QStringList expected = {
        R"x(calling function uninstall.writeString((QString)"DisplayName", (QString)"applicationName"))x",
        R"x(returned from function uninstall.writeInt32((QString)"NoModify", (int)1) -> (bool)1)x",
        R"x(calling function uninstallServices.writeString((QString)"MailAgentName", (QString)"mailAgentName"))x",
        R"x(calling function uninstall.writeStringMultiRow((QString)"FileLinks", (QStringList){"/usr/share/applications/b.desktop", "/usr/share/applications/a.desktop"}))x",
    };
    for (const QString &line : expected)
        EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    // The demo server's flag is written without the trace.
    for (const QString &line : lines)
        EXPECT_FALSE(line.contains(QLatin1String("DemoserverInstalled"))) << line.toStdString();
}
