// The sample setup package that scripts/make-setup-package.sh built (CTest fixture SetupPackage),
// read back through the extractor.
#include "ZrSetupTestSupport.h"

#include <QCryptographicHash>

using namespace ZrSetupTest;

namespace {

const QString s_package = QString::fromUtf8(ZR_SETUP_PACKAGE_DIR);
const QString s_stage = QString::fromUtf8(ZR_SETUP_PACKAGE_STAGE);

QByteArray readFile(const QString &path)
{
    // A file that cannot be opened reads as empty, so callers cannot tell it from an empty file by
    // the result alone.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Relative path, type and permission bits, and size of files, of everything below folder, sorted.
QStringList listing(const QString &folder)
{
    QByteArray output;
    // Prints the path relative to the folder, the mode as ls shows it, and the size; -mindepth 1
    // leaves out the folder itself.
    run("find", {folder, "-mindepth", "1", "-printf", "%P %M %s\n"}, QString(), &output);
    QStringList lines = QString::fromUtf8(output).split('\n', Qt::SkipEmptyParts);
    for (QString &line : lines) {
        // Folder sizes depend on the file system.
        if (line.section(' ', 1, 1).startsWith('d'))
            line = line.section(' ', 0, 1);
    }
    // find reports entries in the order the file system returns them, so two equal trees compare
    // equal only after sorting.
    lines.sort();
    return lines;
}

// The value of "Section/Key" in an ini file, as written.
QString iniValue(const QString &file, const QString &key)
{
    // "StartCenter/StartTool1" is split into the header "[StartCenter]" and the name "StartTool1".
    // The first match in the section wins, and further equals signs stay in the value. A missing
    // key gives a null string, which isEmpty does not tell from an empty value.
    const QString section = '[' + key.section('/', 0, 0) + ']';
    const QString name = key.section('/', 1);
    bool inSection = false;
    for (const QString &line : QString::fromLatin1(readFile(file)).split('\n')) {
        if (line.startsWith('['))
            inSection = line.trimmed() == section;
        else if (inSection && line.section('=', 0, 0).trimmed() == name)
            return line.section('=', 1).trimmed();
    }
    return QString();
}

class ZrSetupPackageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        ASSERT_TRUE(QFile::exists(s_package + "/Setup.dat")) << "run the test through ctest (fixture SetupPackage)";
        ASSERT_TRUE(m_sandbox.isValid());
        setSetupDataFolderForTests(s_package);
    }
    // The data folder is set outside the fixture and would otherwise carry over to later tests.
    // GoogleTest calls this even when SetUp failed.
    void TearDown() override { setSetupDataFolderForTests(QString()); }

    ZrFileExtractor::ErrorCode extract(const QString &archive, const QString &target, int mode, Reports &reports)
    {
        ZrTarFileExtractor extractor(wizardTexts());
        listen(extractor, reports);
        // open() returns true on failure, hence the early error here and the ASSERT_FALSE in the
        // checksum test. Each call uses a fresh extractor, so no state passes from one archive to
        // the next; the tests use mode 0 for a first extraction and 1 for an upgrade.
        if (extractor.open())
            return ZrFileExtractor::ecReadError;
        extractor.setMode(mode);
        return extractor.extract(archive, target);
    }

    QString sandbox(const QString &relative) const { return m_sandbox.filePath(relative); }

    QTemporaryDir m_sandbox;
};

} // namespace

TEST_F(ZrSetupPackageTest, ChecksumAndInstallerIniBesideTheData)
{
    const QByteArray md5 = readFile(s_package + "/Setup.md5");
    EXPECT_EQ(md5, QCryptographicHash::hash(readFile(s_package + "/Setup.dat"), QCryptographicHash::Md5).toHex());
    // Exactly 32 characters means the bare hexadecimal digest, with no file name or line break
    // after it.
    EXPECT_EQ(md5.size(), 32);

    const QString ini = readFile(s_package + "/Setup.ini");
    EXPECT_TRUE(ini.startsWith("[GlobalSettings]\n")) << ini.toStdString();
    EXPECT_FALSE(iniValue(s_package + "/Setup.ini", "GlobalSettings/StartProject").isEmpty());
    EXPECT_EQ(iniValue(s_package + "/Setup.ini", "GlobalSettings/AppType"), "1");

    ZrTarFileExtractor extractor(wizardTexts());
    ASSERT_FALSE(extractor.open());
    QStringList names;
    for (const ZrArchiveInfo &info : extractor.archiveList())
        names << info.name;
    // The order counts as well as the names, since the lists are compared as a whole.
    EXPECT_EQ(names, QStringList({"Program", "AppData", "Database", "UpgradeAppData", "UpgradeDatabase"}));
}

TEST_F(ZrSetupPackageTest, ArchivesExtractAsStaged)
{
    for (const QString archive : {"Program", "AppData", "Database"}) {
        // The staged content of Program lies in Program/Program and is compared with the target
        // itself, so the inner folder name must not reappear below the target.
        const QString staged = s_stage + '/' + archive + '/' + archive;
        const QString target = sandbox(archive);
        ASSERT_TRUE(QDir().mkpath(target));
        Reports reports;
        EXPECT_EQ(extract(archive, target, 0, reports), ZrFileExtractor::ecNoError) << archive.toStdString();
        EXPECT_TRUE(reports.errors.isEmpty()) << reports.errors.join('|').toStdString();
        EXPECT_EQ(listing(target), listing(staged)) << archive.toStdString();
        // The listing covers types, permissions and sizes, diff covers the bytes; neither would be
        // enough alone. With --no-dereference links are compared as links instead of through their
        // targets.
        EXPECT_EQ(run("diff", {"-r", "--no-dereference", staged, target}), 0) << archive.toStdString();
    }

    // The programs find the libraries through their run path, also from a subfolder.
    QProcess instsvc;
    // Started without arguments, the program must get far enough to print its usage and exit with
    // 2. If the dynamic loader could not find a library, that code would not be reached.
    instsvc.start(sandbox("Program/Firebird_3_0/instsvc"), QStringList());
    ASSERT_TRUE(instsvc.waitForFinished(60000));
    EXPECT_EQ(instsvc.exitCode(), 2);
    EXPECT_TRUE(instsvc.readAllStandardError().contains("usage: instsvc"));

    // The server's configuration binds to the loopback address and keeps its own security database.
    QStringList settings;
    // Commented-out settings start with another character and are passed over. The joined text
    // also fixes the order and shows that each setting occurs once.
    for (const QByteArray &line : readFile(sandbox("Program/Firebird_3_0/firebird.conf")).split('\n')) {
        if (line.startsWith("RemoteBindAddress") || line.startsWith("SecurityDatabase"))
            settings << QString::fromLatin1(line.simplified());
    }
    EXPECT_EQ(settings.join('|'), "RemoteBindAddress = 127.0.0.1|SecurityDatabase = $(this)/security3.fdb");

    QStringList updates = QDir(sandbox("Program/Updates")).entryList(QDir::Files);
    EXPECT_EQ(updates, QStringList({"upd_e07040001.sql", "upd_e07040002.sql"}));
    for (const QString folder : {"Data", "DataTest"}) {
        for (const QString file : {"Data1.fdb", "Files.fdb"})
            EXPECT_TRUE(readFile(sandbox("Database/" + folder + '/' + file)).size() > 8192) << file.toStdString();
    }
}

TEST_F(ZrSetupPackageTest, UpgradesMergeDeleteAndAdd)
{
    // The base archives are extracted first so that the upgrades find installed files to merge
    // into, replace and delete.
    for (const QString archive : {"AppData", "Database"}) {
        Reports reports;
        ASSERT_TRUE(QDir().mkpath(sandbox(archive)));
        ASSERT_EQ(extract(archive, sandbox(archive), 0, reports), ZrFileExtractor::ecNoError);
    }
    Reports appData;
    EXPECT_EQ(extract("UpgradeAppData", sandbox("AppData"), 1, appData), ZrFileExtractor::ecNoError);
    Reports database;
    EXPECT_EQ(extract("UpgradeDatabase", sandbox("Database"), 1, database), ZrFileExtractor::ecNoError);
    EXPECT_TRUE(appData.errors.isEmpty() && database.errors.isEmpty())
        << (appData.errors + database.errors).join('|').toStdString();

    // ".del" entries removed their files; new files arrived.
    EXPECT_FALSE(QFile::exists(sandbox("AppData/Forms/Letter.ini")));
    EXPECT_FALSE(QFile::exists(sandbox("Database/Data/Readme.txt")));
    EXPECT_EQ(readFile(sandbox("AppData/Forms/Invoice.txt")),
              readFile(s_stage + "/UpgradeAppData/AppData/Forms/Invoice.txt"));
    EXPECT_EQ(readFile(sandbox("Database/DataTest/Readme.txt")),
              readFile(s_stage + "/UpgradeDatabase/Database/DataTest/Readme.txt"));

    // Ini files were merged into the installed ones, and no ".new" file is left.
    const QString system = sandbox("AppData/System.ini");
    EXPECT_EQ(iniValue(system, "StartCenter/StartTool1"), "CorvellaRoradi,Corvella Roradi");
    EXPECT_EQ(iniValue(system, "StartCenter/StartTool2"), "WorkstationSetup,Workstation setup");
    EXPECT_EQ(iniValue(system, "StartCenter/StartTool3"), "uninstall,Uninstall");
    EXPECT_EQ(iniValue(system, "General/Theme"), "light");
    const QString user = sandbox("AppData/UserData/default/User.ini");
    EXPECT_EQ(iniValue(user, "User/Name"), "default");
    EXPECT_EQ(iniValue(user, "User/Theme"), "light");
    // The C++ literal stands for a single backslash. iniValue returns the text as written and
    // resolves no escapes.
    EXPECT_EQ(iniValue(sandbox("Database/Database.ini"), "Databases/Test"), "DataTest\\Data1.fdb");
    QByteArray leftOver;
    run("find", {sandbox(""), "-name", "*.new"}, QString(), &leftOver);
    EXPECT_TRUE(leftOver.isEmpty()) << leftOver.toStdString();

    // Counts the extraction reports whose second value is 2, over both upgrades. Each true
    // comparison adds 1, and the total must equal the number of ini files checked above:
    // System.ini, User.ini and Database.ini.
    int merged = 0;
    for (const auto &report : appData.extracting + database.extracting)
        merged += report.second == 2;
    EXPECT_EQ(merged, 3);
}
