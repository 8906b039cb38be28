/*
 * Checks the installer's process page through its widgets: status label, detail log, progress bar
 * and detail button, plus the port search, the wait for the setup data check and the error boxes.
 * The tests call the page through m_page, set its inputs through m_settings and read the result
 * back from the widgets. Calls made on the GUI thread can be checked at once, while lines sent
 * from a worker show up only after settle() has let the events run.
 */
#include "ZrProcessPageFixture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTextBlock>
#include <QThread>
#include <QTimer>

using ZrProcessTest::ProcessPageTest;

TEST_F(ProcessPageTest, InfoLinesFromAnyThread)
{
    // Wide enough that the label elides nothing and the full line can be compared.
    m_page->statusLabel().resize(2000, 20);
    m_page->syncDisplayInfo(QStringLiteral("now"));
    EXPECT_EQ(m_page->statusLabel().text(), QStringLiteral("now"));
    // Called on the GUI thread, the async variant writes straight away, so no settle() is needed
    // before the check.
    m_page->asyncDisplayInfo(QStringLiteral("at once"), omtCreate);
    EXPECT_EQ(m_page->statusLabel().text(), QStringLiteral("Create: at once"));

    // From a worker the line waits for the GUI thread's events, in the order of the calls.
    std::unique_ptr<QThread> worker(QThread::create([this] {
        m_page->asyncDisplayInfo(QStringLiteral("first"), omtExtracting);
        m_page->asyncDetailAppend(QStringLiteral("second"), true);
        // The value 7 is none of the named types used here; such a line gets no prefix, just like
        // omtPlain.
        m_page->asyncDisplayInfo(QStringLiteral("third"), ZrOutputMessageType(7));
    }));
    worker->start();
    // QThread::wait() blocks without running this thread's event loop, so the worker is done while
    // its three lines are still pending and the label keeps the old text.
    ASSERT_TRUE(worker->wait(10000));
    EXPECT_EQ(m_page->statusLabel().text(), QStringLiteral("Create: at once"));
    settle();
    EXPECT_EQ(m_page->statusLabel().text(), QStringLiteral("third"));
    EXPECT_EQ(m_page->detailText().toPlainText(),
              QStringLiteral("now\nCreate: at once\nExtracting: first\nsecond\nthird"));
    // Blocks count from 0: "now", "Create: at once", "Extracting: first", then "second" as number
    // 3, the line appended with true. The weight may sit on the block or on its first fragment, so
    // either is accepted.
    const QTextBlock bold = m_page->detailText().document()->findBlockByNumber(3);
    EXPECT_EQ(bold.charFormat().fontWeight() >= 75 || bold.begin().fragment().charFormat().fontWeight() >= 75, true);
    // Bold must not carry over into the line appended after it.
    EXPECT_LT(m_page->detailText().document()->lastBlock().begin().fragment().charFormat().fontWeight(), 75);

    const struct
    {
        ZrOutputMessageType type;
        const char *line;
    } prefixes[] = {{omtExtracting, "Extracting: x"}, {omtUninstall, "Uninstall: x"}, {omtUpdate, "Update: x"},
                    {omtCreate, "Create: x"},         {omtPlain, "x"},                 {ZrOutputMessageType(7), "x"}};
    for (const auto &c : prefixes) {
        m_page->syncDisplayInfo(QStringLiteral("x"), c.type);
        EXPECT_EQ(m_page->statusLabel().text(), QLatin1String(c.line)) << c.type;
    }

    // The status line is simplified and elided in the middle; the log keeps the text.
    const QString message = QStringLiteral("Copying\n  a   long\tname ") + QString(200, QLatin1Char('m')) + QStringLiteral(" end");
    // 200 letters cannot fit into 150 pixels, which forces the cut in the middle.
    m_page->statusLabel().resize(150, 20);
    m_page->syncDisplayInfo(message);
    const QString shown = m_page->statusLabel().text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Copyi"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')) || shown.contains(QStringLiteral("  "))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" end"))) << shown.toStdString();
    // U+2026 is the ellipsis character that Qt puts where text was elided.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(m_page->detailText().toPlainText().endsWith(message));
}

TEST_F(ProcessPageTest, ProgressIsClampedAndCompletes)
{
    ZrProgressBar &bar = m_page->progressBar();
    const QString percent = bar.format();
    const struct
    {
        int value;
        int change;
        int expected;
    } cases[] = {{98, 5, 100}, {2, -5, 0}, {50, 0, 50}, {10, 20, 30}};
    // 98 + 5 = 103 stops at the maximum of 100, and 2 - 5 = -3 stops at the minimum of 0; the
    // other two sums stay in range.
    for (const auto &c : cases) {
        // Reaching 100 replaces the format with "All done", so the first case would spoil the
        // later ones without this reset.
        bar.setFormat(percent);
        m_page->syncSetProgressMinimum(0);
        m_page->syncSetProgressMaximum(100);
        m_page->syncSetProgressValue(c.value);
        m_page->changeStatus(c.change);
        EXPECT_EQ(bar.value(), c.expected) << c.value << " " << c.change;
        EXPECT_EQ(bar.format(), c.expected == 100 ? QStringLiteral("All done") : percent) << c.value;
    }

    m_page->syncSetProgressValue(99);
    m_page->syncSetProgressIncreaseValue();
    // The bar is already at 100 after the first increase; the second must leave it there.
    m_page->syncSetProgressIncreaseValue();
    EXPECT_EQ(bar.value(), 100);

    // Busy mode never completes.
    bar.setFormat(percent);
    // A maximum of 0 puts the bar in busy mode. Values and changes still arrive, but the format
    // must not turn into "All done".
    m_page->syncSetProgressNonMeasurable();
    EXPECT_EQ(bar.maximum(), 0);
    m_page->syncSetProgressValue(5);
    m_page->changeStatus(3);
    EXPECT_EQ(bar.format(), percent);

    m_page->setLimit(40);
    settle();
    EXPECT_EQ(bar.maximum(), 40);
}

TEST_F(ProcessPageTest, DetailButtonTogglesTheLog)
{
    ZrTextEdit &log = m_page->detailText();
    EXPECT_EQ(m_page->detailButton().text(), QStringLiteral("Show &detail"));
    // isHidden() reports the log's own flag; isVisible() would also depend on the page being on
    // screen.
    EXPECT_FALSE(log.isHidden());
    m_page->asyncSetDetailsVisible(false);
    EXPECT_TRUE(log.isHidden());
    m_page->detailButton().click();
    EXPECT_FALSE(log.isHidden());
    EXPECT_EQ(m_page->detailButton().text(), QStringLiteral("Hide &detail"));
    m_page->detailButton().click();
    EXPECT_TRUE(log.isHidden());
    EXPECT_EQ(m_page->detailButton().text(), QStringLiteral("Show &detail"));

    // Showing the log this way leaves the button text alone, whereas showDetail() below changes
    // both together.
    m_page->asyncSetDetailsVisible(true);
    EXPECT_FALSE(log.isHidden());
    EXPECT_EQ(m_page->detailButton().text(), QStringLiteral("Show &detail"));
    m_page->showDetail();
    EXPECT_FALSE(log.isHidden());
    EXPECT_EQ(m_page->detailButton().text(), QStringLiteral("Hide &detail"));
}

TEST_F(ProcessPageTest, ServicePortsSkipTakenPorts)
{
    // With suffix 2 the data port is searched from 15258, against 15058 with suffix 0 further
    // down.
    m_settings->setSuffix(2);
    int data = 0;
    int test = 0;
    m_page->calcMobileAgentPorts(data, test);
    int client = 0;
    int worker = 0;
    const int moved = m_page->calcTextControlServerPort(client, worker);
    // Other programs may hold a port of the range; then the next free one is taken.
    EXPECT_GE(data, 15258);
    EXPECT_GT(test, data);
    EXPECT_GE(client, 15254);
    EXPECT_GT(worker, client);
    // The return value is the distance of the worker port from 15254, for example 1 for port
    // 15255.
    EXPECT_EQ(moved, worker - 15254);
    if (data == 15258 && test == 15259)
        SUCCEED();
    if (client == 15254 && worker == 15255)
        EXPECT_EQ(moved, 1);

    m_settings->setSuffix(0);
    // Must stay in scope until the ports are calculated, because its destructor releases the port.
    QTcpServer taken;
    if (!taken.listen(QHostAddress::AnyIPv4, 15058))
        GTEST_SKIP() << "port 15058 is in use";
    m_page->calcMobileAgentPorts(data, test);
    EXPECT_GT(data, 15058);
    EXPECT_GT(test, data);
}

TEST_F(ProcessPageTest, SetupDataValidationWaitsForTheCheck)
{
    // The spy is connected before the first call, as it counts only signals sent after that.
    QSignalSpy aborts(m_page.get(), &ZrBasePage::abortInstallation);
    m_settings->setSetupDataCheckState(2);
    EXPECT_TRUE(m_page->waitForInstallationFileValidation());
    m_settings->setSetupDataCheckState(3);
    EXPECT_FALSE(m_page->waitForInstallationFileValidation());
    EXPECT_EQ(aborts.count(), 1);
    // States 2 and 3 are answered without waiting, so no line is logged for either.
    EXPECT_TRUE(m_page->detailText().toPlainText().isEmpty());

    m_settings->setSetupDataCheckState(1);
    // The timer belongs to this same thread and can fire only if the waiting method keeps
    // processing events; a plain blocking wait would never see state 2.
    QTimer::singleShot(100, [this] { m_settings->setSetupDataCheckState(2); });
    EXPECT_TRUE(m_page->waitForInstallationFileValidation());
    EXPECT_EQ(m_page->detailText().toPlainText(), QStringLiteral("Validate installation file..."));
    EXPECT_EQ(m_page->progressBar().maximum(), 0);
    // Still the one abort from state 3; a wait that ends well adds none.
    EXPECT_EQ(aborts.count(), 1);
}

TEST_F(ProcessPageTest, ErrorsReachTheWizardState)
{
    // Created before the first error so that both boxes are recorded, in the order of the calls.
    ZrTest::ModalDriver driver;
    m_page->asyncError(QStringLiteral("careful"), ZrErrorLevel(1));
    // Level 1 shows its box without marking the installation as failed; the file error below does
    // mark it.
    EXPECT_FALSE(m_settings->hasErrors());
    m_page->asyncFileError(QStringLiteral("broken archive"));
    EXPECT_TRUE(m_settings->hasErrors());
    // Fatal on failure, since the next lines index into the list.
    ASSERT_EQ(driver.boxes().size(), 2);
    EXPECT_EQ(driver.boxes()[0].text, QStringLiteral("careful"));
    EXPECT_EQ(driver.boxes()[1].icon, QMessageBox::Critical);
}

TEST_F(ProcessPageTest, UnshownPageIsDestroyedWithItsWidgets)
{
    // QPointer turns null when its object is deleted, so it can still be asked after the page is
    // gone.
    QPointer<QWidget> label(&m_page->statusLabel());
    QPointer<QWidget> log(&m_page->detailText());
    EXPECT_EQ(label->parentWidget(), m_page.get());
    m_page.reset();
    EXPECT_TRUE(label.isNull());
    EXPECT_TRUE(log.isNull());
}
