/*
 * Tests the import of plug-in files into a product database. The valid file is made on the spot:
 * exportAddresses fills a second database with sample rows and exports them, and the test then
 * imports that file into m_target and reads the rows back. The label, the meter and the
 * application's environment serve as witnesses of how far an import came and what it left changed.
 */
#include "PrepareStart.h"
#include "ZrEnvironment.h"
#include "ZrFirstStartTestSupport.h"
#include "ZrPlugInExporter.h"
#include "ZrProgMeter.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <QLabel>

using namespace ZrFirstStartTest;

namespace {

// All four calls go into one counter, so a test can tell a used meter from an untouched one, but
// not which call was made.
class CountingMeter : public ZrProgMeter
{
public:
    void notify(const char *) override { ++calls; }
    void setLimit(int) override { ++calls; }
    void start(const char *, int) override { ++calls; }
    void progMeter() override { ++calls; }
    int calls = 0;
};

class ImportPlugInsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        // The ProductDatabase constructor only stores its error. Asserting it here keeps the test
        // body from running without a database.
        ZR_ASSERT_PRODUCT_DATABASE(m_target);
        ASSERT_TRUE(m_files.isValid());
    }

    // "Sample Addresses.pli" written by the exporter from a database holding the sample rows.
    QString exportAddresses()
    {
        // The schema script must come first, because the rows need its tables. This database is
        // separate from m_target, so rows found there later can only have come through the import.
        const ProductDatabase source(
            {ZrTest::productSchemaScript(), QString::fromUtf8(ZR_PLUGIN_SAMPLES_DIR) + QStringLiteral("/sample-rows.sql")}, QString());
        if (!source.ok()) {
            // ASSERT macros need a function that returns void, so the failure is added by hand and
            // the empty name tells the caller to stop.
            ADD_FAILURE() << qPrintable(source.error());
            return QString();
        }
        const QString file = m_files.filePath(QStringLiteral("Sample Addresses.pli"));
        IBPP::Database db = source.connect();
        HeadlessExporter exporter(db);
        const int result = exporter.execute(QString::fromUtf8(ZR_PLUGIN_SAMPLES_DIR) + QStringLiteral("/addresses.def"), file, 0,
                                            QStringLiteral("Sample Addresses"), QString());
        EXPECT_EQ(result, 0) << qPrintable(exporter.warnings.join(QLatin1Char('\n')));
        // Disconnected before source goes out of scope and its temporary folder, which holds the
        // database file, is removed. The exported file lies in m_files and stays until the test
        // ends.
        db->Disconnect();
        return file;
    }

    QString programPathOfTheApplication() const { return QString(applicationEnvironment()->programPath()); }

    ProductDatabase m_target;
    QTemporaryDir m_files;
    CountingMeter m_meter;
    // The starting text lets a test see that the import never touched the label.
    QLabel m_label{QStringLiteral("before")};
};

} // namespace

TEST(ZrPlugInDisplayName, TakesThePartAfterTheLastSlashElseColon)
{
    // A slash wins over a colon, so "/srv/a:b/c.pli" gives "c.pli". A backslash is no separator:
    // "C:\Import\Adressen.pli" has no slash, is cut after the colon and keeps its leading
    // backslash. A path that ends in a slash gives an empty name.
    const struct
    {
        QString path;
        QString name;
    } cases[] = {
        {QStringLiteral("C:/Data/Import/Adressen.pli"), QStringLiteral("Adressen.pli")},
        {QStringLiteral("C:\\Import\\Adressen.pli"), QStringLiteral("\\Import\\Adressen.pli")},
        {QStringLiteral("Adressen.pli"), QStringLiteral("Adressen.pli")},
        {QStringLiteral("/srv/a:b/c.pli"), QStringLiteral("c.pli")},
        {QStringLiteral("/srv/plugins/"), QString()},
        {QString(), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(plugInDisplayName(c.path), c.name) << qPrintable(c.path);
}

TEST_F(ImportPlugInsTest, AFileThatFailsDoesNotStopTheNext)
{
    const QString broken = m_files.filePath(QStringLiteral("Broken.pli"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a plug-in file");
    file.close();
    const QString addresses = exportAddresses();
    ASSERT_FALSE(addresses.isEmpty());

    const QString programPath = programPathOfTheApplication();
    ZrTest::ModalDriver driver;
    // A file that cannot be opened fails silently, one that is no plug-in file with the
    // importer's own box; neither stops the import.
    const QString missing = m_files.filePath(QStringLiteral("Missing.pli"));
    // The good file comes last, so its rows prove that the import went on after both failures. The
    // result is 1 in spite of them.
    EXPECT_EQ(ImportPlugIns(m_target.settings(), m_target.configFile(), m_target.programPath(),
                            {missing, broken, addresses}, &m_meter, &m_label),
              1);
    EXPECT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(m_target.rows(QStringLiteral("select name from add_main order by name")),
              (QStringList{QStringLiteral("Sample Customer Ltd."), QStringLiteral("Sample Supplier Inc.")}));
    // The label keeps the last file's name; the environment is the application's again.
    EXPECT_EQ(m_label.text(), QStringLiteral("Import Plug-in: Sample Addresses.pli"));
    EXPECT_GT(m_meter.calls, 0);
    EXPECT_EQ(programPathOfTheApplication(), programPath);
}

TEST_F(ImportPlugInsTest, AnEmptyListMakesNoConnection)
{
    // The result is 1 here too, so that value alone does not show that anything was imported; the
    // untouched label and meter tell the cases apart.
    ZrTest::ModalDriver driver;
    // The settings name no server: a connection attempt would raise.
    EXPECT_EQ(ImportPlugIns(unreachableSettings(), m_target.configFile(), m_target.programPath(), {}, &m_meter,
                            &m_label),
              1);
    EXPECT_TRUE(driver.boxes().isEmpty());
    EXPECT_EQ(m_label.text(), QStringLiteral("before"));
    EXPECT_EQ(m_meter.calls, 0);
}

TEST_F(ImportPlugInsTest, AFailedConnectionLeavesWithTheEnvironmentRestored)
{
    const QString programPath = programPathOfTheApplication();
    // A failed connection reaches the caller as an exception. The label still reads "before"
    // afterwards, so the connection comes before the first file is announced, and it does not
    // matter that a.pli does not exist.
    EXPECT_THROW(ImportPlugIns(unreachableSettings(), m_target.configFile(), m_target.programPath(),
                               {m_files.filePath(QStringLiteral("a.pli"))}, &m_meter, &m_label),
                 IBPP::Exception);
    EXPECT_EQ(m_label.text(), QStringLiteral("before"));
    EXPECT_EQ(programPathOfTheApplication(), programPath);
}
