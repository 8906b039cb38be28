/*
 * Checks what a run page leaves behind for later use: values in the install log, the published
 * uninstall entry, registry values, ini files, the database list and the shared temp folder. A
 * test fills the wizard settings, calls steps of the page directly and reads the result back
 * through the log, the registry helpers or the files on disk. Registry and folders belong to the
 * fixture's sandbox, so what one step writes can be read by another class in the same test.
 * Calling makePage again gives new settings, a new log and a new page, while the sandbox keeps its
 * content.
 */
#include "ZrProcessPageFixture.h"
#include "ZrProcessTestSupport.h"

#include "ZrInstallLogRegistryReader.h"
#include "ZrRegistry.h"
#include "ZrSystemHelpers.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <stdexcept>

#include <grp.h>
#include <sys/stat.h>

using ZrProcessTest::ProcessPageTest;
using ZrProcessTest::readFile;
using ZrProcessTest::writeFile;

namespace {

// Takes the rest of the first line that starts with the key and an equals sign, in whatever
// section it stands. trimmed() drops a carriage return left over from CR LF line ends. The key
// goes into the pattern unescaped, so it must hold no regular expression characters. A missing key
// gives an empty string, just like an empty value.
QString iniValue(const QString &file, const QString &key)
{
    const QRegularExpression line(QStringLiteral("^") + key + QStringLiteral("=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLatin1(readFile(file))).captured(1).trimmed();
}

} // namespace

TEST_F(ProcessPageTest, UninstallInformationFollowsTheSetupType)
{
    // The workstation update must stay last: registerApplication and the read below the loop use
    // the page of the last pass and expect its server share.
    for (const ZrSetupType type : {stInstall, stWorkstationUpdate}) {
        makePage(type);
        m_settings->setSuffix(2);
        m_settings->setCompany(QStringLiteral("ACME"));
        m_settings->setProgramPath(box(QStringLiteral("opt/Corvella Roradi-2")));
        m_settings->setServerShare(QStringLiteral("\\\\server\\share"));
        m_settings->setWorkstationLocalPath(QStringLiteral("/local"));
        m_settings->setDemoServerInstalled(true);
        m_page->writeUninstallInformations();
        // The suffix 2 becomes part of the application name, joined by a hyphen, and is also kept
        // on its own as text.
        EXPECT_EQ(m_log->applicationName(), m_settings->productName() + QStringLiteral("-2"));
        EXPECT_EQ(m_log->company(), QStringLiteral("ACME"));
        EXPECT_EQ(m_log->programPath(), box(QStringLiteral("opt/Corvella Roradi-2")));
        EXPECT_EQ(m_log->suffix(), QStringLiteral("2"));
        EXPECT_EQ(m_log->setupType(), type);
        EXPECT_EQ(m_log->version(), m_settings->productVersion());
        EXPECT_TRUE(m_log->demoserverInstalled());
        const bool workstation = type == stWorkstationUpdate;
        // Share and local path are set for both setup types, but may reach the log only for the
        // workstation update. For an installation they must stay empty.
        EXPECT_EQ(m_log->serverShare(), workstation ? QStringLiteral("\\\\server\\share") : QString()) << type;
        EXPECT_EQ(m_log->workstationLocalPath(), workstation ? QStringLiteral("/local") : QString()) << type;
        EXPECT_TRUE(m_page->detailText().toPlainText().isEmpty());
    }

    // Published as the uninstall entry named after the product and the installation number.
    m_page->registerApplication();
    // A second log object is filled from the registry, so the values compared below cannot simply
    // be those still held by m_log.
    ZrInstallLog back(QStringLiteral("read"));
    back.setSetupType(stWorkstationUpdate);
    ASSERT_TRUE(ZrInstallLogRegistryReader().read(m_settings->productName() + QStringLiteral("-2"), back));
    EXPECT_EQ(back.company(), QStringLiteral("ACME"));
    EXPECT_EQ(back.serverShare(), QStringLiteral("\\\\server\\share"));
    EXPECT_EQ(m_page->statusLabel().text().isEmpty(), false);
}

TEST_F(ProcessPageTest, EstimatedSizeInKilobytes)
{
    // The size is cut down to whole kilobytes: 1023 / 1024 gives 0 and 1048576 / 1024 gives 1024.
    // So 1023 bytes still set a value, namely 0, while an empty file leaves the log at -1 just as
    // a missing folder does.
    const struct
    {
        qint64 bytes; // -1: no folder
        int expected; // -1: not set
    } cases[] = {{1023, 0}, {1048576, 1024}, {0, -1}, {-1, -1}};
    for (const auto &c : cases) {
        // A new log for each case, so that -1 cannot be hidden by the 1024 of the case before.
        makePage();
        const QString folder = box(QStringLiteral("size%1").arg(c.bytes));
        if (c.bytes >= 0) {
            ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/sub")));
            // The file lies one level down, so the size is found only if subfolders are counted
            // too.
            writeFile(folder + QStringLiteral("/sub/data"), QByteArray(int(c.bytes), 'x'));
        }
        m_page->detectSizeOfProgramAndSetToInstallLog(folder);
        EXPECT_EQ(m_log->estimatedSize(), c.expected) << c.bytes;
    }
}

TEST_F(ProcessPageTest, VersionGuidIsNewOnEveryRun)
{
    const QString program = box(QStringLiteral("opt/Corvella Roradi"));
    ASSERT_TRUE(QDir().mkpath(program));
    m_settings->setProgramPath(program);
    writeFile(program + QStringLiteral("/CorvellaRoradi.ini"), "[General]\r\nName=x\r\n");
    // Anchored at both ends, so the empty string that iniValue gives for a missing key does not
    // match.
    const QRegularExpression form(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
    m_page->setVersionGuidToCorvellaRoradiIni();
    const QString first = iniValue(program + QStringLiteral("/CorvellaRoradi.ini"), QStringLiteral("VersionGUID"));
    // The second run has to replace the value in place. iniValue returns the first match, so a
    // second line added below the old one would make first and second equal.
    m_page->setVersionGuidToCorvellaRoradiIni();
    const QString second = iniValue(program + QStringLiteral("/CorvellaRoradi.ini"), QStringLiteral("VersionGUID"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
    EXPECT_EQ(iniValue(program + QStringLiteral("/CorvellaRoradi.ini"), QStringLiteral("Name")), QStringLiteral("x"));
}

TEST_F(ProcessPageTest, RegistryValuesByType)
{
    const QString path = QStringLiteral("Software\\Corvella\\Test");
    // Text that is not wholly a number is stored as 0; the leading 12 is not used.
    m_page->writeRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, path, QStringLiteral("n"), QStringLiteral("12abc"),
                             ZrIRegistry::REG_DWORD);
    m_page->writeRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, path, QStringLiteral("m"), QStringLiteral("-7"),
                             ZrIRegistry::REG_DWORD);
    // Binary values take one byte per character in the Windows code page 1252: U+00E4 becomes E4
    // and U+20AC becomes 80. UTF-8 would give five bytes.
    m_page->writeRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, path, QStringLiteral("b"),
                             QStringLiteral("\u00e4\u20ac"), ZrIRegistry::REG_BINARY);
    // An empty name writes the default value of the key, which readDefault fetches below.
    m_page->writeRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, path, QString(), QStringLiteral("unnamed"));
    m_page->writeDefaultLanguage();
    EXPECT_THROW(m_page->writeRegistryKey(ZrIRegistry::HKEY_LOCAL_MACHINE, path, QStringLiteral("x"),
                                          QStringLiteral("1"), ZrIRegistry::REG_EXPAND_SZ),
                 std::logic_error);

    const auto hklm = ZrIRegistry::HKEY_LOCAL_MACHINE;
    EXPECT_EQ(ZrRegistry::readInt32(path, QStringLiteral("n"), hklm, ZrIRegistry::KEY_READ), 0);
    EXPECT_EQ(ZrRegistry::readInt32(path, QStringLiteral("m"), hklm, ZrIRegistry::KEY_READ), -7);
    EXPECT_EQ(ZrRegistry::readBinary(path, QStringLiteral("b"), hklm, ZrIRegistry::KEY_READ), QByteArray("\xe4\x80"));
    EXPECT_EQ(ZrRegistry::readDefault(path, hklm, ZrIRegistry::KEY_READ), QStringLiteral("unnamed"));
    EXPECT_FALSE(RegistryKeyExists(hklm, path + QStringLiteral("\\x"), ZrIRegistry::KEY_READ));
    // The test sets no language, so this is what the page writes from fresh settings.
    EXPECT_EQ(ZrRegistry::readString(QStringLiteral("Software\\Corvella\\Corvella Roradi"), QStringLiteral("language"),
                                     hklm, ZrIRegistry::KEY_READ),
              QStringLiteral("de_DE"));
}

TEST_F(ProcessPageTest, FlamerobinListsTheWorkstationDatabases)
{
    const QString program = box(QStringLiteral("opt/Corvella Roradi"));
    ASSERT_TRUE(QDir().mkpath(program));
    m_settings->setProgramPath(program);
    writeFile(program + QStringLiteral("/Workstation.ini"),
              "[Directories]\r\nDocuments=db-host/3051:/srv/db/Data1.fdb\r\nFiles=db-host/3051:/srv/db/Files.fdb\r\n");
    // An older list is in the way on purpose. The new file must begin with the XML declaration, so
    // appending to the old text would fail.
    writeFile(program + QStringLiteral("/fr_databases.conf"), "old");
    m_page->registerDatabasesToFlamerobin();
    const QByteArray written = readFile(program + QStringLiteral("/fr_databases.conf"));
    EXPECT_TRUE(written.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << written.toStdString();
    EXPECT_TRUE(written.contains("/srv/db/Data1.fdb")) << written.toStdString();
    EXPECT_TRUE(written.contains("/srv/db/Files.fdb")) << written.toStdString();
    EXPECT_TRUE(written.contains("\n   <")) << "indented by 3";
    // One entry for Documents and one for Files.
    EXPECT_EQ(written.count("<database>"), 2) << written.toStdString();
}

TEST_F(ProcessPageTest, SharedTempFolderIsOpenToTheUsersGroupOnly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("getfacl")).isEmpty())
        GTEST_SKIP() << "getfacl is missing";
    const QString folder = box(QStringLiteral("ProgramData/Corvella"));
    m_page->setPermissionToTempFolder();
    EXPECT_EQ(m_settings->tempFolder(), folder);
    // The folder was created by this call, so the log has to name it for a later removal.
    ASSERT_EQ(m_log->linkEntries().size(), 1);
    EXPECT_EQ(m_log->linkEntries().first().path, folder);

    QProcess getfacl;
    // -p keeps the leading slash of the path and -n prints group numbers instead of names, which
    // is why the group is looked up as a number below.
    getfacl.start(QStringLiteral("getfacl"), {QStringLiteral("-p"), QStringLiteral("-n"), folder});
    ASSERT_TRUE(getfacl.waitForFinished(10000));
    const QString acl = QString::fromUtf8(getfacl.readAllStandardOutput());
    const group *usersGroup = ::getgrnam("users");
    ASSERT_NE(usersGroup, nullptr);
    const QString users = QString::number(usersGroup->gr_gid);
    // The line feed in front ties the match to the start of a line; without it the default:group
    // entry would satisfy this check as well.
    EXPECT_TRUE(acl.contains(QStringLiteral("\ngroup:%1:rwx").arg(users))) << acl.toStdString();
    // Default entries are handed down to what is created in the folder later.
    EXPECT_TRUE(acl.contains(QStringLiteral("\ndefault:group:%1:rwx").arg(users))) << acl.toStdString();
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & S_IWOTH, 0u);

    // An existing folder is not recorded again, but still gets its rights.
    makePage();
    m_page->setPermissionToTempFolder();
    EXPECT_TRUE(m_log->linkEntries().isEmpty());
    EXPECT_EQ(m_settings->tempFolder(), folder);
    EXPECT_TRUE(m_page->detailText().toPlainText().contains(QStringLiteral("Sets permissions for '%1'").arg(folder)));
}

TEST_F(ProcessPageTest, WorkstationLineOnlyWithoutShares)
{
    m_settings->setCreateShares(true);
    m_page->registerWorkstation(QStringLiteral("Registering"));
    EXPECT_TRUE(m_page->detailText().toPlainText().isEmpty());
    // The same page is used again. The exact comparison shows that the first call added nothing to
    // the text.
    m_settings->setCreateShares(false);
    m_page->registerWorkstation(QStringLiteral("Registering"));
    EXPECT_EQ(m_page->detailText().toPlainText(), QStringLiteral("Registering: Workstation"));
}
