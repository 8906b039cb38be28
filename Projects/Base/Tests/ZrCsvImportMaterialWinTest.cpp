/*
 * Drives the material import window as a user would and checks the message boxes it shows and the
 * rows it leaves in a test database. The fixture first stores catalogues and currencies, then
 * connects; a window made after that loads its lists through the event loop, so the tests wait
 * before touching it. A test then picks catalogue, character set, file and options, clicks Import
 * and lets a modal driver answer the boxes while the passes run. The outcome is read back with SQL
 * that folds rows into one string, in id order.
 */
#include "ZrBaseTestSupport.h"

#include "ZrComboBox.h"
#include "ZrCsvImport.h"
#include "ZrCsvImportMaterialWin.h"
#include "ZrLineEdit.h"
#include "ZrProcessWindows.h"
#include "ZrProgressBar.h"
#include "ZrRadioButton.h"
#include "ZrSqlConnections.h"
#include "ZrWinWidget.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <dlfcn.h>

#include <memory>

namespace {

// Filled with arg(lines).arg(datasets). Two new articles with one price each give 2 lines and 4
// datasets; a pass that merely updates rows reports 0 datasets.
const char *const kSuccess = "The import finished successfully. %1 lines have been read and %2 datasets have been "
                             "inserted.";

// Compares the full text including the mnemonic ampersand, so "&Import!" matches and "Import!"
// does not. Null when no button has the text.
QToolButton *toolButton(QWidget &window, const QString &text)
{
    for (QToolButton *button : window.findChildren<QToolButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// Same search for radio buttons, null when the text is not found.
ZrRadioButton *radio(QWidget &window, const QString &text)
{
    for (ZrRadioButton *button : window.findChildren<ZrRadioButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

class ZrCsvImportMaterialWinTest : public ZrBaseTest::DatabaseTest
{
protected:
    // List 5 gets root node 50 with child 51, and imported articles are expected under the root;
    // list 6 has no node. The data has to be stored before connectData, and a failed step ends the
    // setup.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // A fatal assertion leaves just the function it stands in, so the base class's failure has
        // to be asked for here.
        if (HasFatalFailure())
            return;
        // CHF is the active currency: every imported price gets it, whatever sign the text has.
        other(QStringLiteral("insert into md_cataloglist (id, name) values (5, 'Supplier list');\n"
                             "insert into md_cataloglist (id, name) values (6, 'Another list');\n"
                             "insert into md_catalog (id, id_cataloglist, id_previous) values (51, 5, 50);\n"
                             "insert into md_catalog (id, id_cataloglist, id_previous) values (50, 5, null);\n"
                             "insert into sys_currency (id, currency, isactive) values (1, 'EUR', 'F');\n"
                             "insert into sys_currency (id, currency, isactive) values (2, 'USD', 'F');\n"
                             "insert into sys_currency (id, currency, isactive) values (3, 'CHF', 'T');"));
        if (!HasFatalFailure())
            connectData();
    }

    // A window whose catalogues have arrived.
    std::unique_ptr<ZrCsvImportMaterialWin> makeWindow()
    {
        auto window = std::make_unique<ZrCsvImportMaterialWin>(*GetDatabaseData());
        window->resize(520, 480);
        window->show();
        // An expectation and not an assertion, because ASSERT macros need a function returning
        // void. The count of 2 matches the lists stored in SetUp.
        EXPECT_TRUE(ZrBaseTest::waitFor([&] { return catalogs(*window)->count() == 2; }));
        return window;
    }

    // These lookups go by object name and give null if the window has no such child.
    static ZrComboBox *catalogs(QWidget &window) { return window.findChild<ZrComboBox *>(QStringLiteral("catalogs")); }
    static ZrComboBox *charsets(QWidget &window) { return window.findChild<ZrComboBox *>(QStringLiteral("charsets")); }
    static ZrLineEdit *fileField(QWidget &window) { return window.findChild<ZrLineEdit *>(QStringLiteral("fileName")); }

    QString writeFile(const QByteArray &bytes)
    {
        // The counter gives each call its own file, so a path handed out earlier keeps its
        // content: material1.csv, material2.csv and so on.
        const QString path = m_dir.filePath(QStringLiteral("material%1.csv").arg(++m_files));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Clicks Import and answers the boxes until the pass (or both) ended; the boxes' texts.
    QStringList runImport(ZrCsvImportMaterialWin &window, const char *name)
    {
        // Must exist before the click, so that it is there to answer the first box that opens.
        ZrTest::ModalDriver driver(name);
        QToolButton *button = toolButton(window, QStringLiteral("&Import!"));
        EXPECT_NE(button, nullptr);
        if (!button)
            return {};
        button->click();
        // A notice alone does not mean the end: its box may still be open or the window still
        // busy. The button being enabled again and no modal widget being left complete the
        // condition.
        EXPECT_TRUE(ZrBaseTest::waitFor([&] {
            return !driver.notices.isEmpty() && button->isEnabled() && !QApplication::activeModalWidget();
        }, 60000));
        QStringList texts;
        // Caption and text are joined with a bar, so one comparison covers both, as in
        // "Error|Could not open file ".
        for (const auto &notice : driver.notices)
            texts.append(notice.caption + QLatin1Char('|') + notice.description);
        return texts;
    }

    // The result is one value, which is why the queries gather several rows with list().
    QString rows(const QString &sql) { return m_databases.value(sql); }

    QString prices()
    {
        // Each price reads number:price type:price:unit:price unit:currency:age in days, such as
        // A1:101:12.50:-:1:3:0, where 101 is the purchase price and 102 the sales price. The
        // coalesce is needed because a null unit would make the whole concatenation null and
        // list() would skip the row. The ordered subselect puts rows in the order of their ids.
        return rows(QStringLiteral(
            "select cast(list(m.number || ':' || p.id_pricetype || ':' || cast(p.price as numeric(10,2)) || ':' || "
            "coalesce(p.unit, '-') || ':' || p.priceunit || ':' || p.id_currency || ':' || (current_date - p.validfrom), "
            "' ') as varchar(8000)) from (select * from md_matprice order by id) p join md_material m on m.id = "
            "p.id_material;"));
    }

    // Every table an import writes, as isql-fb shows it.
    QString dump()
    {
        QString all;
        for (const char *table : {"md_material", "md_matprice", "md_catapriceinfos", "add_main", "add_supplier",
                                  "md_categories", "sys_ppunits", "md_catalog"}) {
            bool ok = false;
            // The fixed order makes two dumps comparable as text. The flag matters too: a query
            // failing in the same way both times would otherwise look like unchanged data.
            all += m_databases.isql(QStringLiteral("select * from %1 order by id;").arg(QLatin1String(table)), &ok);
            EXPECT_TRUE(ok) << table;
        }
        return all;
    }

    // Deleted with its files when the fixture goes. Each test has its own fixture, so the
    // numbering starts over as well.
    QTemporaryDir m_dir;
    int m_files = 0;
};

} // namespace

// Three history rows compete. Row 3 is the newest but has type X; of the two material rows, the
// later one has a lower-case m and must win, which gives its path, UTF-8 and catalogue 6.
TEST_F(ZrCsvImportMaterialWinTest, ShowsTheCataloguesAndTakesOnlyTheLatestMaterialImport)
{
    other(QStringLiteral(
        "insert into sys_csvimport_history values (1, 3, 'M', '/old/list.csv', 'ISO-8859-1', 5, 'P', '2026-01-01 10:00');\n"
        "insert into sys_csvimport_history values (2, 3, 'm', '/data/new.csv', 'UTF-8', 6, 'P', '2026-06-01 10:00');\n"
        "insert into sys_csvimport_history values (3, 3, 'X', '/other.csv', 'ISO-8859-1', 5, 'P', '2026-09-01 10:00');"));
    auto window = makeWindow();
    // The history is waited for separately, since makeWindow returns as soon as the catalogues are
    // there.
    ASSERT_TRUE(ZrBaseTest::waitFor([&] { return !fileField(*window)->text().isEmpty(); }));
    // Let a later history row arrive; it must change nothing.
    ZrBaseTest::waitFor([] { return false; }, 300);
    EXPECT_QEQ(window->windowTitle(), "CSV-Import Material");
    EXPECT_QEQ(fileField(*window)->text(), "/data/new.csv");
    EXPECT_QEQ(charsets(*window)->currentText(), "UTF-8");
    EXPECT_QEQ(catalogs(*window)->currentText(), "Another list");
    EXPECT_QEQ(catalogs(*window)->itemText(1), "Supplier list");
    // The item data holds the list's id, on which findData(5) in the other tests relies. The rows
    // are in order of name, although Supplier list was inserted first.
    EXPECT_EQ(catalogs(*window)->itemData(1).toInt(), 5);
    ASSERT_EQ(charsets(*window)->count(), 2);
    EXPECT_QEQ(charsets(*window)->itemText(0), "UTF-8");
    EXPECT_QEQ(charsets(*window)->itemText(1), "ISO-8859-1");
    // Both can be checked at once because price kind and price mode are independent choices. Tests
    // that touch neither button run with these two defaults.
    EXPECT_TRUE(radio(*window, QStringLiteral("Import purchase-prices only"))->isChecked());
    EXPECT_TRUE(radio(*window, QStringLiteral("Append prices (keep price-history)"))->isChecked());
    EXPECT_GE(window->minimumWidth(), 500);
    EXPECT_FALSE(window->findChild<ZrProgressBar *>()->isEnabled());
    bool described = false;
    // One of the labels has to carry the template link; its target is the word that openLink
    // takes.
    for (QLabel *label : window->findChildren<QLabel *>())
        described = described || label->text().contains(QLatin1String("href=\"template\""));
    EXPECT_TRUE(described);
    ASSERT_NE(toolButton(*window, QStringLiteral("&Close")), nullptr);
    EXPECT_FALSE(toolButton(*window, QStringLiteral("&Import!"))->icon().isNull());
    EXPECT_FALSE(window->findChild<QToolButton *>(QStringLiteral("selectCsvFile"))->icon().isNull());
    ZrBaseTest::screenshot(*window, "Csv/ZrCsvImportMaterialWin");
}

TEST_F(ZrCsvImportMaterialWinTest, PurchasePricesGoIntoTheChosenCatalogueWithItsRootNodeAndTheActiveCurrency)
{
    auto window = makeWindow();
    // With no history stored, this is the preselected character set, and it decodes the byte E4 in
    // the file below as ä.
    EXPECT_QEQ(charsets(*window)->currentText(), "ISO-8859-1");
    // Chosen by id and not by row, as the order of the entries depends on their names.
    catalogs(*window)->setCurrentIndex(catalogs(*window)->findData(5));
    // Header names in any letter case; no price unit column: every price unit is 1.
    window->setFileName(writeFile("NUMMER;kurztext 1;preis ek;Preis VK;EINHEIT\r\n"
                                  "A1;Kabel \xe4;\"12,50\";20,00;m\r\n"
                                  "B2;Stecker;3,10 $;5,00;St\r\n"));
    {
        ZrTest::ModalDriver driver("ZrCsvImportMaterialWin-purchase");
        QToolButton *button = toolButton(*window, QStringLiteral("&Import!"));
        button->click();
        // The pass runs with the bar in its busy mode.
        EXPECT_EQ(window->findChild<ZrProgressBar *>()->maximum(), 0);
        ASSERT_TRUE(ZrBaseTest::waitFor(
            [&] { return !driver.notices.isEmpty() && button->isEnabled() && !QApplication::activeModalWidget(); },
            60000));
        ASSERT_EQ(driver.notices.size(), 1);
        EXPECT_QEQ(driver.notices[0].caption, QCoreApplication::applicationName());
        EXPECT_QEQ(driver.notices[0].description, QString::fromLatin1(kSuccess).arg(2).arg(4));
    }

    EXPECT_QEQ(rows(QStringLiteral("select cast(list(number || ':' || shorttext1 || ':' || id_cataloglist || ':' || "
                                  "id_catalog || ':' || vkunit || ':' || coalesce(id_manufact, '-'), ' ') as "
                                  "varchar(8000)) from (select * from md_material order by id);")),
               QString::fromUtf8("A1:Kabel ä:5:50:m:- B2:Stecker:5:50:St:-"));
    // The quoted 12,50 and the 3,10 with a dollar sign both become plain numbers in currency 3,
    // CHF. Preis VK is in the file, yet a purchase import leaves no 102 row; EINHEIT fills the
    // article's sales unit and leaves the price's own unit null.
    EXPECT_QEQ(prices(), "A1:101:12.50:-:1:3:0 B2:101:3.10:-:1:3:0");

    // Without an active currency the one with the code EUR, without that none.
    other(QStringLiteral("update sys_currency set isactive = 'F';"));
    // C3 is expected with currency 1: EUR is found by its code although it is inactive. The dollar
    // sign again has no influence.
    window->setFileName(writeFile("Nummer;Preis EK\nC3;1 $\n"));
    ASSERT_EQ(runImport(*window, "ZrCsvImportMaterialWin-eur").size(), 1);
    other(QStringLiteral("delete from sys_currency;"));
    window->setFileName(writeFile("Nummer;Preis EK\nD4;1 $\n"));
    ASSERT_EQ(runImport(*window, "ZrCsvImportMaterialWin-nocurrency").size(), 1);
    // D4 shows currency 0, not null; a null would have dropped the row from the list.
    EXPECT_QEQ(prices(), "A1:101:12.50:-:1:3:0 B2:101:3.10:-:1:3:0 C3:101:1.00:-:1:1:0 D4:101:1.00:-:1:0:0");
    // Both price types are noted for the catalogue, once.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(id_cataloglist || ':' || id_pricetype || ':' || usedcount, ' ') "
                                  "as varchar(100)) from (select * from md_catapriceinfos order by id_pricetype);")),
               "5:101:0 5:102:0");
    // After the last pass the bar is back at rest, from the busy range to 0 of 100, and the inputs
    // can be used again.
    ZrProgressBar *bar = window->findChild<ZrProgressBar *>();
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(bar->maximum(), 100);
    EXPECT_TRUE(window->findChild<QGroupBox *>()->isEnabled());

    // The current value comes first, then the maximum.
    window->setProgress(3, 40);
    EXPECT_EQ(bar->maximum(), 40);
    EXPECT_EQ(bar->value(), 3);
}

TEST_F(ZrCsvImportMaterialWinTest, BothPricesRunTwoPassesAndAPurchaseImportFollowsAlone)
{
    auto window = makeWindow();
    catalogs(*window)->setCurrentIndex(catalogs(*window)->findData(5));
    charsets(*window)->setCurrentText(QStringLiteral("UTF-8"));
    // Units are given per price kind, but a price unit for sales alone, so purchase prices fall
    // back to 1. The row of bare separators counts as a line read and inserts nothing.
    window->setFileName(writeFile("Nummer;Preis EK;Preis VK;Einheit EK;Einheit VK;Preiseinheit VK\n"
                                  "A1;10;15;kg;Sack;25\n"
                                  "B2;2;3;m;m;100\n"
                                  ";;;;;\n"));
    radio(*window, QStringLiteral("Import both prices"))->setChecked(true);
    const QStringList both = runImport(*window, "ZrCsvImportMaterialWin-both");
    // One message, with the counters of the sales pass: the articles exist by then.
    ASSERT_EQ(both.size(), 1) << both.join(QLatin1Char('\n')).toStdString();
    // Three lines read, two datasets inserted: the two sales prices.
    EXPECT_QEQ(both[0], QCoreApplication::applicationName() + QLatin1Char('|') + QString::fromLatin1(kSuccess).arg(3).arg(2));
    // Both 101 rows come before the 102 rows, which shows the purchase pass finishing before the
    // sales pass begins.
    EXPECT_QEQ(prices(), "A1:101:10.00:kg:1:3:0 B2:101:2.00:m:1:3:0 A1:102:15.00:Sack:25:3:0 B2:102:3.00:m:100:3:0");

    radio(*window, QStringLiteral("Import purchase-prices only"))->setChecked(true);
    // After a run with two passes, this one must not start a sales pass again.
    window->setFileName(writeFile("Nummer;Preis EK\nA1;11\n"));
    const QStringList purchase = runImport(*window, "ZrCsvImportMaterialWin-after-both");
    ASSERT_EQ(purchase.size(), 1);
    EXPECT_TRUE(purchase[0].endsWith(QString::fromLatin1(kSuccess).arg(1).arg(0)));
    // The price of A1 goes from 10 to 11 in the same row, because it has today's date. Its unit kg
    // stays, as the file has no unit column, and the sales prices are untouched.
    EXPECT_QEQ(prices(), "A1:101:11.00:kg:1:3:0 B2:101:2.00:m:1:3:0 A1:102:15.00:Sack:25:3:0 B2:102:3.00:m:100:3:0");
}

// Follows one article through four imports. Appending adds a row for a new day and updates the row
// of the same day; overwriting adds none.
TEST_F(ZrCsvImportMaterialWinTest, AppendingKeepsOlderPricesOverwritingReplacesThem)
{
    auto window = makeWindow();
    catalogs(*window)->setCurrentIndex(catalogs(*window)->findData(5));
    window->setFileName(writeFile("Nummer;Preis EK\nA1;10\n"));
    ASSERT_EQ(runImport(*window, "ZrCsvImportMaterialWin-append-1").size(), 1);
    // The first price dates from ten days ago.
    other(QStringLiteral("update md_matprice set validfrom = current_date - 10;"));

    window->setFileName(writeFile("Nummer;Preis EK\nA1;12\n"));
    ASSERT_EQ(runImport(*window, "ZrCsvImportMaterialWin-append-2").size(), 1);
    // The shifted row keeps 10.00 at an age of 10 days, and the new price stands beside it with
    // age 0.
    EXPECT_QEQ(prices(), "A1:101:10.00:-:1:3:10 A1:101:12.00:-:1:3:0");
    // The same day again: today's row is updated, the older one stays.
    window->setFileName(writeFile("Nummer;Preis EK\nA1;13\n"));
    ASSERT_EQ(runImport(*window, "ZrCsvImportMaterialWin-append-3").size(), 1);
    EXPECT_QEQ(prices(), "A1:101:10.00:-:1:3:10 A1:101:13.00:-:1:3:0");

    radio(*window, QStringLiteral("Overwrite prices"))->setChecked(true);
    window->setFileName(writeFile("Nummer;Preis EK\nA1;14\n"));
    const QStringList overwrite = runImport(*window, "ZrCsvImportMaterialWin-overwrite");
    ASSERT_EQ(overwrite.size(), 1);
    EXPECT_TRUE(overwrite[0].endsWith(QString::fromLatin1(kSuccess).arg(1).arg(0)));
    // Both existing rows take the new price and today's date. They are not merged into one, and
    // the message counts no insertion.
    EXPECT_QEQ(prices(), "A1:101:14.00:-:1:3:0 A1:101:14.00:-:1:3:0");
}

TEST_F(ZrCsvImportMaterialWinTest, AFailedImportShowsItsErrorAloneAndChangesNoTable)
{
    auto window = makeWindow();
    // A1 already exists, so the valid first line of the two written files would change its short
    // text from old to new if anything of a failed pass were kept.
    other(QStringLiteral("insert into md_material (id, number, id_cataloglist, shorttext1) values (1, 'A1', 5, 'old');"));
    catalogs(*window)->setCurrentIndex(catalogs(*window)->findData(5));
    radio(*window, QStringLiteral("Import both prices"))->setChecked(true);
    // Taken once before the first case; every case has to leave exactly this state, so a change
    // made by one would also show in the next.
    const QString before = dump();
    // Longer than the short text column is expected to take, so the database side of the import
    // fails on the second line.
    const QByteArray tooLong(120, 'x');
    const struct
    {
        const char *name;
        QString file;
        const char *charset;
        QString error;
    } cases[] = {
        {"no file", QString(), "ISO-8859-1", QStringLiteral("Could not open file ")},
        {"value too long", writeFile("Nummer;Kurztext 1;Preis EK\nA1;new;1\nB2;" + tooLong + ";2\n"), "ISO-8859-1",
         QStringLiteral("The import failed:\n\n")},
        {"undecodable", writeFile("Nummer;Kurztext 1\nA1;new\nB2;\xe4\n"), "UTF-8",
         QStringLiteral("The import failed:\n\nLine 3 of the CSV file could not be read: ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        window->setFileName(c.file);
        charsets(*window)->setCurrentText(QLatin1String(c.charset));
        const QStringList texts = runImport(*window, "ZrCsvImportMaterialWin-error");
        // The first pass fails; the second does not start, and no success follows.
        ASSERT_EQ(texts.size(), 1) << texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Error|") + c.error)) << texts[0].toStdString();
        // Without a file name the message ends after the fixed text, so it can be compared whole.
        // In the other cases further detail may follow the prefix.
        if (c.file.isEmpty())
            EXPECT_QEQ(texts[0], QStringLiteral("Error|") + c.error);
        EXPECT_EQ(dump().toStdString(), before.toStdString());
    }
}

// Closing during a pass is refused with a message, the import still completes, and closing works
// afterwards.
TEST_F(ZrCsvImportMaterialWinTest, TheWindowCannotBeClosedWhileAPassRuns)
{
    auto window = makeWindow();
    QByteArray bytes("Nummer;Kurztext 1;Preis EK\n");
    for (int i = 0; i < 20; ++i)
        bytes += "N" + QByteArray::number(i) + ";Text;1\n";
    window->setFileName(writeFile(bytes));
    // Also answers the box that the refused close brings up, which is then the first of the two
    // notices.
    ZrTest::ModalDriver driver("ZrCsvImportMaterialWin-close");
    QToolButton *button = toolButton(*window, QStringLiteral("&Import!"));
    button->click();
    // The pass started by the click has not ended yet: its end is only seen through the event loop.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(ZrBaseTest::waitFor(
        [&] { return driver.notices.size() == 2 && button->isEnabled() && !QApplication::activeModalWidget(); },
        60000));
    EXPECT_QEQ(driver.notices[0].caption, "Import still running");
    EXPECT_QEQ(driver.notices[0].description, "The window can't be closed while the import is running.");
    // The refusal must not disturb the pass: all 20 lines arrive, with an article and a price
    // each.
    EXPECT_QEQ(driver.notices[1].description, QString::fromLatin1(kSuccess).arg(20).arg(40));
    EXPECT_TRUE(window->close());
}

TEST_F(ZrCsvImportMaterialWinTest, TheTemplateIsSavedWhereTheUserSaysAndImportsEveryColumn)
{
    auto window = makeWindow();
    const QString target = m_dir.filePath(QStringLiteral("template.csv"));
    {
        // openLink brings up a modal save dialog, so the step that types the path has to be set up
        // beforehand.
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [&](QWidget *modal) { return ZrTest::typeAndAccept(modal, target); }, QStringLiteral("the save dialog"))});
        window->openLink(QStringLiteral("template"));
        ASSERT_TRUE(driver.allStepsDone());
    }
    // Saving the template also selects it for import, shown with the platform's separators. The
    // import further down relies on that and sets no file itself.
    EXPECT_QEQ(fileField(*window)->text(), QDir::toNativeSeparators(target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray header = file.readAll();
    file.close();
    // Append keeps the header. The row is written without a leading line break, so the template
    // has to end its header line itself.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append));
    EXPECT_TRUE(header.startsWith("Nummer;Kurztext 1;Kurztext 2;Matchcode;Langtext;Hersteller;")) << header.toStdString();
    // Twenty separators make 21 columns, and the row below is built to match, with empty fields
    // where nothing is given.
    EXPECT_EQ(header.count(';'), 20);
    file.write("T1;Short;Second;MATCH;Long text;;4006381333931;;HN-1;;;;Stk;7,25;Stk;1;9,90;Stk;10;;ORD-7\r\n");
    file.close();

    radio(*window, QStringLiteral("Import both prices"))->setChecked(true);
    const QStringList texts = runImport(*window, "ZrCsvImportMaterialWin-template");
    ASSERT_EQ(texts.size(), 1);
    // The counters are again those of the sales pass: the article exists by then, so one price is
    // inserted.
    EXPECT_TRUE(texts[0].endsWith(QString::fromLatin1(kSuccess).arg(1).arg(1))) << texts[0].toStdString();
    EXPECT_QEQ(rows(QStringLiteral("select number || ':' || shorttext2 || ':' || matchcode || ':' || ean || ':' || "
                                  "manufnumber || ':' || vkunit from md_material;")),
               "T1:Second:MATCH:4006381333931:HN-1:Stk");
    // The price units 1 and 10 go to their own price kinds, while the single order number is
    // stored with both.
    EXPECT_QEQ(rows(QStringLiteral("select cast(list(id_pricetype || ':' || priceunit || ':' || orderno, ' ') as "
                                  "varchar(200)) from (select * from md_matprice order by id);")),
               "101:1:ORD-7 102:10:ORD-7");
}

TEST_F(ZrCsvImportMaterialWinTest, TheExportedEntryRunsTheWindowModallyOverAPlatformWindow)
{
    using Exec = void (*)(HWND);
    // Looked up by its plain C name among the symbols loaded into the process. The cast cannot
    // check the signature, so Exec has to match the exported function.
    const auto exec = reinterpret_cast<Exec>(dlsym(RTLD_DEFAULT, "CsvMaterialImportExec"));
    ASSERT_NE(exec, nullptr);
    QWidget host;
    host.resize(800, 600);
    host.show();
    const HWND handle = GetHWNDForWidget(&host);
    ASSERT_NE(handle, nullptr);

    bool seen = false;
    ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
        [&](QWidget *modal) {
            auto *window = qobject_cast<ZrCsvImportMaterialWin *>(modal);
            // False means not ready yet: the window may be open before its catalogues have
            // arrived.
            if (!window || catalogs(*window)->count() != 2)
                return false;
            // Keeps the checks and the screenshot to a single run, even if the step is called
            // again.
            if (!seen) {
                seen = true;
                EXPECT_TRUE(window->isModal() || window->windowModality() != Qt::NonModal);
                // The entry knows just a window handle, so a ZrWinWidget sits between the host and
                // the import window as its parent.
                auto *wrapper = qobject_cast<ZrWinWidget *>(window->parentWidget());
                EXPECT_NE(wrapper, nullptr);
                if (wrapper)
                    EXPECT_EQ(wrapper->parentWidget(), &host);
                ZrBaseTest::screenshot(*window, "Csv/CsvMaterialImportExec");
            }
            toolButton(*window, QStringLiteral("&Close"))->click();
            return true;
        },
        QStringLiteral("the import window with both catalogues"))});
    // Blocks until the step has clicked Close, so seen is settled when it returns.
    exec(handle);
    EXPECT_TRUE(seen);
    bool left = false;
    // Hidden windows are listed here too, so the import window has to be destroyed and not merely
    // closed.
    for (QWidget *top : QApplication::topLevelWidgets())
        left = left || qobject_cast<ZrCsvImportMaterialWin *>(top);
    EXPECT_FALSE(left);
}
