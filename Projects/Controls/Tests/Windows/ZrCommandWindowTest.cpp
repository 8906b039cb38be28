/*
 * Exercises a window that offers a choice through large command buttons, and checks what its modal
 * execute() returns, where its buttons are placed and how its texts, option box and details area
 * behave. Contents are set up first; a ModalDriver step then acts while execute() blocks, and the
 * return value is compared afterwards. Two numberings meet here: buttonText and buttonDescription
 * count from the first button added, whereas the result of execute() counts from the last.
 */
#include "ZrCheckBox.h"
#include "ZrCommandLinkButton.h"
#include "ZrCommandWindow.h"
#include "ZrControlsTestSupport.h"
#include "ZrGridLayout.h"
#include "ZrGroupBox.h"
#include "ZrModalDriver.h"
#include "ZrStockIcon.h"

#include <QLabel>
#include <QTest>

#include <functional>

namespace {

using ZrCommandWindowTest = ZrWidgetTest;

// Returns the first command button with exactly this text, or null if there is none. The tests use
// the result unchecked, so a changed button text shows up as a crash rather than a failed check.
ZrCommandLinkButton *buttonNamed(ZrCommandWindow &window, const QString &text)
{
    for (auto *button : window.findChildren<ZrCommandLinkButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The order of the three addButton calls matters: the tests expect A, B and C at the indexes 0, 1
// and 2, and the results 2, 1 and 0 from execute().
void fill(ZrCommandWindow &window)
{
    window.setCaption("Installation errors");
    window.setDescription("Some errors occurred. Would you like to send us a <a href=\"log\">log file</a>?", true);
    window.addButton("A", ZrStockIcon::action_ok(16), "First choice", true);
    window.addButton("B", ZrIcon(), "Second choice", true);
    window.addButton("C", ZrStockIcon::action_cancel(16), "Last choice", true);
}

// A step of the modal window driver: runs the action while the command window is shown.
ZrTest::ModalDriver::Step whileShown(std::function<void()> action)
{
    return ZrTest::ModalDriver::Step(
        [action](QWidget *) {
            action();
            return true;
        },
        QStringLiteral("the command window"));
}

} // namespace

// With three buttons the result is 2 minus the index: A gives 2, B gives 1 and C gives 0. Endings
// without a button click give -1, and that includes accept() and Return, so the result does not
// tell accepting from rejecting.
TEST_F(ZrCommandWindowTest, ButtonsCountFromTheLastAddedAndNoClickGivesMinusOne)
{
    struct Case
    {
        const char *name;
        std::function<void(ZrCommandWindow &)> action;
        // Return value awaited from execute(), with -1 standing for no button.
        int expected;
    } cases[] = {
        {"A", [](ZrCommandWindow &w) { buttonNamed(w, "A")->click(); }, 2},
        {"B", [](ZrCommandWindow &w) { buttonNamed(w, "B")->click(); }, 1},
        {"C", [](ZrCommandWindow &w) { buttonNamed(w, "C")->click(); }, 0},
        {"Escape", [](ZrCommandWindow &w) { QTest::keyClick(&w, Qt::Key_Escape); }, -1},
        {"Return", [](ZrCommandWindow &w) { QTest::keyClick(&w, Qt::Key_Return); }, -1},
        {"accept", [](ZrCommandWindow &w) { w.accept(); }, -1},
        {"title bar", [](ZrCommandWindow &w) { w.close(); }, -1},
    };
    QWidget parent;
    parent.setGeometry(50, 50, 700, 500);
    parent.show();
    for (const Case &c : cases) {
        ZrCommandWindow window;
        fill(window);
        {
            ZrTest::ModalDriver driver({whileShown([&] { c.action(window); })});
            EXPECT_EQ(window.execute(&parent, ZrBaseWindow::wpParentCenter), c.expected) << c.name;
        }
    }

    // A click of an earlier run does not count for the next one.
    ZrCommandWindow window;
    // One window serves both runs on purpose. The first leaves a click on B behind, so the second,
    // ended by Return, gives -1 only if execute() forgets the earlier click.
    fill(window);
    {
        ZrTest::ModalDriver driver({whileShown([&] { buttonNamed(window, "B")->click(); })});
        EXPECT_EQ(window.execute(nullptr, ZrBaseWindow::wpScreenCenter), 1);
    }
    {
        ZrTest::ModalDriver driver({whileShown([&] { QTest::keyClick(&window, Qt::Key_Return); })});
        EXPECT_EQ(window.execute(nullptr, ZrBaseWindow::wpScreenCenter), -1);
    }
}

TEST_F(ZrCommandWindowTest, ContentTextsOptionAndLinks)
{
    ZrCommandWindow window;
    fill(window);
    EXPECT_EQ(window.buttonCount(), 3);
    EXPECT_EQ(window.buttonText(0), "A");
    EXPECT_EQ(window.buttonDescription(2), "Last choice");
    // An index past the end or below zero is answered with an empty string; with three buttons, 3
    // is the first one past the end.
    EXPECT_EQ(window.buttonText(3), QString());
    EXPECT_EQ(window.buttonDescription(-1), QString());
    EXPECT_TRUE(window.isInfoWin());
    EXPECT_NE(window.icon(), nullptr);
    QStringList links;
    window.setLinkActivatedCallback([&links](const QString &link) { links.append(link); });
    // The second argument is the initial state of the box. The step unticks it, so the false read
    // after the run must come from the box and not from this call.
    window.setOption("Do not ask again", true);

    {
        ZrTest::ModalDriver driver({whileShown([&] {
            grab(window, "CommandWindow");
            auto *box = window.findChild<ZrCheckBox *>();
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isChecked());
            EXPECT_EQ(box->text(), "Do not ask again");
            // The box lies under the buttons.
            EXPECT_GT(box->mapTo(&window, QPoint()).y(), buttonNamed(window, "C")->mapTo(&window, QPoint()).y());
            // Picks out the description by its text and emits the link signal on it, in place of a
            // real click. The callback must receive the plain link target "log".
            for (auto *label : window.findChildren<QLabel *>()) {
                if (label->text().contains("log file"))
                    emit label->linkActivated("log");
            }
            box->setChecked(false);
            buttonNamed(window, "C")->click();
        })});
        EXPECT_EQ(window.execute(nullptr, ZrBaseWindow::wpScreenCenter), 0);
    }
    EXPECT_FALSE(window.optionChecked());
    EXPECT_EQ(links, QStringList({"log"}));

    // Without caption and description both are hidden.
    ZrCommandWindow bare;
    bare.addButton("Only", ZrIcon(), QString(), true);
    {
        ZrTest::ModalDriver driver({whileShown([&] {
            int visibleTexts = 0;
            // Counts the visible labels directly in the window that carry no picture, so a label
            // showing an icon is left out. The bool adds 0 or 1 to the sum.
            for (auto *label : bare.findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
                visibleTexts += label->isVisible() && label->pixmap(Qt::ReturnByValue).isNull();
            EXPECT_EQ(visibleTexts, 0);
            bare.reject();
        })});
        EXPECT_EQ(bare.execute(nullptr, ZrBaseWindow::wpDefault), -1);
    }
}

// Buttons fill the grid row by row: with two columns, index i lands in row i / 2 and column i % 2,
// so E with index 4 is at row 2, column 0. The stock button does not take the free cell beside E
// but starts row 3 and spans both columns.
TEST_F(ZrCommandWindowTest, GridColumnsAndStockButtonsOnTheirOwnRow)
{
    ZrCommandWindow window;
    window.setButtonColumns(2);
    for (const char *name : {"A", "B", "C", "D", "E"})
        window.addButton(name, ZrIcon(), QString(), true);
    window.addStockButton(ZrBaseWindow::sbOk, "Confirm");
    auto *grid = window.findChild<ZrGridLayout *>();
    ASSERT_NE(grid, nullptr);
    // Describes a cell as row, column and column span, so that one string comparison covers all
    // three.
    auto cellOf = [grid](QWidget *widget) {
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(grid->indexOf(widget), &row, &column, &rowSpan, &columnSpan);
        return QString("%1,%2,%3").arg(row).arg(column).arg(columnSpan);
    };
    EXPECT_EQ(cellOf(buttonNamed(window, "A")), "0,0,1");
    EXPECT_EQ(cellOf(buttonNamed(window, "B")), "0,1,1");
    EXPECT_EQ(cellOf(buttonNamed(window, "D")), "1,1,1");
    EXPECT_EQ(cellOf(buttonNamed(window, "E")), "2,0,1");
    EXPECT_EQ(cellOf(buttonNamed(window, "OK")), "3,0,2");
    // The stock button shares the numbering of the others: after A to E it has index 5.
    EXPECT_EQ(window.buttonDescription(5), "Confirm");
}

// Covers the collapsible details box and the replacement of the description text by a widget.
TEST_F(ZrCommandWindowTest, DetailsAndDescriptionWidget)
{
    ZrCommandWindow window;
    window.setDescription("Plain text", false);
    auto *details = new QLabel("Details");
    window.addDetailsWidget(details);
    auto *box = window.findChild<ZrGroupBox *>();
    ASSERT_NE(box, nullptr);
    auto *description = new QLabel("Instead of the text");
    window.setDescriptionWidget(description);
    window.addButton("Go", ZrIcon(), QString(), true);
    {
        ZrTest::ModalDriver driver({whileShown([&] {
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->title(), "show details");
            EXPECT_FALSE(details->isVisible());
            // Taken while the box is still collapsed. Ticking it must show the details and also
            // make the window grow, at once and without another pass of the event loop.
            const int before = window.height();
            box->setChecked(true);
            EXPECT_TRUE(details->isVisible());
            EXPECT_GT(window.height(), before);
            EXPECT_TRUE(description->isVisible());
            // The replaced text may still have a label in the window; if it has, that label must
            // be hidden.
            for (auto *label : window.findChildren<QLabel *>()) {
                if (label->text() == "Plain text") {
                    EXPECT_FALSE(label->isVisible());
                }
            }
            window.reject();
        })});
        EXPECT_EQ(window.execute(nullptr, ZrBaseWindow::wpDefault), -1);
    }
}
