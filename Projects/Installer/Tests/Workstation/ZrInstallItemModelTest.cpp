/*
 * Checks the list model that turns the installations held by the wizard settings into a single
 * column of HTML rows, along with its field access and its answers for rows and fields outside the
 * list. A test writes its uninstall entries into a sandbox below a temporary folder, then builds
 * the settings and the model on top of them, and compares the row text with the markup expected
 * for the setup type. The rows of servers also depend on the registered services, a list kept for
 * the life of the process, so that part runs in a child process which receives its sandbox folder
 * through an environment variable.
 */
#include "ZrInstallItemModel.h"

#include "SetupZrSettings.h"
#include "ZrItemHtmlDelegate.h"
#include "ZrListView.h"
#include "ZrModelContract.h"
#include "ZrServiceManager.h"
#include "ZrWorkstationPagesTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace {

using Setup::ZrSettings;
using namespace ZrWorkstationPagesTest;

class ZrInstallItemModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application comes first because the screenshot and model code need Qt running. A
        // failed assertion here makes GoogleTest skip the test body, so no test runs without its
        // folder.
        ZrToolsTest::application();
        ASSERT_TRUE(m_dir.isValid());
    }

    QTemporaryDir m_dir;
    // The initialiser reads m_dir, so m_dir must stay declared above it. Members go in reverse
    // order, which means the variable is released before the folder is deleted.
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
};

// The key becomes the last part of both folders, so a value shows which row it came from: the key
// "Corvella Roradi-2" gives the program path "/opt/Corvella Roradi-2". The display name is passed
// separately because some tests let it differ from the key.
void writeWorkstation(const QString &key, const QString &displayName, const QString &share)
{
    writeEntry(key, {{"DisplayName", displayName},
                     {"DisplayVersion", "7.4"},
                     {"InstallLocation", "/opt/" + key},
                     {"WorkstationLocalPath", "/home/local/" + key},
                     {"ServerShare", share}});
}

// A failed assertion leaves only this helper, not the calling test, which then goes on without the
// service. Both handles are closed on the good path; the registered service itself stays.
void registerService(const QString &name)
{
    ZrServiceManager::Handle manager = 0;
    ASSERT_EQ(ZrServiceManager::openManager(ZrServiceManager::ManagerAllAccess, &manager), 0u);
    ZrServiceManager::ZrServiceConfig config;
    config.binaryPathName = QStringLiteral("/bin/true");
    ZrServiceManager::Handle service = 0;
    ASSERT_EQ(ZrServiceManager::createService(manager, name, config, ZrServiceManager::ServiceAllAccess, &service), 0u);
    ZrServiceManager::closeHandle(service);
    ZrServiceManager::closeHandle(manager);
}

QString rowText(const ZrInstallItemModel &model, int row)
{
    return model.data(model.index(row, 0)).toString();
}

} // namespace

TEST_F(ZrInstallItemModelTest, EmptyModelHasNoRowsAndNoTemplate)
{
    ZrSettings settings(stWorkstationUninstall);
    ZrInstallItemModel model(&settings);
    // The returned object is kept in a variable so that it lives through the whole test. It is
    // declared after the model and therefore goes before it.
    const auto contract = ZrTest::expectModelContract(&model);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.installationCount(), 0);
    EXPECT_TRUE(model.itemTemplate().isEmpty());
    // No index for a row that is not there, so no view reads one.
    EXPECT_FALSE(model.index(0, 0).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    EXPECT_EQ(model.installationAt(0), nullptr);
    EXPECT_TRUE(model.installationValue(0, 0).isEmpty());
    // An invalid index has to give an entry with empty fields, so callers can read the result
    // without checking the index first.
    const ZrInstallationInfo empty = model.installationForIndex(QModelIndex());
    EXPECT_TRUE(empty.displayName.isEmpty() && empty.installLocation.isEmpty() && empty.serviceNames.isEmpty());
}

TEST_F(ZrInstallItemModelTest, RowsGiveTheirFieldsAndNothingOutside)
{
    writeWorkstation("Corvella Roradi", "Corvella Roradi", "/srv/share0");
    writeWorkstation("Corvella Roradi-2", "Corvella Roradi-2", "/srv/share2");
    ZrSettings settings(stWorkstationsInstall);
    ZrInstallItemModel model(&settings);
    const auto contract = ZrTest::expectModelContract(&model);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 1);
    // The model is a flat list: a valid row used as parent has neither rows nor columns. Answering
    // with the top-level counts here would make the list look like an endless tree.
    EXPECT_EQ(model.columnCount(model.index(0, 0)), 0);
    EXPECT_EQ(model.rowCount(model.index(0, 0)), 0);
    EXPECT_FALSE(model.index(2, 0).isValid());
    EXPECT_FALSE(model.index(0, 1).isValid());
    // Only the display role is expected to carry the row text; the edit role yields an invalid
    // value even for a valid row.
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::EditRole).isValid());

    // Row and field together select a value. Fields 0, 1, 4 and 5 are name, program path, server
    // share and local path; 2 and 3 stay empty because writeWorkstation stores nothing for them. A
    // field of 6 or -1, or a row of 2 or -1 in this list of two, gives an empty text instead of a
    // failure.
    const struct
    {
        int row;
        int field;
        QString value;
    } cases[] = {
        {1, 0, "Corvella Roradi-2"},
        {1, 1, "/opt/Corvella Roradi-2"},
        {1, 2, ""},
        {1, 3, ""},
        {1, 4, "/srv/share2"},
        {1, 5, "/home/local/Corvella Roradi-2"},
        {1, 6, ""},
        {1, -1, ""},
        {0, 4, "/srv/share0"},
        {2, 0, ""},
        {-1, 0, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(model.installationValue(c.row, c.field), c.value) << c.row << "/" << c.field;

    EXPECT_EQ(model.installationAt(-1), nullptr);
    // The row count is the first row number past the end, here 2, so this catches a bound that is
    // off by one.
    EXPECT_EQ(model.installationAt(model.rowCount()), nullptr);
    // The program path inside the wizard state's own list.
    EXPECT_EQ(model.installationAt(1), &settings.installations().at(1).installLocation);
    EXPECT_EQ(model.installationForIndex(model.index(1, 0)).serverShare, "/srv/share2");
}

TEST_F(ZrInstallItemModelTest, WorkstationRowsShowNameVersionProgramAndShare)
{
    writeWorkstation("Corvella Roradi-1", "Corvella <Roradi>-1", "/srv/a&b");
    // Installing and uninstalling a workstation must draw the same entry alike, so both types run
    // against one set of expectations.
    for (ZrSetupType type : {stWorkstationsInstall, stWorkstationUninstall}) {
        SCOPED_TRACE(type);
        ZrSettings settings(type);
        ZrInstallItemModel model(&settings);
        ASSERT_EQ(model.rowCount(), 1);
        const QString text = rowText(model, 0);
        EXPECT_TRUE(text.contains("<img src=':/bitmaps/zrologo.svg' border='1' width='24' height='24'/>")) << text.toStdString();
        EXPECT_TRUE(text.contains("font-size:11px")) << text.toStdString();
        // Outside text goes into the markup escaped.
        EXPECT_TRUE(text.contains("<b>Corvella &lt;Roradi&gt;-1 (Version: 7.4)</b>")) << text.toStdString();
        EXPECT_TRUE(text.contains("<td>Program path:</td><td>/opt/Corvella Roradi-1</td>")) << text.toStdString();
        EXPECT_TRUE(text.contains("<td>Server share:</td><td>/srv/a&amp;b</td>")) << text.toStdString();
        EXPECT_FALSE(text.contains("Database path")) << text.toStdString();
        // A percent sign left over would be a placeholder of the template that was never filled.
        // The check works because none of the values written above contains one.
        EXPECT_FALSE(text.contains('%')) << text.toStdString();
    }
}

// The installed services are read once per process: the rows are checked in a process of their own.
TEST_F(ZrInstallItemModelTest, ServerRowsMarkAMissingFirebirdService)
{
    // The child gets a folder of its own below the temporary one, so it starts without entries or
    // services from this test.
    runChildTest("ZrInstallItemModelChild.ServerRows", "ZR_TEST_INSTALL_ITEM_MODEL_ROOT", m_dir.filePath("child"));
}

// A plain test without the fixture, since the sandbox folder is handed over by the parent and must
// not be replaced by a fresh one.
TEST(ZrInstallItemModelChild, ServerRows)
{
    const QByteArray root = qgetenv("ZR_TEST_INSTALL_ITEM_MODEL_ROOT");
    // In an ordinary run of the whole test program the variable is not set, and the test skips
    // itself.
    if (root.isEmpty())
        GTEST_SKIP() << "runs as the child of ServerRowsMarkAMissingFirebirdService";
    ZrToolsTest::application();
    ZrTest::ScopedEnvironment sandbox("ZR_PLATFORM_ROOT", root);
    const QString services = "Services/";
    // Installed; installed in other letter case; installed only after the first row was drawn.
    writeEntry("Corvella Roradi", {{"DisplayName", "Corvella Roradi"},
                                   {"DisplayVersion", "7.3"},
                                   {"InstallLocation", "/opt/cr"},
                                   {"AppDataPath", "/srv/appdata"},
                                   {"DatabasePath", "/srv/db"},
                                   {"FirebirdInstanceName", "CorvellaRoradi"},
                                   {services + "BackendAgentName", "CorvellaBackend"},
                                   {services + "FindServerName", "  "},
                                   {services + "MailAgentName", " CorvellaMailAgent "}});
    // No paths and no agents are given here, so this row and the next show that a server row still
    // names its Firebird service when the other values are missing.
    writeEntry("Corvella Roradi-1", {{"DisplayName", "Corvella Roradi-1"},
                                     {"DisplayVersion", "7.3"},
                                     {"FirebirdInstanceName", "CorvellaRoradi-1"}});
    writeEntry("Corvella Roradi-2", {{"DisplayName", "Corvella Roradi-2"},
                                     {"DisplayVersion", "7.3"},
                                     {"FirebirdInstanceName", "CorvellaRoradi-2"}});
    // The only entry of version 7.4. The three setup types in the table below must leave it out,
    // and the update at the end must list nothing else.
    writeEntry("Corvella Roradi-3", {{"DisplayName", "Corvella Roradi-3"},
                                     {"DisplayVersion", "7.4"},
                                     {"FirebirdInstanceName", "CorvellaRoradi-3"},
                                     {services + "BackendAgentName", "CorvellaBackend_3"},
                                     {services + "TextControlServerName", "CorvellaTextControlServer_3"}});
    registerService("FirebirdServerCorvellaRoradi");
    // The prefix is in capitals while the row asks for "FirebirdServerCorvellaRoradi-1". The table
    // expects this row to be marked, so the comparison of service names takes letter case into
    // account.
    registerService("FIREBIRDSERVERCorvellaRoradi-1");

    const struct
    {
        ZrSetupType type;
        const char *title;
        bool highlighted[3]; // the rows of Corvella Roradi, -1, -2
    } cases[] = {
        {stUninstall, "Corvella Roradi (Version: 7.3)", {false, true, true}},
        {stUpgrade, "Corvella Roradi (Version: 7.3)", {false, true, true}},
        {stInstall, "Corvella Roradi (Version: 7.3)", {false, true, true}},
    };
    // Set in the first pass, so the third service is registered once although the loop runs three
    // times.
    bool laterServiceRegistered = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        ZrSettings settings(c.type);
        ZrInstallItemModel model(&settings);
        const auto contract = ZrTest::expectModelContract(&model);
        ASSERT_EQ(model.rowCount(), 3);
        // Drawing this row makes the model read the installed services, so it has to happen before
        // the registration further down. Were the order turned round, the service of row 2 would
        // be found and its expected mark would be missing.
        const QString first = rowText(model, 0);
        EXPECT_TRUE(first.contains(QStringLiteral("<b>%1</b>").arg(QLatin1String(c.title)))) << first.toStdString();
        EXPECT_TRUE(first.contains("<td>AppData path:</td><td>/srv/appdata</td>")) << first.toStdString();
        EXPECT_TRUE(first.contains("<td>Database path:</td><td>/srv/db</td>")) << first.toStdString();
        // Blank service names leave no empty lines.
        EXPECT_TRUE(first.contains("<td>Services:</td><td>CorvellaBackend<br>CorvellaMailAgent</td>")) << first.toStdString();
        EXPECT_FALSE(first.contains('%')) << first.toStdString();
        if (!laterServiceRegistered) {
            registerService("FirebirdServerCorvellaRoradi-2");
            laterServiceRegistered = true;
        }
        for (int row = 0; row < 3; ++row) {
            const QString text = rowText(model, row);
            // Row 0 expects the bare name, rows 1 and 2 expect "-1" and "-2" at the end. Without
            // highlighting, the style is empty and the blank before the closing bracket remains,
            // so the expected cell contains that blank too.
            const QString service = QStringLiteral("FirebirdServerCorvellaRoradi%1").arg(row ? QStringLiteral("-%1").arg(row) : QString());
            EXPECT_TRUE(text.contains(QStringLiteral("<td>Firebird Service:</td><td %1>%2</td>")
                                          .arg(c.highlighted[row] ? QStringLiteral("style='color:darkred;font-weight:bold;'") : QString(), service)))
                << row << text.toStdString();
        }
        EXPECT_EQ(model.installationValue(2, 0), "Corvella Roradi-2");
        // One picture is enough, so only the first setup type draws the list. View and delegate
        // are declared after the model and go before it; the view does not own either of them.
        if (c.type == stUninstall) {
            ZrListView view;
            ZrItemHtmlDelegate delegate;
            view.setModel(&model);
            view.setItemDelegate(&delegate);
            view.resize(520, 420);
            view.show();
            // Lets the pending show, layout and paint events run, so the grabbed picture shows the
            // finished list.
            QApplication::processEvents();
            const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Wizard");
            QDir().mkpath(folder);
            EXPECT_TRUE(view.grab().save(folder + QStringLiteral("/install-item-model-server.png")));
        }
    }

    // The update names the installation without its version, lists the services on one line
    // and never marks the database service.
    ZrSettings update(stUpdate);
    ZrInstallItemModel model(&update);
    ASSERT_EQ(model.rowCount(), 1);
    const QString text = rowText(model, 0);
    EXPECT_TRUE(text.contains("<b>Corvella Roradi-3</b>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<td>Services:</td><td>CorvellaBackend_3, CorvellaTextControlServer_3</td>")) << text.toStdString();
    // No service was ever registered for this installation, so a server row of the other types
    // would be marked here. That makes the missing mark a property of the update and not of the
    // data.
    EXPECT_TRUE(text.contains("<td >FirebirdServerCorvellaRoradi-3</td>")) << text.toStdString();
    EXPECT_FALSE(text.contains("darkred")) << text.toStdString();
}
