#pragma once

// An installation of version 7.2 numbered 1, as an upgrade finds it: its uninstall entry, the
// main program "CorvellaRoradi" of version 7.2.0.80, "Workstation.ini" and "WorkstationDemo.ini",
// program data with a user's file, an old Firebird folder with "bin/instsvc" whose server runs
// under the two service names an earlier upgrade gave it by mistake (without the number), the
// product's services depending on that server, shares, and the package's databases in "Data"
// and "Demo" with marker rows. Made in the platform root of the environment (ZR_PLATFORM_ROOT).

#include "ZrBasePage.h"
#include "ZrFileExtractor.h"
#include "ZrFirebirdFolder.h"
#include "ZrInstallLog.h"
#include "ZrInstallLogRegistryWriter.h"
#include "ZrInstaller.h"
#include "ZrRoadHarness.h"
#include "ZrVersionResource.h"


namespace ZrRoad {

class OlderInstallation
{
public:
    explicit OlderInstallation(const Sandbox &sandbox)
        : m_sandbox(sandbox)
    {
    }

    static QString displayName() { return QStringLiteral("Corvella Roradi-1"); }
    static QString instanceName() { return QStringLiteral("CorvellaRoradi-1"); }
    // The names the server's services carry by mistake, and the ones the repair gives them.
    static QStringList wrongServices() { return {QStringLiteral("FirebirdGuardianCorvellaRoradi"), QStringLiteral("FirebirdServerCorvellaRoradi")}; }
    static QStringList rightServices() { return {QStringLiteral("FirebirdGuardian") + instanceName(), QStringLiteral("FirebirdServer") + instanceName()}; }
    static QStringList productServices()
    {
        return {QStringLiteral("CorvellaMailAgent_1"), QStringLiteral("CorvellaFulltextSearch_1"),
                QStringLiteral("CorvellaFulltextSearchDemo_1"), QStringLiteral("CorvellaTextControlServer_1"),
                QStringLiteral("CorvellaBackend_1")};
    }
    // The databases, relative to the database folder, that hold marker rows.
    static QStringList databases()
    {
        return {QStringLiteral("Data/Data1.fdb"), QStringLiteral("Data/Files.fdb"), QStringLiteral("Demo/Data1.fdb"),
                QStringLiteral("Demo/Files.fdb")};
    }
    static QByteArray markerQuery() { return "SELECT 'marker-' || COUNT(*) || '-' || MAX(note) FROM zr_road_marker;\n"; }
    static QString markerAnswer() { return QStringLiteral("marker-3-older 3"); }

    QString program() const { return m_sandbox.root(QStringLiteral("opt/Corvella Roradi_1/Program")); }
    QString appData() const { return m_sandbox.root(QStringLiteral("Documents/Corvella Roradi_1/AppData")); }
    QString database() const { return m_sandbox.root(QStringLiteral("Documents/Corvella Roradi_1/Database")); }
    QString firebird() const { return program() + QStringLiteral("/Firebird"); }
    // The server's port: the one chosen by make(), else the one its firebird.conf names.
    quint16 port() const
    {
        if (m_port != 0)
            return m_port;
        QFile conf(firebird() + QStringLiteral("/firebird.conf"));
        if (conf.open(QIODevice::ReadOnly))
            for (const QByteArray &line : conf.readAll().split('\n'))
                if (line.startsWith("RemoteServicePort"))
                    return quint16(line.mid(line.indexOf('=') + 1).trimmed().toUInt());
        return 0;
    }
    QString connection(const QString &relative) const
    {
        return QStringLiteral("127.0.0.1/%1:%2/%3").arg(port()).arg(database(), relative);
    }

    // Makes it all; stops at the first failure (gtest assertions).
    void make()
    {
        m_port = ZrProcessTest::freeLoopbackPort();
        ASSERT_NE(m_port, 0);
        ASSERT_NO_FATAL_FAILURE(makeFiles());
        ASSERT_NO_FATAL_FAILURE(makeServer());
        ASSERT_NO_FATAL_FAILURE(makeDatabases());
        ASSERT_NO_FATAL_FAILURE(makeServices());
        ASSERT_NO_FATAL_FAILURE(writeEntry());
    }

private:
    static void write(const QString &path, const QByteArray &bytes, bool executable = false)
    {
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    }

    QByteArray workstationIni(const QString &folder, int findPort) const
    {
        const QByteArray host = "127.0.0.1/" + QByteArray::number(m_port) + ":";
        const QByteArray data = QFile::encodeName(database()) + "/" + folder.toLatin1();
        return "[Directories]\r\nDocuments=" + host + data + "/Data1.fdb\r\nFiles=" + host + data + "/Files.fdb\r\n"
               "AppData=" + QFile::encodeName(appData()) + "\r\nSearchIndex=" + QFile::encodeName(appData())
               + "/Textfragments/" + folder.toLatin1() + "\r\n[FindEngine]\r\nServerIP=127.0.0.1\r\nServerPort="
               + QByteArray::number(findPort) + "\r\nDatabase=" + folder.toLatin1()
               + "\r\n[Backend]\r\nServerIP=127.0.0.1\r\nServerPort=15058\r\n";
    }

    void makeFiles()
    {
        const QByteArray standIn = "#!/bin/sh\nexec sleep 100000\n";
        ASSERT_NO_FATAL_FAILURE(write(program() + QStringLiteral("/CorvellaRoradi"), standIn, true));
        ZrVersionResource resource;
        resource.fileVersion = {7, 2, 0, 80};
        resource.productVersion = resource.fileVersion;
        ASSERT_EQ(ZrVersionResource::write(program() + QStringLiteral("/CorvellaRoradi"), resource), 0u);
        for (const char *name : {"CorvellaMailAgent", "CorvellaFindEngineServer", "CorvellaTextControlServer", "Backend/CorvellaBackend"})
            ASSERT_NO_FATAL_FAILURE(write(program() + QLatin1Char('/') + QLatin1String(name), standIn, true));
        ASSERT_NO_FATAL_FAILURE(write(program() + QStringLiteral("/Workstation.ini"), workstationIni(QStringLiteral("Data"), 15741)));
        ASSERT_NO_FATAL_FAILURE(write(program() + QStringLiteral("/WorkstationDemo.ini"), workstationIni(QStringLiteral("Demo"), 15742)));
        ASSERT_NO_FATAL_FAILURE(write(appData() + QStringLiteral("/System.ini"), "[System]\r\nVersion=7.2\r\n"));
        ASSERT_NO_FATAL_FAILURE(write(appData() + QStringLiteral("/UserData/default/User.ini"), "[User]\r\nMarker=kept by the upgrade\r\n"));
        ASSERT_NO_FATAL_FAILURE(write(appData() + QStringLiteral("/Textfragments/Data/fragments.dat"), "index"));
        ASSERT_NO_FATAL_FAILURE(write(appData() + QStringLiteral("/Textfragments/Demo/fragments.idx"), "index"));
        for (const auto &[name, path] : {std::make_pair(QStringLiteral("CorvellaProgram_1"), program()),
                                         std::make_pair(QStringLiteral("CorvellaAppData_1"), appData())}) {
            ZrShareInfo share;
            share.name = name;
            share.path = path;
            ASSERT_EQ(ZrShareTable::add(share), 0u) << name.toStdString();
        }
    }

    // The old server: its folder completed as the installer does on Linux, registered by its own
    // tool under the instance name without the number, which gives the two wrong service names.
    void makeServer()
    {
        const QString folder = firebird();
        ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/bin")));
        ASSERT_TRUE(QFile::link(QString::fromUtf8(ZR_INSTSVC), folder + QStringLiteral("/bin/instsvc")));
        ASSERT_NO_FATAL_FAILURE(write(folder + QStringLiteral("/firebird.conf"),
                                      QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                                     "SecurityDatabase = %2/security3.fdb\nServerMode = Super\n"
                                                     "DatabaseAccess = Full\nUdfAccess = None\n")
                                          .arg(m_port)
                                          .arg(folder)
                                          .toLocal8Bit()));
        const QString completed = ZrFirebirdFolder::completeFirebirdFolder(folder, m_sandbox.password());
        ASSERT_TRUE(completed.isEmpty()) << completed.toStdString();
        const QString tool = folder + QStringLiteral("/bin/instsvc");
        const ToolResult installed = run(tool, {QStringLiteral("i"), QStringLiteral("-g"), QStringLiteral("-n"), QStringLiteral("CorvellaRoradi")});
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        const ToolResult started = run(tool, {QStringLiteral("start"), QStringLiteral("-n"), QStringLiteral("CorvellaRoradi")});
        ASSERT_EQ(started.exitCode, 0) << started.err.toStdString();
    }

    // The package's databases, "DataTest" named "Demo" as in 7.2, with three marker rows each.
    void makeDatabases()
    {
        ASSERT_TRUE(QDir().mkpath(database()));
        ZrInstaller texts(stInstall);
        std::unique_ptr<ZrFileExtractor> extractor(createFileExtractor(texts.wizardTexts(), nullptr));
        ASSERT_TRUE(extractor);
        ASSERT_EQ(extractor->extract(QStringLiteral("Database"), database()), ZrFileExtractor::ecNoError);
        extractor->close();
        ASSERT_TRUE(QFile::exists(database() + QStringLiteral("/Data/Data1.fdb")));
        ASSERT_TRUE(QDir(database()).rename(QStringLiteral("DataTest"), QStringLiteral("Demo")));
        for (const QString &relative : databases()) {
            const ToolResult made = query(m_sandbox, firebird(), connection(relative),
                                          "CREATE TABLE zr_road_marker (id INTEGER NOT NULL PRIMARY KEY, note VARCHAR(40));\n"
                                          "COMMIT;\n"
                                          "INSERT INTO zr_road_marker VALUES (1, 'older 1');\n"
                                          "INSERT INTO zr_road_marker VALUES (2, 'older 2');\n"
                                          "INSERT INTO zr_road_marker VALUES (3, 'older 3');\n"
                                          "COMMIT;\n" + markerQuery());
            ASSERT_EQ(made.exitCode, 0) << relative.toStdString() << ": " << made.err.toStdString();
            ASSERT_TRUE(made.out.contains(markerAnswer())) << made.out.toStdString();
        }
    }

    // The product's services, each depending on the server service of the wrong name.
    void makeServices()
    {
        const QStringList binaries = {QStringLiteral("CorvellaMailAgent"), QStringLiteral("CorvellaFindEngineServer"),
                                      QStringLiteral("CorvellaFindEngineServer"), QStringLiteral("CorvellaTextControlServer"),
                                      QStringLiteral("Backend/CorvellaBackend")};
        for (int i = 0; i < productServices().size(); ++i) {
            const QString name = productServices().at(i);
            ASSERT_TRUE(ZrServiceUtilities::installService(name, name, ZrServiceUtilities::AutoStart, {wrongServices().at(1)}, {}, {},
                                                           QStringLiteral("\"%1/%2\"").arg(program(), binaries.at(i)), QString()))
                << name.toStdString();
            ASSERT_TRUE(ZrServiceUtilities::startService(name)) << name.toStdString();
        }
    }

    void writeEntry()
    {
        ZrInstallLog log{QString()};
        log.setSetupType(stInstall);
        log.setApplicationName(displayName());
        log.setVersion(QStringLiteral("7.2"));
        log.setCompany(QStringLiteral("Tester Ltd"));
        log.setSuffix(QStringLiteral("1"));
        log.setProgramPath(program());
        log.setAppDataPath(appData());
        log.setDatabasePath(database());
        log.setFirebirdPath(firebird());
        log.setFirebirdInstanceName(instanceName());
        log.setProgramShare(QStringLiteral("CorvellaProgram_1"));
        log.setAppDataShare(QStringLiteral("CorvellaAppData_1"));
        log.setMailAgentName(productServices().at(0));
        log.setFindServerName(productServices().at(1));
        log.setFindServerDemoName(productServices().at(2));
        log.setTextControlServerName(productServices().at(3));
        log.setBackendAgentName(productServices().at(4));
        log.setDemoserverInstalled(true);
        log.addRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE,
                           QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\") + displayName());
        ASSERT_TRUE(ZrInstallLogRegistryWriter().write(displayName(), log));
        // The 7.2 installer also recorded the demo set's find server, which today's writer
        // no longer writes.
        ASSERT_TRUE(ZrRegistry::writeString(QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\")
                                                + displayName() + QStringLiteral("\\Services"),
                                            QStringLiteral("FindServerDemoName"), productServices().at(2),
                                            ZrIRegistry::HKEY_LOCAL_MACHINE, ZrIRegistry::KEY_ALL_ACCESS));
    }

    const Sandbox &m_sandbox;
    quint16 m_port = 0;
};

// What an upgrade child notes beside the sandbox at its first extracted entry: the older entry's
// version, and the hashes of the databases (and backups) as the backup page left them.
inline QString entryDuringExtraction(const QString &base) { return base + QStringLiteral("/entry-during-extraction.txt"); }
inline QString hashesDuringExtraction(const QString &base) { return base + QStringLiteral("/hashes-during-extraction.txt"); }

// "<relative path> <sha256>" of each file of the patterns below the folder, sorted.
inline QString hashFiles(const QString &folder, const QStringList &patterns)
{
    QStringList lines;
    for (QDirIterator it(folder, patterns, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        QFile file(it.next());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (file.open(QIODevice::ReadOnly))
            hash.addData(&file);
        lines << QDir(folder).relativeFilePath(file.fileName()) + QLatin1Char(' ') + QString::fromLatin1(hash.result().toHex());
    }
    lines.sort();
    return lines.join(QLatin1Char('\n'));
}

// After a failed or ended upgrade: the older installation is still listed with its values, its
// databases (and backups: the patterns) are as at the first extracted entry and still hold the
// marker rows, another product's marks are untouched.
inline void expectOlderInstallationKept(const Sandbox &sandbox, const OlderInstallation &older, const QStringList &patterns)
{
    EXPECT_EQ(readText(entryDuringExtraction(sandbox.base())), QStringLiteral("7.2"));
    const QString during = readText(hashesDuringExtraction(sandbox.base()));
    EXPECT_EQ(hashFiles(older.database(), patterns), during);
    EXPECT_EQ(during.count(QLatin1Char('\n')) + 1, patterns.size() * OlderInstallation::databases().size()) << during.toStdString();
    const State state = readState(sandbox.root());
    ASSERT_TRUE(state.error.isEmpty()) << state.error.toStdString();
    EXPECT_EQ(state.entryValue(OlderInstallation::displayName(), QStringLiteral("DisplayVersion")), QStringLiteral("7.2"));
    EXPECT_EQ(state.entryValue(OlderInstallation::displayName(), QStringLiteral("InstallLocation")), older.program());
    EXPECT_EQ(state.entryValue(OlderInstallation::displayName(), QStringLiteral("FirebirdPath")), older.firebird());
    Sentinels::expectUntouched(sandbox, state);
    // The databases open, embedded, with their rows (the demo set may have been renamed).
    for (const QString &database : {QStringLiteral("Data/Data1.fdb"), QStringLiteral("Data/Files.fdb")}) {
        const ToolResult answer = query(sandbox, older.firebird(), older.database() + QLatin1Char('/') + database,
                                        OlderInstallation::markerQuery(), 5000);
        EXPECT_TRUE(answer.out.contains(OlderInstallation::markerAnswer())) << database.toStdString() << ": " << answer.err.toStdString();
    }
}

} // namespace ZrRoad
