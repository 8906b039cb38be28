/*
 * Drives a whole ZrInstaller wizard in-process and checks its page flow, history, closing rules,
 * log writing and setup data check. The fixture swaps the page factory for one that builds
 * scripted pages and keeps them by page id, so a test can set a page's answers and then read its
 * call counts. Setup.dat, its checksum file and the platform root all live in one temporary
 * directory. Buttons are clicked through their text, while a ModalDriver answers or records the
 * message boxes raised meanwhile. A test needs init() to succeed before it touches pages, because
 * the flow and the page map are filled there.
 */
#include "ZrInstaller.h"

#include "ZrAgenda.h"
#include "ZrBasePage.h"
#include "ZrLabel.h"
#include "ZrRegistryStore.h"
#include "ZrSetupDataLocation.h"
#include "ZrTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <map>

namespace {

using ZrTest::ModalDriver;

// A page whose answers the test sets and whose calls it counts.
class ScriptedPage : public ZrBasePage
{
public:
    using ZrBasePage::ZrBasePage;

    // The argument is ignored, so a page set inactive stays so for whatever state the wizard asks
    // about.
    bool isPageActive(bool) override { return active; }
    bool saveSettings() override
    {
        // Counted before the answer is returned, so a refused save raises the counter too.
        ++saves;
        return save;
    }
    void setCurrentIndex(int index) override { view = index; }
    void showPage() override
    {
        ++shows;
        // The base call stays in so that counting does not replace the normal showing of the page.
        ZrBasePage::showPage();
    }
    void retranslateUi() override { ZrBasePage::retranslateUi(); }
    // Counts without calling the base class, so an abort has no effect on the page beyond the
    // counter.
    void abortPage() override { ++aborts; }

    // The label is looked up by object name and dereferenced at once, so the base page must have
    // created a QLabel with exactly this name.
    QString title() const { return findChild<QLabel *>(QStringLiteral("m_lTitle"))->text(); }
    QString subTitle() const { return findChild<QLabel *>(QStringLiteral("m_lSubTitle"))->text(); }

    bool active = true;
    bool save = true;
    int saves = 0;
    int shows = 0;
    int aborts = 0;
    int view = 0;
};

// Reduces label markup to its visible words by dropping each tag and each non-breaking space
// entity: "<b>&nbsp;Type</b>" becomes "Type". The space entity is removed, not turned into a
// blank.
QString plainText(QString html)
{
    html.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    html.replace(QStringLiteral("&nbsp;"), QString());
    return html;
}

// Holds the temporary setup folder and the factory hook that a test's installers depend on. The
// hook and the folder override reach beyond the fixture, so TearDown has to reset both.
class ZrInstallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application object has to exist before widgets are created, hence this comes first.
        ZrToolsTest::application();
        // Registers the type under the same plain name that the Q_ARG calls later hand to
        // invokeMethod.
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        setSetupDataFolderForTests(m_dir.filePath(QStringLiteral("program")));
        QDir().mkpath(m_dir.filePath(QStringLiteral("program")));
        // The size matters: the passing checksum test expects the progress maximum to equal these
        // 300000 bytes.
        writeSetupData(QByteArray(300000, 's'));
        // The lambda captures the fixture and records each page as it is built. A second installer
        // in the same test overwrites the entries with equal ids, so m_pages then refers to the
        // newest pages.
        ZrInstaller::setPageFactoryForTests([this](int pageId, bool showHeaderLine, Setup::ZrSettings *settings,
                                                   const QString *texts, ZrInstallLog *log, QWidget *parent) {
            auto *page = new ScriptedPage(showHeaderLine, settings, texts, log, QString(), QString(), parent);
            // The map does not own the page. The pointer is handed to the parent widget's tree and
            // must not be used once that tree is destroyed.
            m_pages[pageId] = page;
            return page;
        });
    }
    void TearDown() override
    {
        // Clears the factory while the fixture still exists, since the lambda holds its this
        // pointer.
        ZrInstaller::setPageFactoryForTests({});
        setSetupDataFolderForTests(QString());
    }

    QString programFile(const QString &name) const { return m_dir.filePath(QStringLiteral("program/") + name); }
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile file(programFile(name));
        // A failed assertion here returns from this helper only; the calling test goes on with the
        // failure recorded.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Setup.dat with the bytes and Setup.md5 with md5sum's digits.
    void writeSetupData(const QByteArray &bytes) const
    {
        // The file is closed when writeFile returns, so md5sum reads the complete bytes.
        writeFile(QStringLiteral("Setup.dat"), bytes);
        QProcess md5sum;
        md5sum.start(QStringLiteral("md5sum"), {programFile(QStringLiteral("Setup.dat"))});
        md5sum.waitForFinished(10000);
        // The output is the digest, then blanks and the file name. Taking 32 characters leaves the
        // bare hex digits, without a line end.
        writeFile(QStringLiteral("Setup.md5"), md5sum.readAllStandardOutput().left(32));
    }
    // Waits while the state is 1 and returns whatever it is then, or still 1 after 30 seconds. The
    // tests expect 2 for a matching checksum, 3 for a failed check and 0 where no check was
    // started.
    static int waitForCheck(ZrInstaller &installer)
    {
        QDeadlineTimer deadline(30000);
        // qWait runs the event loop, which the check needs to deliver its result to this thread; a
        // plain sleep would block it.
        while (installer.settings().setupDataCheckState() == 1 && !deadline.hasExpired())
            QTest::qWait(20);
        return installer.settings().setupDataCheckState();
    }
    // Lists the page ids in flow order. A position in this list is what currentIndex() counts,
    // which is not the page id itself.
    static QList<int> ids(const ZrInstaller &installer)
    {
        QList<int> result;
        for (const ZrInstaller::PageEntry *entry : installer.pageList())
            result << installer.pageId(entry);
        return result;
    }
    // Lists the visited page ids, oldest first, with the current page normally at the end.
    static QList<int> historyIds(const ZrInstaller &installer)
    {
        QList<int> result;
        for (const ZrInstaller::PageEntry *entry : installer.history())
            result << installer.pageId(entry);
        return result;
    }
    // Finds the first button whose text starts with the prefix, including the mnemonic ampersand.
    // The result is null if none matches, and next() and back() dereference it, so they need a
    // wizard that has those buttons.
    static QPushButton *button(ZrInstaller &installer, const QString &prefix)
    {
        for (QPushButton *b : installer.findChildren<QPushButton *>()) {
            if (b->text().startsWith(prefix))
                return b;
        }
        return nullptr;
    }
    static void next(ZrInstaller &installer) { button(installer, QStringLiteral("&Next"))->click(); }
    static void back(ZrInstaller &installer) { button(installer, QStringLiteral("< "))->click(); }

    // Must stay declared before m_root, whose initialiser builds a path inside this directory.
    // Members are destroyed in reverse order, so the environment override also ends before the
    // directory is removed.
    QTemporaryDir m_dir;
    std::map<int, ScriptedPage *> m_pages;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
};

// The expected id, agenda text and headings of one page; an empty title or subtitle means that the
// label must be empty.
struct Step
{
    int id;
    const char *step;
    const char *title;
    const char *subTitle;
};

TEST_F(ZrInstallerTest, PageFlowsStepsAndHeadingsPerSetupType)
{
    const Step welcome{1, "Welcome", "", ""};
    const Step license{2, "License", "License agreement", "Please read the license terms before installing Corvella Roradi."};
    const Step finish{12, "Finish", "", ""};
    struct Case
    {
        ZrSetupType type;
        const char *windowTitle;
        QList<Step> steps;
    };
    // The order of steps is part of the expectation. In the update flow page 44 comes before page
    // 43, and pages 23 and 30 carry a different subtitle depending on the setup type.
    const Case cases[] = {
        {stInstall,
         "Corvella Roradi Setup",
         {welcome, license, {4, "Setup type", "Setup type", "Choose the setup type that is the best for your need."}, finish}},
        {stUninstall,
         "Corvella Roradi Uninstaller",
         {welcome,
          {22, "Type", "Type", "Choose the remove type that best suits your needs"},
          {23, "Uninstall", "Uninstall", "Please wait while Corvella Roradi is being removed."},
          finish}},
        {stUpdate,
         "Corvella Roradi Updater",
         {welcome,
          license,
          {40, "Choise", "Choise", "Choose the Corvella Roradi installation you want to update."},
          {41, "Database backup", "Database backup",
           "Please start the backup and after finished the update installation of Corvella Roradi."},
          {42, "Update installation", "Update installation", "Please wait while Corvella Roradi is being updated."},
          {44, "Database update", "Database update", "Please wait while the database will be updated."},
          {43, "Database restore", "Database restore", "An error was detected, please start the restoring of your databases."},
          finish}},
        {stWorkstationsInstall,
         "Corvella Roradi Setup",
         {welcome,
          license,
          {30, "Installation type", "Installation type", "Please select the installation type."},
          {31, "Server share", "Server share", "Please enter the Corvella Roradi share."},
          {33, "Installation", "Installation", "Please wait while Corvella Roradi workstation setup is being installed."},
          finish}},
        {stWorkstationUninstall,
         "Corvella Roradi Uninstaller",
         {welcome,
          {30, "Installation type", "Installation type", "Please select the installation you want to remove."},
          {23, "Uninstall", "Uninstall", "Please wait while Corvella Roradi workstation is being removed."},
          finish}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.type));
        // Drops pointers to the previous case's destroyed pages. A page that this flow fails to
        // create then makes at() throw instead of yielding a stale pointer.
        m_pages.clear();
        // A driver without steps still records the boxes that appear. Declared before the
        // installer, it also outlives it.
        ModalDriver driver;
        ZrInstaller installer(c.type);
        ASSERT_TRUE(installer.init());
        EXPECT_EQ(installer.windowTitle(), QString::fromLatin1(c.windowTitle));
        QList<int> expectedIds;
        for (const Step &step : c.steps)
            expectedIds << step.id;
        EXPECT_EQ(ids(installer), expectedIds);
        for (int i = 0; i < c.steps.size(); ++i) {
            const Step &step = c.steps.at(i);
            const ZrInstaller::PageEntry *entry = installer.pageList().at(i);
            EXPECT_EQ(plainText(entry->stepLabel->text()), QString::fromLatin1(step.step)) << step.id;
            // Only the first step is marked current, in bold.
            EXPECT_EQ(entry->stepLabel->text().contains(QLatin1String("dir_marker.svg")), i == 0) << step.id;
            EXPECT_EQ(entry->stepLabel->text().endsWith(QLatin1String("</b>")), i == 0) << step.id;
            // No button has been clicked yet, so this also requires that init() built the later
            // pages and filled in their headings up front.
            EXPECT_EQ(m_pages.at(step.id)->title(), QString::fromLatin1(step.title)) << step.id;
            EXPECT_EQ(m_pages.at(step.id)->subTitle(), QString::fromLatin1(step.subTitle)) << step.id;
        }
        EXPECT_TRUE(driver.boxes().isEmpty());
    }
}

TEST_F(ZrInstallerTest, InstallTypeSwitchReplacesThePagesAfterItAndKeepsThem)
{
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    // Two moves lead from page 1 over page 2 to page 4 at index 2, the page after which the flow
    // is replaced.
    next(installer);
    next(installer);
    ASSERT_EQ(installer.currentIndex(), 2);

    // The method is called by name through the meta-object, so a renamed or changed signature
    // shows up as a false result here and not as a build error. On the same thread the call is
    // direct and has taken effect when it returns.
    ASSERT_TRUE(QMetaObject::invokeMethod(&installer, "resetSetupType", Q_ARG(ZrSetupType, stInstall)));
    // After init() the flow was 1, 2, 4, 12; the reset inserts pages 7 to 11 before the finish
    // page although the type is unchanged.
    EXPECT_EQ(ids(installer), (QList<int>{1, 2, 4, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(installer.settings().setupType(), stInstall);
    EXPECT_EQ(m_pages.at(7)->title(), QStringLiteral("Choose install location"));
    EXPECT_EQ(m_pages.at(7)->subTitle(), QStringLiteral("Choose in which directory to install  Corvella Roradi."));
    // The 7 here is a list index, not a page id: counting from zero, index 7 holds page 11.
    EXPECT_EQ(plainText(installer.pageList().at(7)->stepLabel->text()), QStringLiteral("Prepare Database"));
    ScriptedPage *location = m_pages.at(7);
    QList<ZrLabel *> fullSteps;
    // Indices 3 to 7 are pages 7 to 11, the ones that the upgrade flow leaves out. Their labels
    // are kept to check where they go.
    for (int i = 3; i < 8; ++i)
        fullSteps << installer.pageList().at(i)->stepLabel;

    ASSERT_TRUE(QMetaObject::invokeMethod(&installer, "resetSetupType", Q_ARG(ZrSetupType, stUpgrade)));
    EXPECT_EQ(ids(installer), (QList<int>{1, 2, 4, 40, 41, 50, 44, 12}));
    EXPECT_EQ(installer.settings().setupType(), stUpgrade);
    EXPECT_EQ(m_pages.at(40)->subTitle(), QStringLiteral("Choose the Corvella Roradi installation you want to upgrade."));
    EXPECT_EQ(m_pages.at(50)->title(), QStringLiteral("Upgrade installation"));
    // The agenda lists exactly the new flow's steps; the old ones live on outside it.
    auto *agenda = installer.findChild<ZrAgenda *>();
    for (const ZrInstaller::PageEntry *entry : installer.pageList())
        EXPECT_EQ(entry->stepLabel->parentWidget(), agenda) << installer.pageId(entry);
    for (ZrLabel *label : fullSteps)
        EXPECT_NE(label->parentWidget(), agenda);

    ASSERT_TRUE(QMetaObject::invokeMethod(&installer, "resetSetupType", Q_ARG(ZrSetupType, stInstall)));
    EXPECT_EQ(ids(installer), (QList<int>{1, 2, 4, 7, 8, 9, 10, 11, 12}));
    // The factory overwrites this entry whenever it builds page 7, so an equal pointer means that
    // no second one was made.
    EXPECT_EQ(m_pages.at(7), location); // the same page, state kept
    EXPECT_EQ(installer.currentIndex(), 2);
    next(installer);
    EXPECT_EQ(installer.pageId(installer.pageList().at(installer.currentIndex())), 7);
    EXPECT_EQ(historyIds(installer), (QList<int>{1, 2, 4, 7}));
}

TEST_F(ZrInstallerTest, NextSkipsInactivePagesBackFollowsHistory)
{
    ZrInstaller installer(stUpdate);
    ASSERT_TRUE(installer.init());
    QPushButton *backButton = button(installer, QStringLiteral("< "));
    // isHidden() is used because the installer is not shown in this test; isVisible() would be
    // false for a child of a hidden window in any case.
    EXPECT_TRUE(backButton->isHidden());

    m_pages.at(2)->save = true;
    // The update flow is 1, 2, 40, 41, 42, 44, 43, 12. With 40 and 41 inactive, the move from
    // index 1 lands on index 4, page 42.
    m_pages.at(40)->active = false;
    m_pages.at(41)->active = false;
    next(installer); // 1 -> 2
    next(installer); // 2 -> 42, skipping 40 and 41
    EXPECT_EQ(historyIds(installer), (QList<int>{1, 2, 42}));
    EXPECT_EQ(installer.currentIndex(), 4);
    EXPECT_FALSE(installer.pageList().at(2)->stepLabel->isEnabled());
    EXPECT_FALSE(installer.pageList().at(3)->stepLabel->isEnabled());
    EXPECT_TRUE(installer.pageList().at(4)->stepLabel->isEnabled());
    EXPECT_TRUE(installer.pageList().at(4)->stepLabel->text().contains(QLatin1String("dir_marker.svg")));
    EXPECT_FALSE(backButton->isHidden());

    // saveSettings false: nothing moves, history included.
    m_pages.at(42)->save = false;
    // Taken before the refused move, so the comparison below does not depend on how often the page
    // was shown earlier.
    const int shows = m_pages.at(44)->shows;
    next(installer);
    EXPECT_EQ(installer.currentIndex(), 4);
    EXPECT_EQ(historyIds(installer), (QList<int>{1, 2, 42}));
    EXPECT_EQ(m_pages.at(44)->shows, shows);
    // The page was asked to save exactly once, although it refused.
    EXPECT_EQ(m_pages.at(42)->saves, 1);

    back(installer); // to 2, past the skipped pages
    // Back takes the previous history entry: 1, 2, 42 becomes 1, 2, so the wizard lands on index 1
    // and not on index 3.
    EXPECT_EQ(installer.currentIndex(), 1);
    EXPECT_EQ(historyIds(installer), (QList<int>{1, 2}));
    const int saves = m_pages.at(2)->saves;
    back(installer);
    EXPECT_EQ(installer.currentIndex(), 0);
    EXPECT_TRUE(backButton->isHidden());
    EXPECT_EQ(m_pages.at(2)->saves, saves); // Back never saves
    EXPECT_TRUE(installer.pageList().at(0)->stepLabel->text().contains(QLatin1String("dir_marker.svg")));
    EXPECT_FALSE(installer.pageList().at(4)->stepLabel->text().contains(QLatin1String("dir_marker.svg")));
}

TEST_F(ZrInstallerTest, CancelAsksAndAbortShowsTheFinishPagesAbortView)
{
    ZrInstaller installer(stUninstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    next(installer);

    {
        // A driver step returns false for a modal it does not handle and true once it has done its
        // work. The enclosing block ends this driver before the next one starts.
        ModalDriver driver({[](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            if (!box)
                return false;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Corvella Roradi Setup"));
            EXPECT_EQ(box->text(), QStringLiteral("Are you sure you want to abort the Corvella Roradi Setup?"));
            box->button(QMessageBox::No)->click();
            return true;
        }});
        button(installer, QStringLiteral("&Cancel"))->click();
        EXPECT_TRUE(driver.allStepsDone());
    }
    EXPECT_TRUE(installer.isVisible());
    EXPECT_EQ(installer.currentIndex(), 1);
    EXPECT_EQ(m_pages.at(22)->aborts, 0);

    {
        ModalDriver driver({[](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            // The comma expression clicks Yes and yields true; a modal that is not a message box
            // gives a null pointer and thus false.
            return box && (box->button(QMessageBox::Yes)->click(), true);
        }});
        button(installer, QStringLiteral("&Cancel"))->click();
        EXPECT_TRUE(driver.allStepsDone());
    }
    EXPECT_TRUE(installer.isVisible());
    // The uninstall flow is 1, 22, 23, 12, so index 3 is the finish page. The abort jumps there
    // over page 23.
    EXPECT_EQ(installer.currentIndex(), 3);
    EXPECT_EQ(m_pages.at(12)->view, 1);
    EXPECT_EQ(m_pages.at(1)->aborts, 1);
    EXPECT_EQ(m_pages.at(22)->aborts, 1);
    EXPECT_EQ(m_pages.at(23)->aborts, 0); // never visited
    EXPECT_EQ(historyIds(installer), (QList<int>{1, 22})); // the finish page is not added

    // On the finish page a close ends the wizard without a question.
    ModalDriver driver;
    // close() returns true only if the close event was accepted, so a refused close would fail
    // here.
    EXPECT_TRUE(installer.close());
    EXPECT_FALSE(installer.isVisible());
    EXPECT_TRUE(driver.boxes().isEmpty());
}

TEST_F(ZrInstallerTest, WindowSystemClosesAreRefusedWhileAStepRuns)
{
    ZrInstaller installer(stUninstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    // The window handle used below exists only once the native window has been created, so the
    // test waits until it is on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer));
    int questions = 0;
    // The driver holds two copies of this lambda, one for each expected question. Each copy has
    // its own asked flag, so a copy called repeatedly counts once, while questions is shared by
    // reference.
    auto answerNo = [&questions, asked = false](QWidget *modal) mutable {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return false;
        if (!asked)
            ++questions;
        asked = true;
        box->button(QMessageBox::No)->click();
        return true;
    };
    ModalDriver driver({answerNo, answerNo});

    // While the last value sent is true, a close from the window system is refused without a
    // question. After false it asks, as the second half checks.
    emit installer.settings().setCloseMenuEnabled(true);
    installer.windowHandle()->close(); // spontaneous, as from the title bar
    EXPECT_EQ(questions, 0);
    EXPECT_TRUE(installer.isVisible());
    // QWidget::close() sends a non-spontaneous close event, which is how it differs from the close
    // through the window handle.
    installer.close(); // the program's own close still asks
    EXPECT_EQ(questions, 1);

    emit installer.settings().setCloseMenuEnabled(false);
    installer.windowHandle()->close();
    EXPECT_EQ(questions, 2);
    EXPECT_TRUE(installer.isVisible());
    // Both questions were consumed by the driver's steps, so they do not appear here; an entry
    // would mean a third, unexpected box.
    EXPECT_TRUE(driver.boxes().isEmpty());
}

TEST_F(ZrInstallerTest, AnErrorMessageAbortsTheWizard)
{
    ZrInstaller installer(stWorkstationsInstall);
    ASSERT_TRUE(installer.init());
    next(installer);
    ModalDriver driver;
    installer.settings().addMessage(QStringLiteral("broken"), elError, &installer, false);
    // The flow has six pages, 1, 2, 30, 31, 33 and 12, so index 5 is the finish page.
    EXPECT_EQ(installer.currentIndex(), 5);
    // Has to be read before the second installer below is initialised, because that replaces the
    // map entry for page 12.
    EXPECT_EQ(m_pages.at(12)->view, 1);
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);

    // A quiet error or a warning does not.
    ZrInstaller other(stWorkstationsInstall);
    ASSERT_TRUE(other.init());
    other.settings().addMessage(QStringLiteral("quiet"), elError, &other, true);
    EXPECT_EQ(other.currentIndex(), 0);
}

TEST_F(ZrInstallerTest, FinishStartsHelpAndProductOnlyAfterSuccess)
{
    // Stand-ins record their arguments.
    const QString product = m_dir.filePath(QStringLiteral("product"));
    QDir().mkpath(product);
    for (const char *name : {"CorvellaRoradi", "CorvellaHelpBrowser"}) {
        QFile script(product + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each run appends one line with its own path and arguments to started.txt next to the
        // script, so counting lines counts the started programs.
        script.write("#!/bin/sh\necho \"$0 $*\" >> \"$(dirname \"$0\")/started.txt\"\n");
        // Closing flushes the script and releases the write handle, without which the system could
        // refuse to execute it.
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    const QString started = product + QStringLiteral("/started.txt");
    auto startedText = [&] {
        QFile file(started);
        // A missing file reads as empty text, which simply counts as nothing started yet.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };

    struct Case
    {
        ZrSetupType type;
        bool success;
        bool startProduct;
        bool viaCancel;
        const char *help; // expected context argument, empty for none
        bool productStarted;
    };
    const Case cases[] = {
        {stInstall, true, true, false, "controloverview", true},
        {stInstall, true, false, false, "controloverview", false},
        {stInstall, false, true, false, "", false},
        {stInstall, true, true, true, "", false},
        {stUpdate, true, true, false, "", true},
        {stUninstall, true, true, false, "", false},
    };
    for (const Case &c : cases) {
        // Packs the case into one number for the failure output: the last three digits are
        // success, start product and cancel, so 110 means a successful run with product start,
        // closed without Cancel.
        SCOPED_TRACE(int(c.type) * 1000 + c.success * 100 + c.startProduct * 10 + c.viaCancel);
        // The scripts append, so lines from the previous case would otherwise be counted again.
        QFile::remove(started);
        ZrInstaller installer(c.type);
        ASSERT_TRUE(installer.init());
        installer.show();
        // Clicks as often as there are pages, one more than the moves needed: four pages take
        // three moves. The assertion below requires that the extra click leaves the wizard on the
        // last page.
        for (int i = 0; i < installer.pageList().size(); ++i)
            next(installer);
        ASSERT_EQ(installer.currentIndex(), installer.pageList().size() - 1);
        installer.settings().setProgramPath(product);
        installer.settings().setFinishedSuccessfully(c.success);
        installer.settings().setStartProductOnFinish(c.startProduct);
        if (c.viaCancel)
            button(installer, QStringLiteral("&Cancel"))->click();
        else
            installer.close();
        EXPECT_FALSE(installer.isVisible());

        // One line for each program expected to start: a successful install with product start
        // gives 1 + 1 = 2, a cancelled one 0. The help text is tested by its first character,
        // which is zero when empty.
        const int expectedLines = (*c.help ? 1 : 0) + (c.productStarted ? 1 : 0);
        QDeadlineTimer deadline(expectedLines ? 10000 : 500);
        while (startedText().count(QLatin1Char('\n')) < expectedLines && !deadline.hasExpired())
            QTest::qWait(20);
        // Leaves time for a program that should not have started to write its line; the exact
        // count below then catches it.
        QTest::qWait(100);
        const QString text = startedText();
        EXPECT_EQ(text.count(QLatin1Char('\n')), expectedLines) << text.toStdString();
        // The trailing blank matters: the script writes one after its path even without arguments,
        // and the help browser's path does not end in this name.
        EXPECT_EQ(text.contains(QLatin1String("CorvellaRoradi ")), c.productStarted) << text.toStdString();
        if (*c.help) {
            EXPECT_TRUE(text.contains(QLatin1String("--content=hidden"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QLatin1String("--alignment=right"))) << text.toStdString();
        }
    }
}

TEST_F(ZrInstallerTest, InstallLogGoesToTheUninstallEntryOrTheUserHears)
{
    ZrInstaller installer(stUninstall);
    ASSERT_TRUE(installer.init());
    {
        ModalDriver driver;
        // The text sent with the signal becomes the last part of the registry key opened below.
        emit installer.settings().triggerWriteLog(QStringLiteral("Corvella Roradi-3"));
        EXPECT_TRUE(driver.boxes().isEmpty());
        ZrRegistryStore::Key key = 0;
        // The store functions return 0 for success, so the key must exist after the signal has
        // been handled.
        ASSERT_EQ(ZrRegistryStore::openKey(ZrRegistryStore::LocalMachine,
                                           QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Corvella Roradi-3"),
                                           0, ZrRegistryStore::KeyRead, &key),
                  0u);
        uint32_t type = 0;
        QByteArray data;
        EXPECT_EQ(ZrRegistryStore::queryValue(key, QStringLiteral("DisplayName"), &type, &data), 0u);
        ZrRegistryStore::closeKey(key);
    }

    // The machine store cannot be written: a file stands where its folder belongs.
    const QString machine = m_dir.filePath(QStringLiteral("box/machine"));
    QDir(machine).removeRecursively();
    // A plain file at this path keeps a folder from being created there even for a user whom
    // permission bits would not stop.
    QFile blocker(machine);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    ModalDriver driver;
    emit installer.settings().triggerWriteLog(QStringLiteral("Corvella Roradi-4"));
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);
    EXPECT_EQ(driver.boxes().first().text, QStringLiteral("Could not write installation information."));
}

TEST_F(ZrInstallerTest, DebugKeysShowAndHideTheHashProgress)
{
    ZrInstaller installer(stUninstall);
    ASSERT_TRUE(installer.init());
    installer.show();
    auto *progress = installer.findChild<QProgressBar *>();
    ASSERT_TRUE(progress);
    // Visibility is meaningful here because the installer itself has been shown; the bar starts
    // out hidden.
    EXPECT_FALSE(progress->isVisible());
    const Qt::KeyboardModifiers all = Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier;
    // Both letters are first tried with one modifier missing, Alt for D and Shift for R, and must
    // change nothing; only the full set of three works.
    QTest::keyClick(&installer, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(progress->isVisible());
    QTest::keyClick(&installer, Qt::Key_D, all);
    EXPECT_TRUE(progress->isVisible());
    QTest::keyClick(&installer, Qt::Key_R, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(progress->isVisible());
    QTest::keyClick(&installer, Qt::Key_R, all);
    EXPECT_FALSE(progress->isVisible());
}

TEST_F(ZrInstallerTest, UndefinedSetupTypesFailInit)
{
    for (ZrSetupType type : {stWorkstationUpdate, stUnknownType}) {
        ModalDriver driver;
        ZrInstaller installer(type);
        // init() must both return false and tell the user, in exactly one box.
        EXPECT_FALSE(installer.init());
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes().first().text, QStringLiteral("Undefined setup type!"));
    }
}

TEST_F(ZrInstallerTest, SetupDataCheckPassesWithMd5sumDigits)
{
    ModalDriver driver;
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    EXPECT_EQ(waitForCheck(installer), 2);
    auto *progress = installer.findChild<QProgressBar *>();
    EXPECT_EQ(progress->format(), QStringLiteral("Valid!"));
    EXPECT_EQ(progress->value(), progress->maximum());
    // The maximum is the byte count of the Setup.dat written in SetUp, so the bar counts bytes and
    // not percent.
    EXPECT_EQ(progress->maximum(), 300000);
    EXPECT_TRUE(driver.boxes().isEmpty());
    EXPECT_EQ(installer.currentIndex(), 0);
}

TEST_F(ZrInstallerTest, CorruptChecksumFileAbortsToTheAbortView)
{
    QFile digits(programFile(QStringLiteral("Setup.md5")));
    ASSERT_TRUE(digits.open(QIODevice::ReadOnly));
    const QByteArray good = digits.readAll();
    digits.close();
    // Both variants carry the right digest but must be refused: one has 33 bytes because of the
    // line end, the other has upper case letters. The comparison is therefore exact, without
    // trimming or case folding.
    for (const QByteArray &content : {good + "\n", good.toUpper()}) {
        SCOPED_TRACE(content.toStdString());
        writeFile(QStringLiteral("Setup.md5"), content);
        ModalDriver driver;
        ZrInstaller installer(stUpdate);
        ASSERT_TRUE(installer.init());
        EXPECT_EQ(waitForCheck(installer), 3);
        // Lets events still pending after the state change run before the box and the page are
        // checked.
        QTest::qWait(50);
        ASSERT_EQ(driver.boxes().size(), 1);
        EXPECT_EQ(driver.boxes().first().icon, QMessageBox::Critical);
        EXPECT_EQ(driver.boxes().first().text,
                  QStringLiteral("This version is corrupt. Please contact our Hotline and enquire a new volume."));
        EXPECT_EQ(installer.currentIndex(), installer.pageList().size() - 1);
        EXPECT_EQ(m_pages.at(12)->view, 1);
        auto *progress = installer.findChild<QProgressBar *>();
        EXPECT_EQ(progress->format(), QStringLiteral("Checksum error!"));
        EXPECT_EQ(progress->styleSheet(), QStringLiteral("color:red;"));
    }
}

TEST_F(ZrInstallerTest, MissingSetupFilesFailInitOnlyForTheTypesThatNeedThem)
{
    struct Case
    {
        const char *remove;
        ZrSetupType type;
        bool initResult;
        const char *message;
    };
    const Case cases[] = {
        {"Setup.md5", stInstall, false, "Failed to varify checksum! Missing file '%1'."},
        {"Setup.dat", stUpdate, false, "Failed to read setup data! Missing file '%1'."},
        {"Setup.dat", stUninstall, true, nullptr},
        {"Setup.md5", stWorkstationsInstall, true, nullptr},
        {"Setup.md5", stWorkstationUninstall, true, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.remove);
        // Writes both files anew, since the previous case removed one of them.
        writeSetupData("data");
        const QString removed = programFile(QString::fromLatin1(c.remove));
        QFile::remove(removed);
        ModalDriver driver;
        ZrInstaller installer(c.type);
        EXPECT_EQ(installer.init(), c.initResult);
        // State 0 is expected in every case: either init() stopped at the missing file or the type
        // runs no check.
        EXPECT_EQ(installer.settings().setupDataCheckState(), 0);
        if (c.message) {
            ASSERT_EQ(driver.boxes().size(), 1);
            // The placeholder is filled with the full path of the removed file before the common
            // closing sentence is added.
            EXPECT_EQ(driver.boxes().first().text,
                      QString::fromLatin1(c.message).arg(removed)
                          + QStringLiteral(" Please contact our Hotline and enquire a new volume."));
        } else {
            EXPECT_TRUE(driver.boxes().isEmpty());
        }
    }
}

TEST_F(ZrInstallerTest, ChecksumFileRemovedWhileHashingFailsToOpen)
{
    // Replaces the small pair from SetUp with 33554432 bytes and a matching checksum, so the
    // digest itself is correct and the failure can come only from the missing checksum file.
    writeSetupData(QByteArray(32 * 1024 * 1024, 'L'));
    ModalDriver driver;
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    // The result is compared in the GUI thread, which has not run since the hash started.
    ASSERT_TRUE(QFile::remove(programFile(QStringLiteral("Setup.md5"))));
    // This wait is the first to run the event loop after init(), so the result is handled when the
    // checksum file is already gone.
    EXPECT_EQ(waitForCheck(installer), 3);
    QTest::qWait(50);
    ASSERT_EQ(driver.boxes().size(), 1);
    EXPECT_EQ(driver.boxes().first().text,
              QStringLiteral("Failed to open '%1'. Please contact our Hotline and enquire a new volume.")
                  .arg(programFile(QStringLiteral("Setup.md5"))));
    EXPECT_EQ(m_pages.at(12)->view, 1);
}

} // namespace
