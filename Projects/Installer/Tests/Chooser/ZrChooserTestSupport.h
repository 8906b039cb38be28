/*
 * Builds the sandboxed server installations that the chooser tests examine. An Installation
 * describes one, with defaults that form a consistent 7.4 server; a test changes single fields and
 * passes it to makeInstallation(), which creates the folders and files and writes the matching
 * install log. The paths all derive from the display name, so installations with different names
 * can stand side by side. Services have no such name of their own and are shared, which is why
 * installServices() is a separate call that a test has to make as well.
 */
#pragma once

#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrServiceUtilities.h"
#include "../Wizard/ZrPageTestSupport.h"
#include "../Workstation/ZrWorkstationPagesTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>

// Readable QStrings in failure messages.
static inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace ZrChooserTest {

// The suite's services as a 7.4 server installation registers them.
inline const QStringList &productServices()
{
    static const QStringList names = {"CorvellaFulltextSearch", "CorvellaFulltextSearchTest", "CorvellaMailAgent",
                                      "CorvellaTextControlServer", "CorvellaMobileAgent", "CorvellaBackend",
                                      "CorvellaBackendTest"};
    return names;
}

// A server installation in the sandbox that matches its install log: program folder with its
// "Program" folder and versioned main program, Workstation.ini naming the databases below the
// database folder, AppData folder, the product's services and the uninstall entry written by the
// install-log writer under the display name.
class ServerInstallationTest : public ZrPageTest::PageTest
{
protected:
    // The fields have to agree with each other: "Corvella Roradi" without a number goes with
    // suffix "0", while "Corvella Roradi-2" needs suffix "2". Nothing here derives one from the
    // other.
    struct Installation
    {
        QString displayName = QStringLiteral("Corvella Roradi");
        // Not owned, so it has to point to text that outlives the Installation, such as a literal.
        // Null stands for a main program without version information.
        const char *programVersion = "7.4.0.9";
        QString displayVersion = QStringLiteral("7.4");
        QString suffix = QStringLiteral("0");
        QString firebirdInstanceName = QStringLiteral("CorvellaRoradi");
        // Data file directory of the Files database; the main one's is "Data".
        QString filesDirectory = QStringLiteral("Data");
    };

    QString programPath(const QString &displayName) const { return root("programs/" + displayName); }
    QString appDataPath(const QString &displayName) const { return root("appdata/" + displayName); }
    QString databasePath(const QString &displayName) const { return root("databases/" + displayName); }

    void writeInstallLog(const Installation &installation, const QStringList &services = productServices())
    {
        ZrInstallLog log{QString()};
        log.setSetupType(stInstall);
        log.setApplicationName(installation.displayName);
        log.setVersion(installation.displayVersion);
        log.setCompany(QStringLiteral("Tester Ltd"));
        log.setSuffix(installation.suffix);
        log.setProgramPath(programPath(installation.displayName));
        log.setAppDataPath(appDataPath(installation.displayName));
        log.setDatabasePath(databasePath(installation.displayName));
        log.setFirebirdPath(programPath(installation.displayName) + QStringLiteral("/Firebird"));
        log.setFirebirdInstanceName(installation.firebirdInstanceName);
        log.setProgramShare(QStringLiteral("CorvellaProgram"));
        log.setAppDataShare(QStringLiteral("CorvellaAppData"));
        // A service missing from the list is recorded with an empty name, so the log does not
        // claim it.
        const auto named = [&services](const char *name) {
            return services.contains(QLatin1String(name)) ? QString::fromLatin1(name) : QString();
        };
        log.setFindServerName(named("CorvellaFulltextSearch"));
        log.setFindServerTestName(named("CorvellaFulltextSearchTest"));
        log.setMailAgentName(named("CorvellaMailAgent"));
        log.setTextControlServerName(named("CorvellaTextControlServer"));
        log.setMobileAgentName(named("CorvellaMobileAgent"));
        log.setBackendAgentName(named("CorvellaBackend"));
        log.setBackendTestAgentName(named("CorvellaBackendTest"));
        log.setDemoserverInstalled(true);
        // Stored under the display name, so a second call with the same name replaces the values
        // of the first. Tests delete the entry by that name too.
        ASSERT_TRUE(ZrInstallLogRegistryWriter().write(installation.displayName, log));
    }

    // Folders, files and entry; services are installed separately.
    void makeInstallation(const Installation &installation)
    {
        using namespace ZrWorkstationPagesTest;
        const QString program = programPath(installation.displayName);
        ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("/Program")));
        ASSERT_TRUE(QDir().mkpath(appDataPath(installation.displayName)));
        // The main program lies directly in the program folder, beside the "Program" folder and
        // not inside it.
        writeVersionedFile(program + QStringLiteral("/CorvellaRoradi"), installation.programVersion);
        const QByteArray db = QFile::encodeName(databasePath(installation.displayName));
        // Only names the two databases; no .fdb file is created. With the defaults they are
        // Data/Data1.fdb and Data/Files.fdb in one directory, and another filesDirectory moves
        // just the second.
        writeFile(program + QStringLiteral("/Workstation.ini"),
                  "[Directories]\r\nDocuments=127.0.0.1/3051:" + db + "/Data/Data1.fdb\r\nFiles=127.0.0.1/3051:" + db + "/"
                      + installation.filesDirectory.toLatin1() + "/Files.fdb\r\n[FindEngine]\r\nServerIP=127.0.0.1\r\n"
                      "ServerPort=15741\r\n");
        // Records the full service list whatever the test has installed, so a service left out by
        // the test is still named in the log.
        writeInstallLog(installation);
    }

    static void installServices(const QStringList &names)
    {
        // Each service is registered for start on demand, which the tests read back as start type
        // 3. The first failure leaves the function, and the remaining names are then not
        // installed.
        for (const QString &name : names)
            ASSERT_TRUE(ZrServiceUtilities::installService(name, name, ZrServiceUtilities::DemandStart, {}, {}, {},
                                                           QStringLiteral("/bin/true"), QString()))
                << name.toStdString();
    }

    static ZrInstallationInfo record(const QString &displayName, const QString &program, const QString &version)
    {
        // Only the three fields set here are filled; the others keep the defaults of
        // ZrInstallationInfo.
        ZrInstallationInfo info;
        info.displayName = displayName;
        info.installLocation = program;
        info.displayVersion = version;
        return info;
    }
};

} // namespace ZrChooserTest
