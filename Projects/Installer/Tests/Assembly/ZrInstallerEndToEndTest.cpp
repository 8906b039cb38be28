#include "ZrInstaller.h"

#include "ZrBasePage.h"
#include "ZrPlaceholderPage.h"
#include "ZrSetupDataLocation.h"
#include "../Setup/ZrSetupTestSupport.h"
#include "../Workstation/ZrWorkstationPagesTestSupport.h"
#include "ZrTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"
#include "ZrWizardWalk.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

using ZrTest::ModalDriver;

// Walks one flow of the real pages to its finish page headless, saving every page as the
// user sees it under <screenshots>/<flow>/.
class ZrInstallerEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ZrToolsTest::application();
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        ASSERT_NO_FATAL_FAILURE(ZrSetupTest::useCheckedSetupData(m_dir.filePath(QStringLiteral("program"))));
        // The chooser, the backup, the plug-in, the update and the upgrade pages need an
        // installation with its databases, and the server installation runs on the sample package
        // in a road test of its own: here these pages only let the walk pass.
        ZrInstaller::setPageFactoryForTests([](int pageId, bool showHeaderLine, Setup::ZrSettings *settings,
                                               const QString *texts, ZrInstallLog *log, QWidget *parent) -> ZrBasePage * {
            static const QSet<int> placeholders {9, 10, 11, 40, 41, 42, 43, 44, 50};
            if (!placeholders.contains(pageId))
                return nullptr;
            return new ZrPlaceholderPage(showHeaderLine, settings, texts, log, QString(), QString(), parent);
        });
    }
    void TearDown() override
    {
        ZrInstaller::setPageFactoryForTests({});
        setSetupDataFolderForTests(QString());
    }

    // Returns the page ids visited, in order.
    QList<int> walk(ZrInstaller &installer, const QString &flow, ZrSetupType chosenOnTypePage)
    {
        ZrWizardTest::WizardWalk walk(installer, QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/") + flow);
        return walk.run([&](int id, QWidget *page) {
            if (id == 4) {
                // The install-type page's own choice moves on by itself.
                QMetaObject::invokeMethod(page, chosenOnTypePage == stUpgrade ? "setInstallTypeUpgrade"
                                                                              : "setInstallTypeComplete");
                return installer.pageList().at(installer.currentIndex())->page == page;
            }
            if (id == 31)
                page->findChild<QLineEdit *>()->setText(share());
            if (id == 22) {
                // So does the uninstall-type page's.
                QMetaObject::invokeMethod(page, "goCustomUninstall");
                return false;
            }
            return true;
        });
    }

    // The server share the workstation flows name, and a workstation installed from it.
    QString share() const { return m_dir.filePath(QStringLiteral("box/share")); }
    void prepareWorkstation()
    {
        ZrWorkstationPagesTest::writeShare(share());
        ZrWorkstationPagesTest::writeEntry(QStringLiteral("Corvella Roradi-1"),
                                           {{"DisplayName", "Corvella Roradi-1"},
                                            {"DisplayVersion", "7.4"},
                                            {"InstallLocation", m_dir.filePath(QStringLiteral("box/workstation"))},
                                            {"ServerShare", share()}});
    }

    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
};

TEST_F(ZrInstallerEndToEndTest, EveryFlowReachesItsFinishPage)
{
    prepareWorkstation();
    struct Case
    {
        const char *flow;
        ZrSetupType type;
        ZrSetupType chosen;
        QList<int> pages;
        const char *error = nullptr; // the one critical box the flow shows
    };
    const Case cases[] = {
        {"install-full", stInstall, stInstall, {1, 2, 4, 7, 8, 9, 10, 11, 12}},
        {"install-upgrade", stInstall, stUpgrade, {1, 2, 4, 40, 41, 50, 44, 12}},
        // Without "/GUID=" on the command line the uninstall page aborts to the finish page.
        {"uninstall", stUninstall, stUninstall, {1, 22, 12}, "Error getting to uninstall version!"},
        {"update", stUpdate, stUpdate, {1, 2, 40, 41, 42, 44, 43, 12}},
        {"workstation-install", stWorkstationsInstall, stWorkstationsInstall, {1, 2, 30, 31, 33, 12}},
        // The workstation entry chosen on page 30 names the installation to remove.
        {"workstation-uninstall", stWorkstationUninstall, stWorkstationUninstall, {1, 30, 12}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.flow);
        ModalDriver driver;
        ZrInstaller installer(c.type);
        ASSERT_TRUE(installer.init());
        // A workstation installs from a server's share; the files that make one will do here.
        if (c.type == stWorkstationsInstall) {
            const QString share = m_dir.filePath(QStringLiteral("share"));
            QDir().mkpath(share);
            const QList<QPair<QString, QByteArray>> files = {
                {"CorvellaRoradi", "#!/bin/sh\n"},
                {"CorvellaRoradi.version.json", R"({"FileVersion":"7.4.0.0","ProductVersion":"7.4.0.0","StringFileInfo":{}})"},
                {"libZrCore.so", "core"},
                {"libZrControls.so", "controls"},
                {"Workstation.ini", "[Paths]\n"},
            };
            for (const auto &file : files) {
                QFile out(share + QLatin1Char('/') + file.first);
                ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                out.write(file.second);
            }
            installer.settings().setServerShare(share);
        }
        installer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
        EXPECT_EQ(walk(installer, QString::fromLatin1(c.flow), c.chosen), c.pages);
        EXPECT_EQ(installer.currentIndex(), installer.pageList().size() - 1);
        // The check of the setup data ended well where it ran.
        QDeadlineTimer deadline(30000);
        while (installer.settings().setupDataCheckState() == 1 && !deadline.hasExpired())
            QTest::qWait(20);
        EXPECT_NE(installer.settings().setupDataCheckState(), 3);
        QStringList errors;
        for (const ZrTest::SeenBox &box : driver.boxes()) {
            if (box.icon == QMessageBox::Critical)
                errors << box.text;
        }
        EXPECT_EQ(errors, c.error ? QStringList{QString::fromLatin1(c.error)} : QStringList());
        EXPECT_FALSE(driver.timedOut());
        installer.close();
        EXPECT_FALSE(installer.isVisible());
    }
}

TEST_F(ZrInstallerEndToEndTest, CancelledRunShowsTheAbortViewAndCloses)
{
    const QString folder = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/install-cancelled");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    ModalDriver driver({[](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        return box && box->text().startsWith(QLatin1String("Are you sure")) && (box->button(QMessageBox::Yes)->click(), true);
    }});
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    ZrWizardTest::nextButton(installer)->click();
    ASSERT_EQ(installer.currentIndex(), 1);
    // The window's own buttons come after the pages' in the child list; Cancel is the last.
    QPushButton *cancel = installer.findChildren<QPushButton *>().last();
    ASSERT_EQ(cancel->text(), QStringLiteral("&Cancel"));
    cancel->click();
    QTest::qWait(50);
    EXPECT_TRUE(driver.allStepsDone());
    EXPECT_EQ(installer.currentIndex(), installer.pageList().size() - 1);
    QWidget *finish = installer.pageList().last()->page;
    bool abortShown = false;
    for (QLabel *label : finish->findChildren<QLabel *>())
        abortShown |= label->isVisible() && label->text().contains(QLatin1String("The wizard was canceled"));
    EXPECT_TRUE(abortShown);
    installer.grab().save(folder + QStringLiteral("/01-abort-view.png"));

    // From the abort view the next close ends the wizard.
    installer.close();
    EXPECT_FALSE(installer.isVisible());
    for (const ZrTest::SeenBox &box : driver.boxes())
        EXPECT_NE(box.icon, QMessageBox::Critical) << box.text.toStdString();
}

} // namespace
