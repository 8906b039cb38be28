/*
 * Tests the import of an add-on package that lies beside a plug-in file and shares its base name.
 * makeAddOn packs small files through the forwarders of the add-on library; the importer then
 * unpacks them into a folder and records the symbol files as rows of md_symbols, which the tests
 * read back as one line of text. The library is loaded and closed around each test, since the
 * forwarders depend on whether it is open. The last test reaches the same installation through the
 * plug-in importer.
 */
#include "ZrBaseTestSupport.h"
#include "ZrPlugInTestSupport.h"

#include "ZrAddOnImporter.h"
#include "ZrAddOnManager.h"
#include "ZrPlugInImporter.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// The forwarders take file names as bytes in the local 8-bit encoding, not as QString.
QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// Returns true when the file could be opened and took the whole content; an existing file is
// replaced.
bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Loads the add-on library of the build for each test and unloads it afterwards.
class ZrAddOnImport : public ZrPlugInTest::DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Lets go of a library that may still be loaded before the folder is changed, so that the
        // next open looks in the folder of the build.
        AddOnManagerClose();
        setAddOnLibraryFolderForTests(QString::fromUtf8(ZR_ADDON_LIBRARY_FOLDER));
        // Empties the table, so that symbols() shows just what the test itself installed.
        rows(QStringLiteral("delete from md_symbols; commit;"));
    }
    void TearDown() override
    {
        AddOnManagerClose();
        setAddOnLibraryFolderForTests(QString());
        DatabaseTest::TearDown();
    }

    // Packs "<base>.adn" in the test folder through the forwarders from the files (name and kind).
    void makeAddOn(const QString &base, const QList<QPair<QString, QByteArray>> &files)
    {
        // 0 means success, also when the library is open already.
        ASSERT_EQ(AddOnManagerOpen(), 0);
        const QString sources = m_dir.filePath(QStringLiteral("sources"));
        QDir().mkpath(sources);
        const QString definition = m_dir.filePath(base + QStringLiteral(".def"));
        int handle = 0;
        ASSERT_EQ(AddOnCreateDefinition(&handle, local(definition)), 0);
        for (const auto &file : files) {
            const QString path = sources + QLatin1Char('/') + file.first;
            // The size is 100 plus the length of the file name, so the filesize column shows which
            // file a row came from: Motor.MOD has 9 characters and gives 109,
            // VeryLongSymbolName.mod has 22 and gives 122.
            ASSERT_TRUE(writeFile(path, QByteArray(100 + file.first.size(), 'x')));
            ASSERT_EQ(AddOnAddFile(&handle, local(path), file.second), 0);
        }
        // The definition is closed before AddOnCreate reads it by its path to build the package.
        ASSERT_EQ(AddOnCloseDefinition(&handle), 0);
        ASSERT_EQ(AddOnCreate(local(definition),
                              local(m_dir.filePath(base + QStringLiteral(".adn"))), nullptr),
                  0);
    }

    // Sorting by library and name makes the text independent of the order in which the rows were
    // inserted.
    QString symbols()
    {
        return rows(
            QStringLiteral("select library, name, comments, filesize, userlastchanged, usercreated "
                           "from md_symbols order by library, name;"));
    }
};

// Kind and file name vary on purpose: A is recorded under library A, b under B and mod under M,
// while mac and prg leave no row. Two of the names are longer than the 10 characters that are
// kept.
const QList<QPair<QString, QByteArray>> kFiles = {
    {QStringLiteral("Motor.MOD"), "A"},      {QStringLiteral("VeryLongSymbolName.mod"), "mod"},
    {QStringLiteral("ABCDEFGHIJKLMN"), "b"}, {QStringLiteral("start.mac"), "mac"},
    {QStringLiteral("run.PRG"), "prg"},
};

} // namespace

// Symbol files are inserted with the generator's ids, names cut to 10 and user 1 without a session;
// macros and programs are skipped; a second install updates the rows it finds by library and name.
TEST_F(ZrAddOnImport, InstallRecordsSymbolFilesThenUpdatesThem)
{
    makeAddOn(QStringLiteral("pack"), kFiles);
    ZrAddOnImporter importer(m_database);
    // No .pli file is written in this test; its path just leads to the package. The base name ends
    // at the first dot, so pack.old.pli finds pack.adn.
    ASSERT_EQ(importer.execute(m_dir.filePath(QStringLiteral("pack.old.pli")),
                               ZrPluginAddonImporterBase::MessageModeDefault),
              0);
    // Each row reads library, name, base name of the package, size, last changing user, creating
    // user.
    EXPECT_EQ(
        symbols(),
        QStringLiteral("A Motor pack 109 1 1 B ABCDEFGHIJ pack 114 1 1 M VeryLongSy pack 122 1 1"));
    const QString motor = m_dir.filePath(QStringLiteral("pack/A/Motor.MOD"));
    EXPECT_EQ(rows(QStringLiteral("select path from md_symbols where name = 'Motor';")), motor);
    // The time recorded is the modification time of the unpacked file, compared down to the
    // millisecond.
    EXPECT_EQ(
        rows(QStringLiteral(
                 "select count(*) from md_symbols where name = 'Motor' and filechange = '%1';")
                 .arg(QFileInfo(motor).lastModified().toString(
                     QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")))),
        QStringLiteral("1"));
    const QString ids = rows(QStringLiteral("select id from md_symbols order by id;"));
    // An increment of 0 reads the generator without advancing it. The highest id has to be its
    // current value.
    const QString next
        = rows(QStringLiteral("select gen_id(md_symbols_gen, 0) from rdb$database;"));
    EXPECT_TRUE(ids.endsWith(next)) << qPrintable(ids + QLatin1String(" / ") + next);

    // Spoils the columns so that the second install has something to put right. Afterwards
    // comments, size and last changing user are back, while the creating user stays 7.
    rows(QStringLiteral("update md_symbols set comments = 'old', filesize = 0, userlastchanged = "
                        "7, usercreated = 7; commit;"));
    ASSERT_EQ(importer.execute(m_dir.filePath(QStringLiteral("pack.pli")),
                               ZrPluginAddonImporterBase::MessageModeDefault),
              0);
    EXPECT_EQ(
        symbols(),
        QStringLiteral("A Motor pack 109 1 7 B ABCDEFGHIJ pack 114 1 7 M VeryLongSy pack 122 1 7"));
    // The same ids prove that the rows were updated and not deleted and inserted again.
    EXPECT_EQ(rows(QStringLiteral("select id from md_symbols order by id;")), ids);
}

// Without the library the manager reports 1, every forwarder -1 and the import -1; after a close
// the forwarders are cleared as well.
TEST_F(ZrAddOnImport, MissingOrClosedLibraryGivesOneAndMinusOne)
{
    makeAddOn(QStringLiteral("pack"), kFiles);
    // Calls each of the five forwarders once and collects the results, so that the state without a
    // library can be checked in one comparison, both after a close and after a failed open.
    const auto forwarders = [&] {
        int handle = 0;
        return QList<int>{
            AddOnCreateDefinition(&handle, local(m_dir.filePath(QStringLiteral("x.def")))),
            AddOnAddFile(&handle, "x", "mod"), AddOnCloseDefinition(&handle),
            AddOnCreate("x.def", "x.adn", nullptr),
            AddOnInstall(local(m_dir.filePath(QStringLiteral("pack.adn"))), nullptr, nullptr,
                         nullptr, ZrPluginAddonImporterBase::MessageModeDefault)};
    };
    const QList<int> unbound{-1, -1, -1, -1, -1};
    // makeAddOn has opened the library already.
    EXPECT_EQ(AddOnManagerOpen(), 0) << "a second open";
    AddOnManagerClose();
    EXPECT_EQ(forwarders(), unbound);

    QTemporaryDir empty;
    // A folder without the library makes the open fail with 1, which is not the -1 of the
    // forwarders.
    setAddOnLibraryFolderForTests(empty.path());
    EXPECT_EQ(AddOnManagerOpen(), 1);
    EXPECT_EQ(forwarders(), unbound);
    ZrAddOnImporter importer(m_database);
    EXPECT_EQ(importer.execute(m_dir.filePath(QStringLiteral("pack.pli")),
                               ZrPluginAddonImporterBase::MessageModeDefault),
              -1);
    EXPECT_EQ(symbols(), QString());
    // The failed import has not created the folder for the unpacked files either.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(QStringLiteral("pack"))));
}

// A failing row shows the error, leaves no row and no open transaction, and returns the install
// result.
TEST_F(ZrAddOnImport, FailingRowIsShownAndRolledBack)
{
    // A base name longer than the comments column.
    const QString base(251, QLatin1Char('c'));
    // Both files would give a row that fails, yet one message is expected below, so the recording
    // ends at the first error.
    makeAddOn(base, {{QStringLiteral("Motor.mod"), "A"}, {QStringLiteral("Pump.mod"), "A"}});
    ZrPlugInTest::BoxCatcher catcher;
    ZrAddOnImporter importer(m_database);
    EXPECT_EQ(importer.execute(m_dir.filePath(base + QStringLiteral(".pli")),
                               ZrPluginAddonImporterBase::MessageModeDefault),
              0);
    ASSERT_EQ(catcher.texts.size(), 1);
    EXPECT_TRUE(catcher.texts.first().contains(QLatin1String("truncation"), Qt::CaseInsensitive))
        << qPrintable(catcher.texts.first());
    EXPECT_EQ(symbols(), QString());
    // State 1 marks an active transaction. The connection that asks is left out, as its own
    // transaction is active while it reads.
    EXPECT_EQ(
        rows(QStringLiteral(
            "select count(*) from mon$transactions where mon$attachment_id <> current_connection "
            "and mon$state = 1;")),
        QStringLiteral("0"));
}

// The plug-in import installs the add-on of its file after its own commit.
TEST_F(ZrAddOnImport, PlugInImportInstallsItsAddOn)
{
    makeAddOn(QStringLiteral("plug"), kFiles);
    const QJsonArray fields{QJsonArray{"ID", 496, 8, QString()},
                            QJsonArray{"NUMBER", 452, 8, QString()}};
    // The values of a record stand in the order of the fields: 7 for ID and ADDON-1 for NUMBER.
    const QJsonObject document{
        {"version", "060400"},
        {"key", "Plug"},
        {"tables",
         QJsonArray{QJsonObject{{"name", "MD_MATERIAL"}, {"keys", ""}, {"fields", fields}}}},
        {"records", QJsonArray{QJsonArray{0, QJsonArray{7, "ADDON-1"}}}},
        {"strings", QJsonArray()}};
    // Shares the base name plug with the package made above; that is how the import finds it.
    const QString path = m_dir.filePath(QStringLiteral("plug.pli"));
    QString error;
    ASSERT_TRUE(ZrPlugInTest::encodeFile(path, QJsonDocument(document), &error))
        << qPrintable(error);
    ZrPlugInTest::BoxCatcher catcher;
    ZrPlugInImporter importer(m_database, false);
    ASSERT_EQ(importer.execute(path, ZrPluginAddonImporterBase::MessageModeDefault), 0)
        << qPrintable(catcher.texts.join('|'));
    EXPECT_TRUE(catcher.texts.isEmpty()) << qPrintable(catcher.texts.join('|'));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from md_material where number = 'ADDON-1';")),
              QStringLiteral("1"));
    // The base name plug in the rows shows that they come from this package.
    EXPECT_EQ(
        symbols(),
        QStringLiteral("A Motor plug 109 1 1 B ABCDEFGHIJ plug 114 1 1 M VeryLongSy plug 122 1 1"));
}
