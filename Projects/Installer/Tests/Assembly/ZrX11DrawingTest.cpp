// The wizard and its message boxes on a real X server. The offscreen tests cannot
// see a window that the X server shows unpainted (QWidget::grab paints the widget itself), so this
// test starts an Xvfb of its own and runs this program again on the xcb platform, where the child
// reads what the server shows (QScreen::grabWindow of the root window).
#include "SetupZrSettings.h"
#include "ZrAsyncExec.h"
#include "ZrBasePage.h"
#include "ZrInstaller.h"
#include "ZrMessageBox.h"
#include "ZrPlaceholderPage.h"
#include "ZrSetupDataLocation.h"
#include "ZrTestSupport.h"
#include "../Setup/ZrSetupTestSupport.h"
#include "../Tools/ZrToolsTestSupport.h"
#include "ZrWizardWalk.h"
#include "ZrX11TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWindow>

#include <string>

namespace {

using namespace ZrX11Test;

// Set in the child run: the folder for its screen grabs.
constexpr char s_childVariable[] = "ZR_X11_DRAWING_CHILD";
const QString s_grabs = QString::fromUtf8(ZR_TEST_SCREENSHOT_DIR) + QStringLiteral("/x11");

// What the X server shows of the widget: the pixels of its rectangle on the screen.
QImage onScreen(const QWidget &widget)
{
    return screenPixels(QRect(widget.mapToGlobal(QPoint(0, 0)), widget.size()));
}

// What the screen shows of a widget and what the widget paints itself.
struct Drawing
{
    QImage screen;
    QImage own;

    // The screen shows the widget: more than one colour, and nearly every pixel as the widget
    // paints it (a window the X server never got pixels for shows black, or what lay beneath).
    bool shown() const { return colourCount(screen) > 1 && agreement(screen, own) >= 0.97; }
};

Drawing drawingOf(QWidget &widget)
{
    return {onScreen(widget), widget.grab().toImage().convertToFormat(QImage::Format_RGB32)};
}

// Waits until the screen shows the widget as it paints itself; the last look.
Drawing waitForDrawing(QWidget &widget, int timeoutMs)
{
    Drawing drawing;
    const QDeadlineTimer deadline(timeoutMs);
    do {
        drawing = drawingOf(widget);
        if (drawing.shown())
            break;
        QTest::qWait(50);
    } while (!deadline.hasExpired());
    return drawing;
}

// What the screen showed of one message box while it was up.
struct BoxLook
{
    QString text;
    bool exposed = false;
    Drawing drawing;
    QRect textArea; // the text label's rectangle inside the box
};

// Waits until the box is exposed and the screen shows it as it paints itself, or the timeout
// passes; the last look.
BoxLook lookAt(ZrMessageBox &box, int timeoutMs)
{
    BoxLook look;
    look.text = box.text();
    (void)QTest::qWaitFor(
        [&] {
            if (!box.isVisible() || !box.windowHandle() || !box.windowHandle()->isExposed())
                return false;
            look.exposed = true;
            look.drawing = drawingOf(box);
            return look.drawing.shown();
        },
        timeoutMs);
    if (auto *label
        = look.exposed ? box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label")) : nullptr)
        look.textArea = QRect(label->mapTo(&box, QPoint(0, 0)), label->size());
    return look;
}

// A modal driver's step: looks at a ZrMessageBox of the title while it is up, then presses OK.
ZrTest::ModalDriver::Step lookAndAnswer(QList<BoxLook> &looks, const QString &title,
                                        const QString &expected, int timeoutMs)
{
    return ZrTest::ModalDriver::Step(
        [&looks, title, timeoutMs, looked = false](QWidget *modal) mutable {
            auto *shown = qobject_cast<ZrMessageBox *>(modal);
            if (!shown || (!title.isEmpty() && shown->windowTitle() != title))
                return false;
            if (!looked) {
                looked = true;
                looks << lookAt(*shown, timeoutMs);
            }
            if (QAbstractButton *ok = shown->button(QMessageBox::Ok))
                ok->click();
            else
                shown->reject();
            return true;
        },
        expected);
}

// Clicks the widget's middle with the left button through the X server's test extension.
bool clickOnServer(QWidget &widget)
{
    return clickAt(widget.mapToGlobal(widget.rect().center()));
}

// A process page's stand-in: like the installation pages it works on a thread while the wizard
// keeps handling events, then goes on to the next page by itself.
class WorkingPage : public ZrPlaceholderPage
{
public:
    using ZrPlaceholderPage::ZrPlaceholderPage;

    void showPage() override
    {
        emit changeNextButton(false);
        QCoreApplication::processEvents();
        ZrAsyncExec([] { QThread::msleep(300); });
        emit triggerNextPage();
    }
};

// The part of the test that runs on the X server, in a child run of this program.
class ZrX11DrawingChild : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty(s_childVariable))
            GTEST_SKIP() << "runs only as the child of a ZrX11DrawingTest";
        ZrToolsTest::application();
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        qRegisterMetaType<ZrSetupType>("ZrSetupType");
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_NO_FATAL_FAILURE(ZrSetupTest::useCheckedSetupData(m_dir.filePath(QStringLiteral("program"))));
        QDir().mkpath(s_grabs);
    }
    void TearDown() override
    {
        ZrInstaller::setPageFactoryForTests({});
        setSetupDataFolderForTests(QString());
    }

    static void save(const QImage &image, const QString &name)
    {
        image.save(s_grabs + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // The wizard where the program puts it, the middle of the screen, shown and exposed.
    static void showCentred(ZrInstaller &installer)
    {
        QRect geometry = installer.geometry();
        geometry.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
        installer.move(geometry.topLeft());
        installer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&installer, 60000));
    }

    // The screen showed the box as it paints itself, its text included; the grabs go to
    // "<name>.png" and "<name>-own.png".
    static void expectDrawn(const BoxLook &look, const QString &name)
    {
        const std::string what = name.toStdString();
        ASSERT_TRUE(look.exposed) << what << ": the box was not exposed in time";
        save(look.drawing.screen, name);
        save(look.drawing.own, name + QStringLiteral("-own"));
        const QImage &screen = look.drawing.screen;
        EXPECT_GT(colourCount(screen), 1)
            << what << ": the box is one colour on the screen (" << screen.width() << " x "
            << screen.height() << ", grab in " << s_grabs.toStdString() << ")";
        EXPECT_GE(agreement(screen, look.drawing.own), 0.97)
            << what << ": the screen does not show what the box paints (grab in "
            << s_grabs.toStdString() << ")";
        ASSERT_FALSE(look.textArea.isEmpty()) << what << ": the box has no text label";
        // The text is there: a fair number of the label's pixels differ from the box's background
        // (just inside its left edge, beside the text).
        const QImage textImage = screen.copy(look.textArea);
        const QRgb background = screen.pixel(1, screen.height() / 2);
        EXPECT_GT(pixelsOtherThan(textImage, background),
                  look.textArea.width() * look.textArea.height() / 200)
            << what << ": the box's text region shows only its background colour";
    }

    QTemporaryDir m_dir;
    ZrTest::ScopedEnvironment m_root{"ZR_PLATFORM_ROOT", QFile::encodeName(m_dir.filePath(QStringLiteral("box")))};
};

// Runs the child test on an Xvfb of its own and expects it to pass.
void runOnXvfb(const char *childTest)
{
    ZrToolsTest::application();
    runChildOnXvfb(s_childVariable, QStringLiteral("ZrX11DrawingChild.") + QLatin1String(childTest), s_grabs, 300000);
}

} // namespace

TEST_F(ZrX11DrawingChild, WizardAndInformationBox)
{
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    ASSERT_NO_FATAL_FAILURE(showCentred(installer));

    // The first page as the X server shows it.
    const Drawing wizard = waitForDrawing(installer, 60000);
    save(wizard.screen, QStringLiteral("wizard-first-page"));
    save(wizard.own, QStringLiteral("wizard-first-page-own"));
    EXPECT_GT(colourCount(wizard.screen), 1)
        << "the wizard's first page is one colour on the screen";
    EXPECT_GE(agreement(wizard.screen, wizard.own), 0.97)
        << "the screen does not show the wizard's first page";

    // A box parented as the finish page parents its suggestions: to the wizard's current page.
    QWidget *page = installer.pageList().at(installer.currentIndex())->page;
    const QString text = QStringLiteral(
        "For speed optimization, we recommend excluding the following directories from "
        "the real-time scan of your antivirus program.<ul><li>/opt/Corvella "
        "Roradi<li>/var/lib/Corvella Roradi</ul>");
    QList<BoxLook> looks;
    // The box is answered once the screen shows it as it paints itself, or after a minute.
    ZrTest::ModalDriver driver(
        {lookAndAnswer(looks, QString(), QStringLiteral("the information box"), 60000)}, 90000);
    const int answer = ZrInformation(page, QStringLiteral("Suggestion"), text, Zr::Ok);

    EXPECT_EQ(answer, QMessageBox::Ok);
    ASSERT_EQ(looks.size(), 1);
    expectDrawn(looks.first(), QStringLiteral("information-box"));
}

// The finish page's suggestions come up while the wizard switches to it, from the Next of the
// page before: each is on the screen as it paints itself while it waits for its OK.
TEST_F(ZrX11DrawingChild, FinishPageSuggestions)
{
    // The installation and plug-in pages need the sample package and its databases; here they
    // only let the walk pass, as in the headless walk of the same flow.
    ZrInstaller::setPageFactoryForTests([](int pageId, bool showHeaderLine,
                                           Setup::ZrSettings *settings, const QString *texts,
                                           ZrInstallLog *log, QWidget *parent) -> ZrBasePage * {
        if (pageId == 11)
            return new WorkingPage(showHeaderLine, settings, texts, log, QString(), QString(),
                                   parent);
        if (pageId != 9 && pageId != 10)
            return nullptr;
        return new ZrPlaceholderPage(showHeaderLine, settings, texts, log, QString(), QString(),
                                     parent);
    });
    // Folders as deep as a clone's sandbox: the antivirus box wraps them over several lines.
    const QString sandbox
        = m_dir.filePath(QStringLiteral("home/developer/projects/clone/build-run/run-sandbox"));
    ASSERT_TRUE(QDir().mkpath(sandbox));
    ZrTest::ScopedEnvironment root("ZR_PLATFORM_ROOT", QFile::encodeName(sandbox));
    ZrInstaller installer(stInstall);
    ASSERT_TRUE(installer.init());
    ASSERT_NO_FATAL_FAILURE(showCentred(installer));

    const QString suggestion = QStringLiteral("Suggestion");
    QList<BoxLook> looks;
    ZrTest::ModalDriver driver(
        {lookAndAnswer(looks, suggestion, QStringLiteral("the server suggestion"), 30000),
         lookAndAnswer(looks, suggestion, QStringLiteral("the antivirus suggestion"), 30000)},
        90000);
    ZrWizardTest::WizardWalk walk(installer, s_grabs + QStringLiteral("/finish-walk"));
    const QList<int> visited = walk.run([&](int id, QWidget *page) {
        if (id == 10) {
            // The last Next comes from the mouse, so the finish page is set up inside the X
            // event's dispatch, as for a user.
            QPushButton *next = ZrWizardTest::nextButton(installer);
            const int last = installer.pageList().size() - 1;
            if (!next || !clickOnServer(*next)) {
                ADD_FAILURE() << "no click through the X server's test extension";
                walk.stop();
            } else if (!QTest::qWaitFor([&] { return installer.currentIndex() == last; }, 60000)) {
                ADD_FAILURE() << "the click on Next did not lead to the finish page";
                walk.stop();
            }
            return false;
        }
        if (id != 4)
            return true;
        // The install-type page's own choice moves on by itself.
        QMetaObject::invokeMethod(page, "setInstallTypeComplete");
        return installer.pageList().at(installer.currentIndex())->page == page;
    });

    ASSERT_EQ(looks.size(), 2) << "the finish page did not show its two suggestions";
    EXPECT_TRUE(looks[0].text.startsWith(
        QLatin1String("The server installation was successfully completed!")))
        << looks[0].text.toStdString();
    EXPECT_TRUE(looks[1].text.startsWith(QLatin1String("For speed optimization")))
        << looks[1].text.toStdString();
    for (int i = 0; i < looks.size(); ++i)
        expectDrawn(looks[i], QStringLiteral("finish-suggestion-%1").arg(i + 1));
    EXPECT_TRUE(driver.allStepsDone());
    EXPECT_FALSE(driver.timedOut());
    // The working page went on by itself within the click that showed it.
    EXPECT_EQ(visited, (QList<int>{1, 2, 4, 7, 8, 9, 10, 12}));
}

TEST(ZrX11DrawingTest, WizardAndBoxAreDrawnOnXvfb)
{
    runOnXvfb("WizardAndInformationBox");
}

TEST(ZrX11DrawingTest, FinishPageSuggestionsAreDrawnOnXvfb)
{
    runOnXvfb("FinishPageSuggestions");
}
