// The two plug-in pages at the end of a server installation, over real plug-in files made by the
// exporter and a main and a test database on the fixture's server.
#include "SetupZrSettings.h"
#include "ZrInstallLog.h"
#include "ZrPlugInInstallPage.h"
#include "ZrPlugInPage.h"
#include "ZrAction.h"
#include "ZrTreeView.h"
#include "../FirstStart/ZrFirstStartTestSupport.h"
#include "../Wizard/ZrPageTestSupport.h"
#include "../Wizard/ZrWizardTestSupport.h"

#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace ZrFirstStartTest;
using ZrTest::ModalDriver;

namespace {

// The catalogue pins of the five exported plug-ins, "Catalogue 1.pli" to "Catalogue 5.pli".
const QStringList s_pins = {QStringLiteral("SAMPLE-KITCHEN"), QStringLiteral("SAMPLE-OFFICE"),
                            QStringLiteral("SAMPLE-GARDEN"), QStringLiteral("SAMPLE-BATH"),
                            QStringLiteral("SAMPLE-HALL")};

// The five plug-in files, each one catalogue with its materials, written once by the exporter
// from the sample rows and three catalogues more.
class ExportedPlugIns
{
public:
    // The function-local static is built on first use and kept until the process ends, so the
    // export runs once however many tests ask for the files.
    static const ExportedPlugIns &instance()
    {
        static const ExportedPlugIns exports;
        return exports;
    }
    // A constructor cannot use the fatal test assertions, so a failure is kept as text and SetUp()
    // checks it for each test.
    const QString &error() const { return m_error; }
    QString file(int number) const { return m_dir.filePath(QStringLiteral("Catalogue %1.pli").arg(number)); }

private:
    ExportedPlugIns()
    {
        const ProductDatabase source(
            {ZrTest::productSchemaScript(), QString::fromUtf8(ZR_PLUGIN_SAMPLES_DIR) + QStringLiteral("/sample-rows.sql")}, QString());
        if (!source.ok()) {
            m_error = source.error();
            return;
        }
        QStringList statements;
        // Adds catalogues 3 to 5 to the sample rows. Number 3 takes the pin at index 2,
        // SAMPLE-GARDEN, and gets one material with the id 13 and the number X-13.
        for (int id = 3; id <= 5; ++id) {
            statements << QStringLiteral("insert into md_cataloglist (id, name, catalogpin, isowncatalog) "
                                         "values (%1, 'Catalogue %1', '%2', 'F')")
                              .arg(id)
                              .arg(s_pins.at(id - 1))
                       << QStringLiteral("insert into md_material (id, number, id_cataloglist, name, price, weight, "
                                         "pieces, validfrom, isactive) values (%1, 'X-%1', %2, 'Material %1', 1.0, "
                                         "1.0, 1, '2026-01-01', 'T')")
                              .arg(10 + id)
                              .arg(id);
        }
        // The rows have to be in place before the export connection opens and reads them.
        source.execute(statements);
        IBPP::Database db = source.connect();
        for (int id = 1; id <= 5; ++id) {
            // A new exporter per file, so the warnings joined below belong to that file alone.
            HeadlessExporter exporter(db);
            if (exporter.execute(QString::fromUtf8(ZR_PLUGIN_SAMPLES_DIR) + QStringLiteral("/catalogue.def"), file(id), id,
                                 QStringLiteral("C%1").arg(id), QString())
                != 0)
                m_error += exporter.warnings.join(QLatin1Char('\n'));
        }
        db->Disconnect();
    }

    // Lives as long as the static object; the exported files vanish with it at the end of the
    // process.
    QTemporaryDir m_dir;
    QString m_error;
};

// What one run of the two pages left behind.
struct Outcome
{
    // The message boxes that came up while the installing page ran, in a list the tests check by
    // count, icon and text.
    QList<ZrTest::SeenBox> boxes;
    // Counts how often the signal to move on was sent; it is not a page number. A good run gives 1
    // here and 0 aborts.
    int nextPage = 0;
    int aborts = 0;
    QString caption;
    QString details;
};

// A new server installation's folders: the program with both configuration files and the
// plug-in folder holding the five files, the database folder with Data and DataTest.
// The application comes before the members (a QPixmap among them).
struct WithApplication
{
    // A base class is constructed before the members of the derived class, which is what puts the
    // application ahead of the fixture's QPixmap.
    WithApplication() { ZrToolsTest::application(); }
};

class PlugInPagesTest : public ::testing::Test, private WithApplication
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Reports an export that failed earlier, before databases are created for nothing.
        ASSERT_TRUE(ExportedPlugIns::instance().error().isEmpty()) << qPrintable(ExportedPlugIns::instance().error());
        // Main and test database have the same file name and differ by folder, Data against
        // DataTest, below the database path given to the settings.
        m_main = std::make_unique<ProductDatabase>(ZrTest::productSchemaScript(), databasePath() + "/Data/Data1.fdb");
        ZR_ASSERT_PRODUCT_DATABASE(*m_main);
        m_test = std::make_unique<ProductDatabase>(ZrTest::productSchemaScript(), databasePath() + "/DataTest/Data1.fdb");
        ZR_ASSERT_PRODUCT_DATABASE(*m_test);
        // Puts both on 1 April 2015, a date the preparation replaces. That lets the tests tell a
        // prepared database from an untouched one.
        for (ProductDatabase *db : {m_main.get(), m_test.get()})
            db->execute({QStringLiteral("update CS_BUSINESSYEAR set value_year = 2015, value_month = 4, value_day = 1 "
                                        "where id = 1")});
        ASSERT_TRUE(QDir().mkpath(plugInFolder()));
        // Works on copies, because some tests delete or overwrite a file and the exported
        // originals are shared.
        for (int id = 1; id <= 5; ++id)
            ASSERT_TRUE(QFile::copy(ExportedPlugIns::instance().file(id), plugInFile(id)));
        for (const QString &name : {QStringLiteral("Workstation.ini"), QStringLiteral("WorkstationTest.ini")}) {
            QFile ini(programPath() + QLatin1Char('/') + name);
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
            ini.write(QStringLiteral("[Directories]\r\nAppData=%1/AppData\r\n").arg(m_dir.path()).toUtf8());
        }

        // The variable holds the password until the fixture is torn down, so the pages can log in
        // without asking.
        m_password = std::make_unique<ZrTest::ScopedEnvironment>("ZR_DEFAULT_DATABASE_PASSWORD",
                                                                 m_main->server().password.toUtf8());
        m_settings.setProgramPath(programPath());
        m_settings.setDatabasePath(databasePath());
        m_settings.setDatabaseHost(m_main->server().host);
        m_settings.setFirebirdPort(m_main->server().port);
        // With no server left to install, both pages take part in the wizard.
        m_settings.setInstallFirebird(false);
    }

    QString programPath() const { return m_dir.filePath(QStringLiteral("Program")); }
    QString databasePath() const { return m_dir.filePath(QStringLiteral("Database")); }
    QString plugInFolder() const { return programPath() + QStringLiteral("/Import/Plug-ins"); }
    QString plugInFile(int id) const { return plugInFolder() + QStringLiteral("/Catalogue %1.pli").arg(id); }

    // Marks exactly the catalogues of the numbers, as a user does through the tree's menu.
    static void mark(ZrPlugInPage &page, const QList<int> &numbers)
    {
        // Looks the tree up by its type, so the page does not have to expose it.
        auto *view = page.findChild<ZrTreeView *>();
        ASSERT_TRUE(view);
        // Starts from no selection and no marks; otherwise marks from an earlier call would be
        // added to the new ones.
        view->setCurrentIndex(QModelIndex());
        view->addContextFunction(ZrTreeView::CheckNone)->trigger();
        // Held in a std::function because a lambda that calls itself needs a name to call;
        // capturing by reference lets it see that name.
        const std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int row = 0; row < view->model()->rowCount(parent); ++row) {
                const QModelIndex index = view->model()->index(row, 0, parent);
                for (int number : numbers) {
                    // Matches the complete caption. The "C3" in it is the text the export was
                    // given for catalogue 3. A number without a match marks nothing, which shows
                    // up later in the list of chosen files.
                    if (index.data().toString() == QStringLiteral("Sample catalogue C%1").arg(number)) {
                        view->setCurrentIndex(index);
                        // Acts on the current index, so that has to be set just before. Marking
                        // includes the materials below the catalogue.
                        view->addContextFunction(ZrTreeView::MarkCurrentAndChildren)->trigger();
                    }
                }
                walk(index);
            }
        };
        walk(QModelIndex());
    }

    // Page 10 with the numbers marked, then page 11 until it moves on or aborts. Between the two
    // the files may change; during the second the page may be watched.
    Outcome run(const QList<int> &numbers, const std::function<void()> &betweenPages = {},
                const std::function<void(ZrPlugInInstallPage &)> &beforeRun = {})
    {
        // Both pages share m_settings: the first stores the chosen files there and the second
        // imports from it.
        ZrPlugInPage choose(false, &m_settings, ZrPageTest::wizardTexts(), &m_log, QString(), QString());
        choose.showPage();
        mark(choose, numbers);
        EXPECT_TRUE(choose.saveSettings());
        choose.resize(620, 440);
        choose.show();
        // Lets the page lay itself out and paint before the picture is taken.
        QApplication::processEvents();
        m_chooseShot = choose.grab();
        // Runs after the choice is saved, so a change to the files affects the import but not the
        // selection.
        if (betweenPages)
            betweenPages();

        // Kept in the fixture instead of locally, so a test can still look at the page after the
        // run.
        m_install = std::make_unique<ZrPlugInInstallPage>(false, &m_settings, ZrPageTest::wizardTexts(), &m_log,
                                                          QString(), QString());
        // The spies have to be connected before showPage(), since the whole import takes place
        // inside that call.
        QSignalSpy next(m_install.get(), &ZrBasePage::triggerNextPage);
        QSignalSpy abort(m_install.get(), &ZrBasePage::abortInstallation);
        if (beforeRun)
            beforeRun(*m_install);
        m_install->resize(620, 440);
        m_install->show();
        Outcome outcome;
        {
            // Deals with the modal boxes that would otherwise hold up the test. It exists only for
            // the length of the run, so its list must be fetched before the block ends.
            ModalDriver driver;
            m_install->showPage();
            outcome.boxes = driver.boxes();
        }
        outcome.nextPage = next.count();
        outcome.aborts = abort.count();
        // The page has several labels; the wanted one is recognised by how its text begins. After
        // a run it shows the last step reached.
        outcome.caption = labelStartingWith(*m_install, {QStringLiteral("Import Plug-in:"), QStringLiteral("Prepare")});
        outcome.details = m_install->findChild<QTextEdit *>()->toPlainText();
        return outcome;
    }

    static QString labelStartingWith(QWidget &page, const QStringList &prefixes)
    {
        for (QLabel *label : page.findChildren<QLabel *>()) {
            for (const QString &prefix : prefixes)
                if (label->text().startsWith(prefix))
                    return label->text();
        }
        // An empty result means that no label has one of the beginnings, so a comparison with a
        // real caption fails.
        return QString();
    }

    static QStringList pins(const ProductDatabase &db)
    {
        // Ordered by id, which lets the comparison show the order of import as well as the set of
        // catalogues.
        return db.rows(QStringLiteral("select catalogpin from md_cataloglist order by id"));
    }
    QStringList expectedPins(const QList<int> &numbers) const
    {
        QStringList result;
        for (int number : numbers)
            result << s_pins.at(number - 1);
        // File numbers start at 1 and the list at 0: {1, 3, 5} gives SAMPLE-KITCHEN, SAMPLE-GARDEN
        // and SAMPLE-HALL.
        return result;
    }
    static QString businessYear(const ProductDatabase &db)
    {
        // The columns arrive joined by a bar, as in "2015|4|1". Without a row, value(0) gives an
        // empty text instead of failing.
        return db.rows(QStringLiteral("select value_year, value_month, value_day from CS_BUSINESSYEAR where id = 1")).value(0);
    }
    // Preparation moves the business year to 1 January of the current year, so the expected text
    // is worked out at run time.
    static QString prepared() { return QStringLiteral("%1|1|1").arg(QDate::currentDate().year()); }
    static QString unprepared() { return QStringLiteral("2015|4|1"); }

    static void save(const QPixmap &shot, const QString &name)
    {
        const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/PlugIn");
        QDir().mkpath(folder);
        EXPECT_TRUE(shot.save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
    }

    // Members are destroyed from the bottom up: the page goes before the settings and the log it
    // points to, and the databases go before the directory that holds their files.
    QTemporaryDir m_dir;
    std::unique_ptr<ProductDatabase> m_main;
    std::unique_ptr<ProductDatabase> m_test;
    std::unique_ptr<ZrTest::ScopedEnvironment> m_password;
    Setup::ZrSettings m_settings{stInstall};
    ZrInstallLog m_log{QString()};
    std::unique_ptr<ZrPlugInInstallPage> m_install;
    QPixmap m_chooseShot;
};

} // namespace

// Marked files go into the main database in order; both databases are prepared either way and
// the wizard moves on by itself.
TEST_F(PlugInPagesTest, WithoutMarksNothingIsImportedAndBothDatabasesArePrepared)
{
    const Outcome outcome = run({});
    // Saving without marks must give an empty list, not the whole plug-in folder.
    EXPECT_TRUE(m_settings.plugInFiles().isEmpty());
    EXPECT_TRUE(outcome.boxes.isEmpty()) << qPrintable(outcome.boxes.value(0).text);
    EXPECT_EQ(outcome.nextPage, 1);
    EXPECT_EQ(outcome.aborts, 0);
    // The caption of the last step shows that the run went on to the preparation although there
    // was nothing to import.
    EXPECT_EQ(outcome.caption, QStringLiteral("Prepare database"));
    EXPECT_TRUE(pins(*m_main).isEmpty());
    EXPECT_EQ(businessYear(*m_main), prepared());
    EXPECT_EQ(businessYear(*m_test), prepared());
    EXPECT_FALSE(m_settings.hasErrors());
}

TEST_F(PlugInPagesTest, ThreeMarkedFilesGoIntoTheMainDatabaseBeforeThePreparation)
{
    const Outcome outcome = run({1, 3, 5});
    // The files are listed in the order of their numbers, with the full path in the program's
    // plug-in folder.
    EXPECT_EQ(m_settings.plugInFiles(), (QStringList{plugInFile(1), plugInFile(3), plugInFile(5)}));
    EXPECT_TRUE(outcome.boxes.isEmpty()) << qPrintable(outcome.boxes.value(0).text);
    EXPECT_EQ(outcome.nextPage, 1);
    EXPECT_EQ(outcome.aborts, 0);
    EXPECT_EQ(outcome.caption, QStringLiteral("Prepare database"));
    EXPECT_EQ(pins(*m_main), expectedPins({1, 3, 5}));
    // The test database is prepared like the main one but receives no catalogue.
    EXPECT_TRUE(pins(*m_test).isEmpty());
    EXPECT_EQ(businessYear(*m_main), prepared());
    EXPECT_EQ(businessYear(*m_test), prepared());
    EXPECT_FALSE(m_settings.hasErrors());

    // The messages of the run are in the details, hidden until asked for; a retranslation
    // keeps their state.
    EXPECT_TRUE(outcome.details.contains(QStringLiteral("Catalogue 5.pli"))) << qPrintable(outcome.details);
    auto *details = m_install->findChild<QTextEdit *>();
    auto *button = m_install->findChild<QPushButton *>();
    EXPECT_FALSE(details->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Show &details"));
    button->click();
    // Called while the details are open: setting the texts anew must neither hide them nor turn
    // the button back to "Show".
    m_install->retranslateUi();
    EXPECT_TRUE(details->isVisible());
    EXPECT_EQ(button->text(), QStringLiteral("Hide &details"));
    QApplication::processEvents();
    save(m_chooseShot, QStringLiteral("ZrPlugInPage"));
    save(m_install->grab(), QStringLiteral("ZrPlugInInstallPage"));
}

// The page keeps the tree and the marks when it is shown again.
TEST_F(PlugInPagesTest, ShowingThePlugInPageAgainKeepsTheMarks)
{
    ZrPlugInPage choose(false, &m_settings, ZrPageTest::wizardTexts(), &m_log, QString(), QString());
    // Collects each request to rename the Next button, to check that the first showing sends
    // exactly one.
    QList<int> captions;
    QObject::connect(&choose, &ZrBasePage::triggerRenameNextButton, [&](NextButtonTyp type) { captions << type; });
    choose.showPage();
    EXPECT_EQ(captions, QList<int>{nbInstall});
    mark(choose, {2, 4});
    // With the file gone, reading the folder again would lose catalogue 2. It is still in the
    // saved list, so the second showing kept the existing tree.
    QFile::remove(plugInFile(2));
    choose.showPage();
    ASSERT_TRUE(choose.saveSettings());
    EXPECT_EQ(m_settings.plugInFiles(), (QStringList{plugInFile(2), plugInFile(4)}));
}

// A damaged file gets the importer's own message and is passed over; the files after it still
// go in and the run ends as usual.
TEST_F(PlugInPagesTest, ADamagedThirdFileIsPassedOver)
{
    const Outcome outcome = run({1, 2, 3, 4, 5}, [this] {
        QFile file(plugInFile(3));
        // Overwrites the file after it was chosen, so it stays in the list and the importer is the
        // one to meet the damage.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The two zero bytes are built separately because appending a literal stops at its first
        // zero byte.
        file.write(QByteArray(2, '\0') + "NOPLUGIN-damaged-on-disk");
    });
    // Fatal, since the checks below access the first box directly.
    ASSERT_EQ(outcome.boxes.size(), 1);
    EXPECT_EQ(outcome.boxes.at(0).icon, QMessageBox::Critical);
    EXPECT_EQ(outcome.boxes.at(0).text, QStringLiteral("Invalid Plug-in file."));
    EXPECT_EQ(outcome.nextPage, 1);
    EXPECT_EQ(outcome.aborts, 0);
    // Catalogues 4 and 5 being present shows that the run continued past the damaged file, not
    // merely that it ended well.
    EXPECT_EQ(pins(*m_main), expectedPins({1, 2, 4, 5}));
    EXPECT_EQ(businessYear(*m_main), prepared());
    EXPECT_EQ(businessYear(*m_test), prepared());
    EXPECT_FALSE(m_settings.hasErrors());
}

// An exception out of the import during the third file: one warning with its text, nothing
// after it runs (neither database is prepared), and the wizard still moves on.
TEST_F(PlugInPagesTest, AnExceptionDuringTheImportEndsThePageWithAWarning)
{
    const Outcome outcome = run({1, 2, 3, 4, 5}, {}, [](ZrPlugInInstallPage &page) {
        auto *bar = page.findChild<QProgressBar *>();
        // The slot is called directly inside the progress bar's change, so the exception travels
        // up through the import that moved the bar. Waiting for a value above 0 and the caption of
        // file 3 places it in the middle of that file.
        QObject::connect(bar, &QProgressBar::valueChanged, &page, [&page](int value) {
            if (value > 0 && labelStartingWith(page, {QStringLiteral("Import Plug-in:")}).endsWith("Catalogue 3.pli"))
                throw std::runtime_error("meter out of order");
        });
    });
    ASSERT_EQ(outcome.boxes.size(), 1);
    EXPECT_EQ(outcome.boxes.at(0).icon, QMessageBox::Warning);
    EXPECT_EQ(outcome.boxes.at(0).text, QStringLiteral("meter out of order"));
    EXPECT_EQ(outcome.nextPage, 1);
    EXPECT_EQ(outcome.aborts, 0);
    // The caption still names the third file because no later step got to replace it.
    EXPECT_EQ(outcome.caption, QStringLiteral("Import Plug-in: Catalogue 3.pli"));
    // Files 1 and 2 were finished and stay, while the interrupted third leaves no catalogue
    // behind.
    EXPECT_EQ(pins(*m_main), expectedPins({1, 2}));
    EXPECT_EQ(businessYear(*m_main), unprepared());
    EXPECT_EQ(businessYear(*m_test), unprepared());
    // The failure shows as a warning to the user but is not recorded as an error in the settings.
    EXPECT_FALSE(m_settings.hasErrors());
}

// No main database to reach: one critical message, the installation is aborted and the test
// database is left as it was.
TEST_F(PlugInPagesTest, AnUnreachableMainDatabaseAbortsTheInstallation)
{
    const Outcome outcome = run({1}, [this] {
        // Moves the folder away once the choice is saved, so the installing page is the first to
        // find no database. A failed assertion here leaves just this lambda, not the test.
        ASSERT_TRUE(QDir(databasePath()).rename(QStringLiteral("Data"), QStringLiteral("Data.gone")));
    });
    ASSERT_EQ(outcome.boxes.size(), 1);
    EXPECT_EQ(outcome.boxes.at(0).icon, QMessageBox::Critical);
    EXPECT_EQ(outcome.boxes.at(0).text, QStringLiteral("Failed to connect to Database."));
    // Aborting and moving on exclude each other: one abort signal and no request for the next
    // page.
    EXPECT_EQ(outcome.aborts, 1);
    EXPECT_EQ(outcome.nextPage, 0);
    EXPECT_NE(outcome.caption, QStringLiteral("Prepare database"));
    EXPECT_EQ(businessYear(*m_test), unprepared());
    EXPECT_TRUE(pins(*m_test).isEmpty());
}

// Both pages take part only when a database server is there to work with.
TEST(ZrPlugInPages, AreSkippedWhileTheServerIsStillToBeInstalled)
{
    ZrToolsTest::application();
    const struct
    {
        bool installFirebird;
        bool firebirdInstalled;
        // A page is active unless the server is to be installed and is not there yet. So {true,
        // false} gives false, while {false, false} gives true because the installer leaves the
        // server to the user.
        bool active;
    } cases[] = {{true, false, false}, {true, true, true}, {false, true, true}, {false, false, true}};
    Setup::ZrSettings settings(stInstall);
    ZrInstallLog log{QString()};
    ZrPlugInPage choose(false, &settings, ZrPageTest::wizardTexts(), &log, QString(), QString());
    ZrPlugInInstallPage install(false, &settings, ZrPageTest::wizardTexts(), &log, QString(), QString());
    for (const auto &c : cases) {
        // The pages were given a pointer to these settings, so they see the new flags without
        // being built again for each case.
        settings.setInstallFirebird(c.installFirebird);
        settings.setFirebirdInstalled(c.firebirdInstalled);
        EXPECT_EQ(choose.isPageActive(false), c.active) << c.installFirebird << c.firebirdInstalled;
        EXPECT_EQ(install.isPageActive(false), c.active) << c.installFirebird << c.firebirdInstalled;
    }
}
