/*
 * Tests the common behaviour of the wizard pages through ZrPlaceholderPage: signals relayed to the
 * settings, the header, and the questions asked when services do not start or stop. The service
 * tests use either fake service calls or real services in a sandbox, while a modal driver answers
 * the boxes in a given order and records them in seen. The number of calls and the buttons offered
 * then show how the page retried. Further tests cover the agenda of steps and the function that
 * opens the archive extractor.
 */
#include "ZrAgenda.h"
#include "ZrPageHeader.h"
#include "ZrPageTestSupport.h"
#include "ZrPlaceholderPage.h"
#include "ZrServiceUtilities.h"
#include "ZrTarFileExtractor.h"
#include "../Setup/ZrSetupTestSupport.h"

#include <QFrame>
#include <QVector>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using namespace ZrPageTest;
using Setup::ZrSettings;

namespace {

// Holds one settings object and at most one page that works on it.
class ZrBasePageTest : public PageTest
{
protected:
    // The page belongs to m_page, so the returned pointer is valid until the next makePage or the
    // end of the test. The loops below call this per case and must not keep an older pointer.
    ZrPlaceholderPage *makePage(bool showLine = true)
    {
        m_page = std::make_unique<ZrPlaceholderPage>(showLine, &m_settings, wizardTexts(), nullptr,
                                                     QStringLiteral("Title"), QStringLiteral("Sub"));
        return m_page.get();
    }

    // Declared before m_page, so that the page, which was given a pointer to these settings, is
    // destroyed first.
    ZrSettings m_settings{stUnknownType};
    std::unique_ptr<ZrPlaceholderPage> m_page;
};

} // namespace

// What the page emits is expected once on m_settings, with the same argument, so a listener has to
// know the settings and not the page.
TEST_F(ZrBasePageTest, PageSignalsReachTheSharedState)
{
    ZrPlaceholderPage *page = makePage();
    const struct
    {
        const char *name;
        std::function<void()> emitIt;
        // Signals are given as SIGNAL strings, because one column can then hold signatures with
        // and without an argument.
        const char *relayed;
        int argument; // -1: none
    } cases[] = {
        {"next", [&] { emit page->changeNextButton(false); }, SIGNAL(changeNextEnable(bool)), 0},
        {"cancel", [&] { emit page->changeCancelButton(true); }, SIGNAL(changeCancelEnable(bool)), 1},
        {"back", [&] { emit page->changeBackButton(false); }, SIGNAL(changeBackEnable(bool)), 0},
        {"nextPage", [&] { emit page->triggerNextPage(); }, SIGNAL(sNextPage()), -1},
        {"abort", [&] { emit page->abortInstallation(); }, SIGNAL(abortInstall()), -1},
        {"showPage", [&] { page->showPage(); }, SIGNAL(changeNextEnable(bool)), 1},
    };
    for (const auto &c : cases) {
        // A new spy per row, so the count of 1 belongs to this row alone; changeNextEnable occurs
        // in two of them.
        QSignalSpy spy(&m_settings, c.relayed);
        c.emitIt();
        ASSERT_EQ(spy.count(), 1) << c.name;
        if (c.argument < 0) {
            EXPECT_TRUE(spy.first().isEmpty()) << c.name;
        } else {
            // The bool argument is compared as a number, false as 0 and true as 1.
            EXPECT_EQ(spy.first().value(0).toInt(), c.argument) << c.name;
        }
    }
    QList<int> renamed;
    QObject::connect(&m_settings, &ZrSettings::renameNextButton, [&](NextButtonTyp type) { renamed << type; });
    emit page->triggerRenameNextButton(nbFinish);
    EXPECT_EQ(renamed, QList<int>{nbFinish});
    EXPECT_TRUE(page->isPageActive(false));
    EXPECT_TRUE(page->saveSettings());
}

TEST_F(ZrBasePageTest, HeaderShowsTitlesLogoAndTheLineOnlyWhenAsked)
{
    for (bool showLine : {true, false}) {
        ZrPlaceholderPage *page = makePage(showLine);
        page->setTitle(QStringLiteral("Location"));
        page->setSubTitle(QStringLiteral("Where the program goes"));
        // Comes before the lines are counted, because isVisible() is false for a widget whose
        // window is not shown.
        screenshot(*page, showLine ? QStringLiteral("PageWithLine") : QStringLiteral("PageWithoutLine"));
        EXPECT_EQ(labelText(*page, "m_lTitle"), "Location");
        EXPECT_EQ(labelText(*page, "m_lSubTitle"), "Where the program goes");
        auto *header = page->findChild<ZrPageHeader *>();
        ASSERT_TRUE(header);
        EXPECT_EQ(page->layout()->itemAt(0)->widget(), header);
        int visibleLines = 0;
        // QLabel derives from QFrame, so the labels are in this list too and the shape has to be
        // tested to count the lines alone.
        for (QFrame *frame : header->findChildren<QFrame *>())
            if (frame->frameShape() == QFrame::HLine && frame->isVisible())
                ++visibleLines;
        EXPECT_EQ(visibleLines, showLine ? 1 : 0) << showLine;
        bool logoFound = false;
        for (QLabel *label : header->findChildren<QLabel *>()) {
            // Labels without a picture return a null pixmap and are passed over; the one left is
            // the logo, whose tooltip carries the full version.
            if (!label->pixmap(Qt::ReturnByValue).isNull()) {
                logoFound = true;
                EXPECT_EQ(label->toolTip(), "Corvella Roradi 7.4.0.9");
            }
        }
        EXPECT_TRUE(logoFound);
    }
}

// After a failed start the page asks, and Retry leads to another attempt. Where it is allowed,
// Ignore joins the buttons with the third question; choosing it ends the attempts with the result
// false.
TEST_F(ZrBasePageTest, StartQuestionsOfferIgnoreFromTheThirdOn)
{
    const struct
    {
        const char *name;
        bool allowIgnore;
        // Gives the number of the call that succeeds: with 4, three calls fail and bring three
        // questions, and the fourth starts the service. 0 starts it at the first call.
        int failuresBeforeStart; // -1: never starts
        QList<QMessageBox::StandardButton> answers;
        QList<QMessageBox::StandardButtons> offered;
        bool result;
        int startCalls;
    } cases[] = {
        {"starts at once", true, 0, {}, {}, true, 1},
        {"ignored on the third question", true, -1,
         {QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Ignore},
         {QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Retry | QMessageBox::Ignore}, false, 3},
        {"retry until it starts, Ignore never offered", false, 4,
         {QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Retry},
         {QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Retry}, true, 4},
    };
    for (const auto &c : cases) {
        FakeServices fake;
        fake.callsUntilDone["FindServer"] = c.failuresBeforeStart < 0 ? -1 : c.failuresBeforeStart;
        ScopedServiceCalls scoped(fake.calls());
        ZrPlaceholderPage *page = makePage();
        // Declared before the driver that fills it, so it outlives the driver.
        QList<ZrToolsTest::SeenBox> seen;
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes(c.answers, seen));
        EXPECT_EQ(page->startServiceAsking("FindServer", c.allowIgnore), c.result) << c.name;
        EXPECT_EQ(fake.startCalls.size(), c.startCalls) << c.name;
        // Ends the test before the loop could index seen beyond its end.
        ASSERT_EQ(seen.size(), c.offered.size()) << c.name;
        for (int i = 0; i < c.offered.size(); ++i) {
            EXPECT_EQ(seen[i].buttons, c.offered[i]) << c.name << " question " << i;
            EXPECT_EQ(seen[i].title, "Service could not be started");
            EXPECT_TRUE(seen[i].text.startsWith(
                "The following services could not be started:<p><i>FindServer</i></p>"));
            // The sentence about the unavailable service closes the text exactly when Ignore is
            // offered.
            EXPECT_EQ(seen[i].text.endsWith("the service will not be available!"),
                      c.offered[i].testFlag(QMessageBox::Ignore));
        }
    }
}

TEST_F(ZrBasePageTest, StartServicesAsksForEachNameInOrderAndAlwaysSucceeds)
{
    m_settings.setFindServerName("F");
    m_settings.setFindServerTestName("FT");
    m_settings.setMailAgentName("M");
    m_settings.setTextControlServerName("TC");
    m_settings.setBackendAgentName("B");
    m_settings.setBackendTestAgentName("BT");
    FakeServices fake;
    // M is the one service that fails. Its three calls come from two Retry answers and the Ignore
    // on the third question; the page then goes on with TC, so a failing service does not hold up
    // those after it.
    fake.callsUntilDone["M"] = -1;
    ScopedServiceCalls scoped(fake.calls());
    ZrPlaceholderPage *page = makePage();
    QList<ZrToolsTest::SeenBox> seen;
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Retry, QMessageBox::Retry, QMessageBox::Ignore}, seen));
    // Called by name through the meta-object system; the direct connection runs it at once, so the
    // calls are recorded before the next line.
    QMetaObject::invokeMethod(page, "startServices", Qt::DirectConnection);
    EXPECT_EQ(fake.startCalls, (QStringList{"F", "FT", "M", "M", "M", "TC", "B", "BT"}));
    EXPECT_EQ(seen.size(), 3);
}

// Attempts to stop run in series of five with a pause between two attempts. A series that fails
// ends in a question without a pause before it, and Retry begins the next series.
TEST_F(ZrBasePageTest, StopServicesTakesOnlyInstalledNamesAndRetriesInSeriesOfFive)
{
    m_settings.setFindServerName("FindServer");
    // An empty name must not reach the stop call; the expected list below has no place for it.
    m_settings.setFindServerDemoName("");
    m_settings.setFindServerTestName("FindServerTest");
    m_settings.setMailAgentName("MailAgent");
    m_settings.setBackendAgentName("Backend");
    m_settings.setBackendDemoAgentName("BackendDemo");
    m_settings.setBackendTestAgentName("BackendTest");
    m_settings.setTextControlServerName("TextControl");

    // A service that does not stop costs two series here, 10 calls with 4 pauses per series, so 8
    // pauses. With 7, the first series takes 5 calls and 4 pauses, and one more pause falls
    // between calls 6 and 7, which makes 5. The lower-case findserver is not taken for FindServer.
    const struct
    {
        const char *name;
        QStringList installed;
        QMap<QString, int> callsUntilDone;
        bool allowAbort;
        QList<QMessageBox::StandardButton> answers;
        bool result;
        int stopCalls;
        int sleeps;
        QList<QMessageBox::StandardButtons> offered;
    } cases[] = {
        {"none installed", {"Other", "findserver"}, {}, true, {}, true, 0, 0, {}},
        {"all stop at once", {"Backend", "FindServer", "TextControl"}, {}, true, {}, true, 1, 0, {}},
        {"one stops on the third attempt", {"Backend", "MailAgent"}, {{"MailAgent", 3}}, true, {}, true, 3, 2, {}},
        {"never stops, Retry then Abort", {"Backend", "MailAgent"}, {{"MailAgent", -1}}, true,
         {QMessageBox::Retry, QMessageBox::Abort}, false, 10, 8,
         {QMessageBox::Retry | QMessageBox::Abort, QMessageBox::Retry | QMessageBox::Abort}},
        {"stops in the second series, no Abort offered", {"MailAgent"}, {{"MailAgent", 7}}, false,
         {QMessageBox::Retry}, true, 7, 5, {QMessageBox::Retry}},
    };
    for (const auto &c : cases) {
        FakeServices fake;
        fake.installed = c.installed;
        fake.callsUntilDone = c.callsUntilDone;
        ScopedServiceCalls scoped(fake.calls());
        ZrPlaceholderPage *page = makePage();
        QList<ZrToolsTest::SeenBox> seen;
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes(c.answers, seen));
        // Starts as false, so a call that could not be invoked does not pass for a success.
        bool result = false;
        QMetaObject::invokeMethod(page, "stopServices", Qt::DirectConnection, Q_RETURN_ARG(bool, result),
                                  Q_ARG(bool, c.allowAbort));
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(fake.stopListCalls.size(), c.stopCalls) << c.name;
        // Checks number and length of the pauses together: the list must hold c.sleeps entries of
        // 1000.
        EXPECT_EQ(fake.sleeps, QVector<int>(c.sleeps, 1000).toList()) << c.name;
        if (!fake.stopListCalls.isEmpty()) {
            // The names go out in this fixed order, not in that of the installed list: Backend,
            // FindServer, TextControl becomes FindServer, Backend, TextControl. A single call
            // takes them together.
            QStringList expected;
            for (const char *name : {"FindServer", "FindServerTest", "MailAgent", "Backend", "BackendDemo",
                                     "BackendTest", "TextControl"})
                if (c.installed.contains(QLatin1String(name)))
                    expected << QLatin1String(name);
            EXPECT_EQ(fake.stopListCalls.first(), expected) << c.name;
        }
        ASSERT_EQ(seen.size(), c.offered.size()) << c.name;
        for (int i = 0; i < c.offered.size(); ++i) {
            EXPECT_EQ(seen[i].buttons, c.offered[i]) << c.name;
            EXPECT_EQ(seen[i].title, "Services could not be stopped");
            // Backend is installed as well in the aborted case but has stopped, so the text names
            // just the service that is left.
            EXPECT_TRUE(seen[i].text.startsWith(
                "The following services could not be stopped:<p><i>MailAgent</i></p>"))
                << seen[i].text.toStdString();
        }
    }
}

// Unlike the list above, a single service brings a question after each failed call: with 2, the
// first call fails, one Retry follows and the second call stops it. Abort is offered where
// allowAbort is true, and choosing it gives false.
TEST_F(ZrBasePageTest, StopOneServiceAsksUntilItStopsOrTheUserAborts)
{
    const struct
    {
        const char *name;
        int callsUntilStopped;
        bool allowAbort;
        QList<QMessageBox::StandardButton> answers;
        bool result;
        QList<QMessageBox::StandardButtons> offered;
    } cases[] = {
        {"stops", 0, true, {}, true, {}},
        {"stops after one Retry", 2, false, {QMessageBox::Retry}, true, {QMessageBox::Retry}},
        {"aborted", -1, true, {QMessageBox::Abort}, false, {QMessageBox::Retry | QMessageBox::Abort}},
    };
    for (const auto &c : cases) {
        FakeServices fake;
        fake.callsUntilDone["Backend"] = c.callsUntilStopped;
        ScopedServiceCalls scoped(fake.calls());
        ZrPlaceholderPage *page = makePage();
        QList<ZrToolsTest::SeenBox> seen;
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes(c.answers, seen));
        EXPECT_EQ(page->stopServiceAsking("Backend", c.allowAbort), c.result) << c.name;
        ASSERT_EQ(seen.size(), c.offered.size()) << c.name;
        for (int i = 0; i < c.offered.size(); ++i)
            EXPECT_EQ(seen[i].buttons, c.offered[i]) << c.name;
    }
}

// The real service manager in a sandbox: running services of the suite stop, a name that
// differs only in letter case is left alone.
TEST_F(ZrBasePageTest, StopServicesStopsRealServicesWithTheirExactNames)
{
    using namespace ZrServiceUtilities;
    // Nothing keeps running when the test fails half way.
    const std::shared_ptr<void> cleanUp(nullptr, [](void *) {
        // A shared_ptr runs its deleter even for a null pointer. As the first local of the test it
        // is destroyed last, also when an ASSERT leaves the test early.
        for (const QString &name : getServiceNames())
            stopService(name, -1, {});
    });
    for (const char *name : {"CorvellaFindServer", "CorvellaBackend", "CorvellaMailAgent"}) {
        // The command sleep 300 keeps the service process alive, so that there is something to
        // stop.
        ASSERT_TRUE(installService(name, name, DemandStart, {}, QString(), QString(), "sleep 300", QString()));
        ASSERT_TRUE(startService(name));
    }
    m_settings.setFindServerName("CorvellaFindServer");
    m_settings.setBackendAgentName("CorvellaBackend");
    m_settings.setMailAgentName("corvellamailagent");
    ZrPlaceholderPage *page = makePage();
    // No answers are prepared, since no question is expected.
    QList<ZrToolsTest::SeenBox> seen;
    ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({}, seen));
    bool result = false;
    // The return value can be fetched because the call is direct; a queued call could not deliver
    // it.
    QMetaObject::invokeMethod(page, "stopServices", Qt::DirectConnection, Q_RETURN_ARG(bool, result), Q_ARG(bool, true));
    EXPECT_TRUE(result);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(getServiceStatus("CorvellaFindServer"), std::optional<ZrServiceStatus>(Stopped));
    EXPECT_EQ(getServiceStatus("CorvellaBackend"), std::optional<ZrServiceStatus>(Stopped));
    EXPECT_EQ(getServiceStatus("CorvellaMailAgent"), std::optional<ZrServiceStatus>(Running));
}

// Qt allows widgets in the GUI thread only, so a call from a worker has to be handed over and the
// answer brought back.
TEST_F(ZrBasePageTest, WarningFromAWorkerThreadIsShownInTheGuiThread)
{
    ZrPlaceholderPage *page = makePage();
    const struct
    {
        const char *name;
        bool worker;
    } cases[] = {{"GUI thread", false}, {"worker", true}};
    for (const auto &c : cases) {
        QThread *boxThread = nullptr;
        QWidget *boxParent = nullptr;
        QList<ZrToolsTest::SeenBox> seen;
        // Runs while the box is open, since its thread and parent cannot be asked once it is gone.
        ZrTest::ModalDriver driver(ZrToolsTest::answerBoxes({QMessageBox::Ignore}, seen, [&](QMessageBox *box) {
            boxThread = box->thread();
            boxParent = box->parentWidget();
        }));
        int pressed = 0;
        const auto ask = [&] {
            // Zr buttons are passed in, but the result is compared with a QMessageBox value, so
            // both enumerations must agree in their numbers.
            pressed = page->showWarning("T", "text", Zr::Retry | Zr::Ignore, Zr::Retry);
        };
        // The worker writes the local variable pressed, so runOnWorker must not return before ask
        // has finished.
        if (c.worker)
            ZrToolsTest::runOnWorker(ask);
        else
            ask();
        EXPECT_EQ(pressed, int(QMessageBox::Ignore)) << c.name;
        EXPECT_EQ(boxThread, QApplication::instance()->thread()) << c.name;
        EXPECT_EQ(boxParent, page) << c.name;
    }
}

TEST_F(ZrBasePageTest, AgendaKeepsEachStepOnceAndItsSpacerLast)
{
    QWidget window;
    // The window owns the agenda as its parent, so there is no delete. The labels live on the
    // stack, declared after the window, and are destroyed before it.
    auto *agenda = new ZrAgenda(wizardTexts(), &window);
    QLabel first("Welcome"), second("Licence");
    agenda->addStep(&first);
    agenda->addStep(&second);
    // Adding first again changes nothing: two labels and the spacer make 3 items, not 4.
    agenda->addStep(&first);
    auto *stepLayout = qobject_cast<QVBoxLayout *>(agenda->layout()->itemAt(1)->layout());
    ASSERT_TRUE(stepLayout);
    ASSERT_EQ(stepLayout->count(), 3);
    EXPECT_EQ(stepLayout->itemAt(0)->widget(), &first);
    EXPECT_EQ(stepLayout->itemAt(1)->widget(), &second);
    EXPECT_TRUE(stepLayout->itemAt(2)->spacerItem());

    // Clearing takes out the spacer too and hands the labels to the parent of the agenda instead
    // of deleting them, so they can be added again.
    agenda->clearSteps();
    EXPECT_EQ(stepLayout->count(), 0);
    EXPECT_EQ(first.parentWidget(), &window);
    EXPECT_EQ(second.parentWidget(), &window);

    // A step added after clearing brings the spacer back behind it and makes the agenda the parent
    // of the label once more.
    agenda->addStep(&second);
    ASSERT_EQ(stepLayout->count(), 2);
    EXPECT_EQ(stepLayout->itemAt(0)->widget(), &second);
    EXPECT_TRUE(stepLayout->itemAt(1)->spacerItem());
    EXPECT_EQ(second.parentWidget(), agenda);

    agenda->retranslateUi();
    QLabel *link = nullptr;
    // Steps are child labels of the agenda as well, so they are left out, and what remains is the
    // label with the link.
    for (QLabel *label : agenda->findChildren<QLabel *>())
        if (label != &first && label != &second)
            link = label;
    ASSERT_TRUE(link);
    EXPECT_EQ(link->toolTip(), "Website from Corvella Software");
    EXPECT_TRUE(link->text().contains("href=\"https://www.corvella.example/\""));
    EXPECT_TRUE(link->openExternalLinks());
    agenda->addStep(&first);
    screenshot(*agenda, "Agenda");
    agenda->clearSteps(); // the labels go before the agenda
}

// Adds nothing to its base; it gives the extractor test a fixture name of its own.
class ZrCreateFileExtractorTest : public ZrSetupTest::SetupDataTest
{
};

// Tries three states in turn: no archive, a file that is no archive, and a packed one. The first
// two give null and leave no child object on the parent.
TEST_F(ZrCreateFileExtractorTest, ReturnsAnOpenedExtractorOrNull)
{
    QObject parent;
    EXPECT_EQ(createFileExtractor(ZrSetupTest::wizardTexts(), &parent), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());

    QFile junk(setupData());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // More than the 512 bytes of a tar header block but without a valid header, so the file is
    // refused for its content and not for being too short.
    junk.write(QByteArray(700, 'x'));
    junk.close();
    EXPECT_EQ(createFileExtractor(ZrSetupTest::wizardTexts(), &parent), nullptr);
    EXPECT_TRUE(parent.children().isEmpty());

    // The junk lies at the path where the archive is expected and has to make way for the packed
    // one.
    QFile::remove(setupData());
    QFile stage(path("stage/a"));
    ASSERT_TRUE(stage.open(QIODevice::WriteOnly));
    stage.write(QByteArray(1000, 'a'));
    stage.close();
    ZrSetupTest::pack(setupData(), {{"Program", path("stage/a")}});
    ZrFileExtractor *extractor = createFileExtractor(ZrSetupTest::wizardTexts(), &parent);
    ASSERT_NE(extractor, nullptr);
    // The parent owns the extractor, so the test does not delete it.
    EXPECT_EQ(extractor->parent(), &parent);
    EXPECT_EQ(extractor->archiveCount(), 1);
    EXPECT_EQ(extractor->archiveList().first().name, "Program");
}
