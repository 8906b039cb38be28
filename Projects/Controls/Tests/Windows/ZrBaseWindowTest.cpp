/*
 * Exercises a dialog-like window: its stock buttons and texts, the ways a modal run can end,
 * accept and reject vetoes, docking to the bottom of an area, wrapping a borrowed widget, and the
 * hint area. A modal call blocks until its window closes, so those tests first create a
 * ModalDriver with one step, start the modal call in the same scope, and check the outcome once it
 * has returned. The step records into locals of the test what can be seen only while the window is
 * up. Other tests call show() and drive the window directly, which makes the order of configuring,
 * showing and checking part of what they verify.
 */
#include "ZrBaseWindow.h"
#include "ZrControlsTestSupport.h"
#include "ZrHelpAction.h"
#include "ZrInfoAreaWidget.h"
#include "ZrLabel.h"
#include "ZrModalDriver.h"
#include "ZrToolBarButton.h"
#include "ZrToolButton.h"
#include "ZrVBoxLayout.h"
#include "ZrWidgetToolBar.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

using ZrBaseWindowTest = ZrWidgetTest;

// A step of the modal window driver: runs the action while the modal window is shown.
ZrTest::ModalDriver::Step whenShown(std::function<void()> action)
{
    // The step ignores the widget it is handed and returns true whatever the action did. Problems
    // inside an action therefore surface through its own EXPECT and ASSERT macros or through
    // locals it sets.
    return ZrTest::ModalDriver::Step(
        [action](QWidget *) {
            action();
            return true;
        },
        QStringLiteral("the modal window"));
}

// Takes tool buttons that are visible and whose direct parent is a ZrWidgetToolBar, then sorts
// them by x. Before the window is shown the list is empty, because isVisible() is false. Since x()
// is relative to the parent, the order is meaningful for buttons of one tool bar.
QList<QWidget *> toolBarWidgetsLeftToRight(ZrBaseWindow &window)
{
    QList<QWidget *> widgets;
    for (QToolButton *button : window.findChildren<QToolButton *>()) {
        if (button->isVisible() && button->parentWidget() && qobject_cast<ZrWidgetToolBar *>(button->parentWidget()))
            widgets.append(button);
    }
    std::sort(widgets.begin(), widgets.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return widgets;
}

} // namespace

TEST_F(ZrBaseWindowTest, StandardToolBarReadsOkCancelHelpAndTextsComeWithTheShow)
{
    // Built with the defaults, the window already has a tool bar and a help button with a menu,
    // before useStandardToolBar adds OK and Cancel.
    ZrBaseWindow window;
    EXPECT_EQ(window.helpContext(), "ZrBaseWindow");
    EXPECT_EQ(window.helpAction()->helpAlias(), "zrbasewindow");
    ASSERT_TRUE(window.hasToolBar());
    ASSERT_NE(window.helpButton(), nullptr);
    EXPECT_EQ(window.helpButton()->defaultAction(), window.helpAction());
    ASSERT_NE(window.helpButton()->menu(), nullptr);
    window.useStandardToolBar();
    ZrToolBarButton *ok = window.stockToolButton(ZrBaseWindow::sbOk);
    ZrToolBarButton *cancel = window.stockToolButton(ZrBaseWindow::sbCancel);
    ASSERT_TRUE(ok && cancel);
    // This has to be checked before show(): the button exists, but its text is filled in by the
    // show.
    EXPECT_EQ(ok->text(), QString());
    // A value that is no known stock button yields null, and asking for one that was not added
    // also yields null instead of creating it.
    EXPECT_EQ(window.addStockToolButton(ZrBaseWindow::ZrStockButton(12)), nullptr);
    EXPECT_EQ(window.stockToolButton(ZrBaseWindow::sbSave), nullptr);

    // The custom tool tip is set before the show and must survive it, although the show fills in
    // the standard texts of the other button.
    EXPECT_EQ(window.setStockToolTip(ZrBaseWindow::sbCancel, "Leave"), cancel);
    EXPECT_EQ(cancel->toolTip(), "Leave");
    window.resize(400, 200);
    window.show();
    EXPECT_EQ(ok->text(), "OK");
    EXPECT_EQ(ok->toolTip(), "Close the dialog and save the changes");
    EXPECT_EQ(cancel->text(), "Cancel");
    EXPECT_EQ(cancel->toolTip(), "Leave");
    EXPECT_EQ(toolBarWidgetsLeftToRight(window),
              QList<QWidget *>({ok, cancel, window.helpButton()}));
    // As wide as the widest.
    EXPECT_EQ(ok->width(), window.helpButton()->width());

    // An empty tool tip withdraws the custom one; retranslateUi then puts the standard text back.
    window.setStockToolTip(ZrBaseWindow::sbCancel, QString());
    window.retranslateUi();
    EXPECT_EQ(cancel->toolTip(), "Close the dialog without saving");
    // The widths set at the show are laid out by the next pass of the event loop.
    QCoreApplication::processEvents();
    grab(window, "BaseWindow");
}

// Runs the same three-button window once per way of closing it. The result of execModal,
// wasAccepted() and the number of accepted signals must agree: true, true and 1 for OK and Return,
// false, false and 0 for the rest.
TEST_F(ZrBaseWindowTest, ExecModalIsTrueOnlyAfterASuccessfulAccept)
{
    struct Case
    {
        const char *name;
        // Called from inside the modal loop with the window under test; it has to make the window
        // go away, or execModal does not return.
        std::function<void(ZrBaseWindow &)> action;
        bool expected;
    } cases[] = {
        {"OK", [](ZrBaseWindow &w) { w.stockToolButton(ZrBaseWindow::sbOk)->click(); }, true},
        {"Return", [](ZrBaseWindow &w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
        {"Cancel", [](ZrBaseWindow &w) { w.stockToolButton(ZrBaseWindow::sbCancel)->click(); }, false},
        {"Escape", [](ZrBaseWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }, false},
        {"title bar", [](ZrBaseWindow &w) { w.close(); }, false},
        {"Close button", [](ZrBaseWindow &w) { w.stockToolButton(ZrBaseWindow::sbClose)->click(); }, false},
        {"hidden", [](ZrBaseWindow &w) { w.hide(); }, false},
    };
    QWidget parent;
    parent.setGeometry(100, 100, 500, 400);
    parent.show();
    for (const Case &c : cases) {
        // A new window per case keeps the accepted state and the signal counts of one case out of
        // the next.
        ZrBaseWindow window;
        window.addStockToolButton(ZrBaseWindow::sbOk);
        window.addStockToolButton(ZrBaseWindow::sbCancel);
        window.addStockToolButton(ZrBaseWindow::sbClose);
        QSignalSpy closed(&window, &ZrBaseWindow::notifyClose);
        QSignalSpy accepted(&window, &ZrBaseWindow::accepted);
        // Starts as false, so a step that did not run fails the check below instead of passing
        // unnoticed.
        bool modalWhileShown = false;
        {
            // The driver has to exist before execModal, because that call blocks and nothing after
            // it runs until the window is gone.
            ZrTest::ModalDriver driver({whenShown([&] {
                modalWhileShown = window.isModal() && window.windowModality() == Qt::WindowModal;
                c.action(window);
            })});
            EXPECT_EQ(window.execModal(&parent, ZrBaseWindow::wpParentCenter), c.expected) << c.name;
        }
        EXPECT_TRUE(modalWhileShown) << c.name;
        EXPECT_FALSE(window.isVisible()) << c.name;
        // Parent and modality belong to the run alone: once it has ended, the window is without a
        // parent and non-modal again.
        EXPECT_EQ(window.parentWidget(), nullptr) << c.name;
        EXPECT_EQ(window.windowModality(), Qt::NonModal) << c.name;
        EXPECT_EQ(window.wasAccepted(), c.expected) << c.name;
        EXPECT_EQ(accepted.count(), c.expected ? 1 : 0) << c.name;
        // For a plain hide() the count of notifyClose is left open. The name is turned into a
        // std::string because comparing two const char pointers would compare addresses, not text.
        if (std::string(c.name) != "hidden") {
            EXPECT_EQ(closed.count(), 1) << c.name;
        }
    }
}

// Follows one window through a series of refused requests, so each step relies on the window still
// being open after the one before.
TEST_F(ZrBaseWindowTest, KeysAndVetoes)
{
    ZrBaseWindow window;
    window.show();
    // The keypad Enter accepts only when asked to.
    QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(window.isVisible());
    window.setAcceptOnEnter(true);
    // A callback returning false stops the accept: the window stays open and wasAccepted() stays
    // false. The reject callback below does the same for Escape.
    window.setAcceptCallback([] { return false; });
    QTest::keyClick(&window, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.wasAccepted());
    window.setRejectCallback([] { return false; });
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.wasRejected());

    // Can-accept off: only the request is marked, once.
    window.setAcceptCallback({});
    window.setCanAccept(false);
    // Cleared before the spy is attached, so that the reset is not counted and the first accept()
    // starts from an unmarked state.
    window.setAcceptRequested(false);
    QSignalSpy requested(&window, &ZrBaseWindow::acceptRequestedChanged);
    QSignalSpy accepted(&window, &ZrBaseWindow::accepted);
    // With accepting switched off, the first call sets the request mark and emits the change. The
    // second finds the mark already set, so the count stays at 1.
    window.accept();
    window.accept();
    EXPECT_TRUE(window.acceptRequested());
    EXPECT_EQ(requested.count(), 1);
    EXPECT_EQ(accepted.count(), 0);
    EXPECT_TRUE(window.isVisible());
    // The same accept() call now goes through, as the vetoing callback was removed above. Had it
    // stayed, the window would remain open here.
    window.setCanAccept(true);
    window.accept();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.wasAccepted());
    // The result is reset by the next show.
    window.show();
    EXPECT_FALSE(window.wasAccepted());
}

// A negative height is a percentage of the area's height, limited to 90: of 600 pixels, -50 gives
// 300, while -95 and -200 both give 540. A positive height such as 120 is taken as pixels.
TEST_F(ZrBaseWindowTest, AlignAtBottomTakesNegativeHeightsAsPercentages)
{
    struct Case
    {
        int height;
        int expected;
    } cases[] = {{-50, 300}, {-200, 540}, {-95, 540}, {120, 120}};
    const QRect area(10, 20, 700, 600);
    for (const Case &c : cases) {
        ZrBaseWindow window(nullptr, {}, false);
        window.show();
        window.alignAtBottom(c.height, area);
        // The sizes are those of the frame, title bar included, not of the client area.
        EXPECT_EQ(window.frameGeometry().height(), c.expected) << c.height;
        EXPECT_EQ(window.frameGeometry().width(), 700) << c.height;
        // QRect::bottom() is the last row inside the rectangle, here 20 + 600 - 1 = 619. A frame
        // 300 high therefore starts at row 319 and covers the rows up to 618.
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, area.bottom() - c.expected)) << c.height;
    }
}

// The same content widget goes through three modal runs, and after each of them it must be a child
// of holder again. That return is what makes the next run possible.
TEST_F(ZrBaseWindowTest, ExecWidgetModalGivesTheWidgetBack)
{
    QWidget holder;
    auto *content = new QWidget(&holder);
    auto *ok = new QPushButton("OK", content);
    auto *cancel = new QPushButton("Cancel", content);
    // Laid out, so that the window around it has a size: a window of no size is never shown on
    // the screen and so is no modal window the driver could answer.
    auto *buttons = new QHBoxLayout(content);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    // Both buttons given: no tool bar.
    bool hadToolBar = true;
    {
        // While the run lasts, content->window() is the temporary window around the widget and not
        // holder. hadToolBar starts as true, so a step that did not run would fail the check after
        // it.
        ZrTest::ModalDriver driver({whenShown([&] {
            hadToolBar = content->window()->findChild<ZrWidgetToolBar *>() != nullptr;
            ok->click();
        })});
        EXPECT_TRUE(ZrBaseWindow::ExecWidgetModal(*content, &holder, ok, cancel));
    }
    EXPECT_FALSE(hadToolBar);
    EXPECT_EQ(content->parentWidget(), &holder);

    // Cancel missing: a tool bar with only the help button; rejected by Escape.
    int toolBarButtons = -1;
    {
        ZrTest::ModalDriver driver({whenShown([&] {
            auto *window = qobject_cast<ZrBaseWindow *>(content->window());
            // ASSERT_NE leaves just this lambda when it fails, not the test; the code after the
            // modal call still runs.
            ASSERT_NE(window, nullptr);
            toolBarButtons = toolBarWidgetsLeftToRight(*window).size();
            EXPECT_TRUE(window->helpButton()->isVisible());
            QTest::keyClick(window, Qt::Key_Escape);
        })});
        EXPECT_FALSE(ZrBaseWindow::ExecWidgetModal(*content, &holder, ok, nullptr));
    }
    // The one visible button is the help button, which the step checked separately.
    EXPECT_EQ(toolBarButtons, 1);
    EXPECT_EQ(content->parentWidget(), &holder);

    // OK and Cancel of the window itself, with a vetoing accept callback.
    content->setWindowTitle("Wrapped");
    int asked = 0;
    {
        ZrTest::ModalDriver driver({whenShown([&] {
            auto *window = qobject_cast<ZrBaseWindow *>(content->window());
            ASSERT_NE(window, nullptr);
            EXPECT_EQ(window->windowTitle(), "Wrapped");
            EXPECT_FALSE(window->helpButton()->isVisible());
            window->stockToolButton(ZrBaseWindow::sbOk)->click();
            EXPECT_TRUE(window->isVisible());
            window->stockToolButton(ZrBaseWindow::sbCancel)->click();
        })});
        // The callback refuses the first five requests. The click on OK raises asked to 1, and
        // since 1 > 5 is false the window stays open; the click on Cancel then ends the run with
        // false.
        EXPECT_FALSE(ZrBaseWindow::ExecWidgetModalOkCancel(
            *content, &holder, [&asked] { return ++asked > 5; }, {}, ZrBaseWindow::wpParentCenter));
    }
    // Exactly one question also shows that Cancel does not consult the accept callback.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(content->parentWidget(), &holder);
}

// Runs at normal scale first and then at double scale, since the correction switched on for the
// second pass affects the windows made after it.
TEST_F(ZrBaseWindowTest, InfoAreaShowsTheHintOverAGradient)
{
    for (bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        ZrBaseWindow window;
        window.useStandardToolBar();
        auto *content = new ZrLabel("Content of the window", &window);
        content->setMinimumHeight(80);
        window.addWidget(content);
        QSignalSpy links(&window, &ZrBaseWindow::infoTextLinkActivated);
        window.setInfoText("Fill in the <a href=\"more\">fields</a> below.", true);
        window.resize(ZrHighDpi::getDpiAdjustedSize(420, 220, &window));
        window.show();
        auto *area = window.findChild<ZrInfoAreaWidget *>();
        ASSERT_NE(area, nullptr);
        // The area takes the second place in the form layout, although it was requested after the
        // content had been added.
        EXPECT_EQ(window.formLayout()->indexOf(area), 1);
        EXPECT_GE(area->height(), doubleDpi ? 84 : 42);
        ASSERT_NE(area->closeButton(), nullptr);
        // The button keeps 10 pixels from the top and right edges at both scales. The extra 1 is
        // there because right() is the last column inside: in an area 400 wide it is column 389,
        // leaving columns 390 to 399 free.
        EXPECT_EQ(area->closeButton()->geometry().topRight(),
                  QPoint(area->width() - 10 - 1, 10));
        QCoreApplication::processEvents();
        grab(window, doubleDpi ? "BaseWindowInfoArea-2x" : "BaseWindowInfoArea");
        const QImage label = area->label()->grab().toImage();
        const int x = 3;
        // Both samples lie near the left edge, in the third row from the top and the third from
        // the bottom. Between them red stays high, while green falls from at least 245 to about
        // 224 and blue from at least 240 to about 185.
        const QColor top = label.pixelColor(x, 2);
        const QColor bottom = label.pixelColor(x, label.height() - 3);
        EXPECT_GE(top.red(), 250);
        EXPECT_GE(top.green(), 245);
        EXPECT_GE(top.blue(), 240);
        EXPECT_GE(bottom.red(), 250);
        EXPECT_NEAR(bottom.green(), 224, 8);
        EXPECT_NEAR(bottom.blue(), 185, 12);
        // Emitting the label's own signal stands in for a click on the link; the window has to
        // pass it on as infoTextLinkActivated.
        emit area->label()->linkActivated("more");
        EXPECT_EQ(links.count(), 1);

        // The close button removes the area.
        area->closeButton()->click();
        // An object released with deleteLater() is still found by findChild until its
        // DeferredDelete event is delivered, so the event is sent here before looking.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.findChild<ZrInfoAreaWidget *>(), nullptr);
        window.setInfoText("Again", false);
        EXPECT_NE(window.findChild<ZrInfoAreaWidget *>(), nullptr);
        // An empty text removes the area, just as the close button does.
        window.setInfoText(QString(), false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(window.findChild<ZrInfoAreaWidget *>(), nullptr);
        // The correction outlives the window, so it is switched off before the next pass and the
        // tests that follow.
        ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
    }
}

TEST_F(ZrBaseWindowTest, WithoutToolBarStockButtonsAreStillMadeAndHelpMenuAddsAButton)
{
    ZrBaseWindow window(nullptr, {}, false);
    EXPECT_FALSE(window.hasToolBar());
    EXPECT_EQ(window.helpButton(), nullptr);
    ZrToolBarButton *save = window.addStockToolButton(ZrBaseWindow::sbSave);
    ASSERT_NE(save, nullptr);
    // With no tool bar to hold it, the button becomes a direct child of the window, and
    // stockToolButton still finds it.
    EXPECT_EQ(save->parentWidget(), &window);
    EXPECT_EQ(window.stockToolButton(ZrBaseWindow::sbSave), save);
    window.addHelpButtonMenu();
    ASSERT_NE(window.helpButton(), nullptr);
    const QList<QAction *> entries = window.helpButton()->menu()->actions();
    // The size has to be an ASSERT, because the lines below index into the list and would read
    // past its end if entries were missing.
    ASSERT_EQ(entries.size(), 6);
    EXPECT_EQ(entries[0], window.helpAction());
    EXPECT_EQ(entries[2]->text(), "About the program");
    EXPECT_EQ(entries[4]->text(), "Copy help alias");
}
