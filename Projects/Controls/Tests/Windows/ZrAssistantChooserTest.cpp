/*
 * Drives the assistant chooser on its levels: the buttons, the widget that holds them and the
 * modal dialog around the widget. Items from makeItems go in; keys, wheel steps and clicks then
 * move the selected index or emit notifyAccepted, and the tests read both back through
 * getSelectedItem and a signal spy. Keys and wheel events that the widget does not use must be
 * left for others, which is checked as well. ExecModal blocks until the dialog closes, so its
 * steps are handed to a ModalDriver beforehand.
 */
#include "ZrAssistantChooserButton.h"
#include "ZrAssistantChooserDialog.h"
#include "ZrAssistantChooserItemImpl.h"
#include "ZrAssistantChooserWidget.h"
#include "ZrControlsTestSupport.h"
#include "ZrModalDriver.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <functional>

namespace {

using ChooserItem = std::shared_ptr<ZrAssistantChooserItem>;
using ChooserItems = std::vector<ChooserItem>;
using ZrAssistantChooserTest = ZrWidgetTest;

// Stock names, one drawn here and two from the icon theme.
const char *const iconNames[] = {"action_new", "wand", "email_open"};

// Counts from 1 so that "Item 3" belongs to key 3 and index 2. The icon names repeat after three:
// item 4 gives (4 - 1) % 3 = 0, the first name again.
ChooserItems makeItems(int count)
{
    ChooserItems items;
    for (int i = 1; i <= count; ++i)
        items.push_back(ZrAssistantChooserItemImpl::Create(QStringLiteral("Item %1").arg(i),
                                                           QStringLiteral("Tip %1").arg(i),
                                                           QStringLiteral("What %1").arg(i),
                                                           QString::fromLatin1(iconNames[(i - 1) % 3])));
    return items;
}

// How many pixels of the image differ from its corner pixel.
int paintedPixels(const QImage &image)
{
    // Takes the corner as background. On a checked button the corner belongs to the frame, so its
    // filling is counted too.
    const QRgb corner = image.pixel(0, 0);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) != corner;
    return count;
}

int selectedIndex(const ZrAssistantChooserWidget &widget)
{
    // Starts at -2, which is neither an index nor the -1 reported without entries, so a call that
    // leaves the variable alone is noticed.
    int index = -2;
    widget.getSelectedItem(&index);
    return index;
}

// The title is shown in a line edit; findChild takes the first one, and the result is dereferenced
// unchecked, so the widget must have one.
QString titleOf(ZrAssistantChooserWidget &widget)
{
    return widget.findChild<QLineEdit *>()->text();
}

// Records the key presses that reach it.
class ChooserKeyRecorder : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys.append(static_cast<QKeyEvent *>(event)->key());
        // Only listens: false lets the event continue to the watched object.
        return false;
    }
    QList<int> keys;
};


// The filter's answer, read directly.
class ExposedChooser : public ZrAssistantChooserWidget
{
public:
    using ZrAssistantChooserWidget::eventFilter;
    using ZrAssistantChooserWidget::ZrAssistantChooserWidget;
};

// Whether the chooser's filter consumed the wheel event.
bool sendWheel(ExposedChooser &widget, QPoint angle)
{
    // The pixel delta stays null, so the angle alone carries the movement; 120 is one notch of a
    // common mouse wheel.
    QWheelEvent event(QPointF(5, 5), widget.mapToGlobal(QPoint(5, 5)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    return widget.eventFilter(&widget, &event);
}

// Null when no modal window is open, and also when the open one is of another type.
ZrAssistantChooserDialog *activeChooser()
{
    return qobject_cast<ZrAssistantChooserDialog *>(QApplication::activeModalWidget());
}

} // namespace

TEST_F(ZrAssistantChooserTest, TitlesNumberTheFirstNineEntries)
{
    ChooserItems items = makeItems(10);
    items.insert(items.begin() + 3, nullptr); // skipped
    ZrAssistantChooserWidget widget(items);
    EXPECT_EQ(widget.findChildren<ZrAssistantChooserButton *>().size(), 10);
    EXPECT_EQ(titleOf(widget), QStringLiteral("Item 1 [1]"));
    // With nothing chosen yet, the first entry is the current one.
    EXPECT_EQ(widget.getSelectedItem(), items.front());

    EXPECT_TRUE(widget.setSelectedItem(items.back()));
    // The tenth entry has no digit key, so its title has no number in brackets.
    EXPECT_EQ(titleOf(widget), QStringLiteral("Item 10"));
    EXPECT_FALSE(widget.setSelectedItem(items.back())) << "already current";
    // This item has the same texts as the first entry but is another object, so entries are
    // matched by identity and not by title.
    EXPECT_FALSE(widget.setSelectedItem(makeItems(1).front())) << "not among the entries";
    EXPECT_FALSE(widget.setSelectedItem(nullptr));

    // Created after the setSelectedItem calls, so it counts only what the key causes.
    QSignalSpy accepted(&widget, &ZrAssistantChooserWidget::notifyAccepted);
    QTest::keyClick(&widget, Qt::Key_9);
    EXPECT_EQ(accepted.count(), 1);
    // The index skips the null entry: in the vector passed in, position 8 holds "Item 8", while
    // the widget's index 8 is "Item 9".
    EXPECT_EQ(selectedIndex(widget), 8);
    EXPECT_EQ(titleOf(widget), QStringLiteral("Item 9 [9]"));
}

TEST_F(ZrAssistantChooserTest, DigitKeysAcceptOnlyExistingEntries)
{
    struct Case
    {
        int entries;
        bool accepted;
    } cases[] = {{3, true}, {2, false}};
    for (const Case &c : cases) {
        QWidget parent;
        ChooserKeyRecorder recorder;
        // Qt passes a key press on to the parent only if the child ignores it, so the recorder
        // sees just the keys the chooser refused.
        parent.installEventFilter(&recorder);
        // Owned by the parent, which deletes it at the end of each round.
        auto *widget = new ZrAssistantChooserWidget(makeItems(c.entries), &parent);
        QSignalSpy accepted(widget, &ZrAssistantChooserWidget::notifyAccepted);
        QTest::keyClick(widget, Qt::Key_3);
        EXPECT_EQ(accepted.count(), c.accepted ? 1 : 0) << c.entries;
        // Key 3 means index 2; with two entries the selection stays on the first.
        EXPECT_EQ(selectedIndex(*widget), c.accepted ? 2 : 0) << c.entries;
        EXPECT_EQ(recorder.keys, c.accepted ? QList<int>() : QList<int>{Qt::Key_3}) << c.entries;
    }
}

TEST_F(ZrAssistantChooserTest, KeysAndWheelMoveTheSelection)
{
    ExposedChooser widget(makeItems(4));
    QSignalSpy accepted(&widget, &ZrAssistantChooserWidget::notifyAccepted);
    // Returns a function instead of sending at once, so that the table below can hold events for
    // later. The key and modifiers are captured by value because they are parameters that end with
    // this call.
    auto key = [&](int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [&widget, k, modifiers] {
            QKeyEvent event(QEvent::KeyPress, k, modifiers);
            QApplication::sendEvent(&widget, &event);
            // A key event starts out accepted and is ignored by a widget that has no use for it,
            // so the flag tells whether the chooser took it.
            return event.isAccepted();
        };
    };
    auto wheel = [&](int y) { return [&widget, y] { return sendWheel(widget, QPoint(0, y)); }; };
    // The rows form one sequence on the same widget, each starting where the one before ended, so
    // they cannot be reordered or removed singly. With four entries, Right goes from 0 to 1, two
    // Tabs lead to 3, and the next Right wraps to 0.
    struct Case
    {
        const char *name;
        std::function<bool()> send;
        // A wheel event without any angle is left unconsumed and moves nothing.
        bool consumed;
        // The selection after the event. In the last row the axis with the larger angle decides: x
        // = -120 moves forward from 0 to 1, whereas y = 10 would have moved back and wrapped to 3.
        int index;
    } cases[] = {
        {"Right", key(Qt::Key_Right), true, 1},
        {"Tab", key(Qt::Key_Tab), true, 2},
        {"Tab", key(Qt::Key_Tab), true, 3},
        {"Right wraps", key(Qt::Key_Right), true, 0},
        {"Left wraps", key(Qt::Key_Left), true, 3},
        {"Backtab", key(Qt::Key_Backtab, Qt::ShiftModifier), true, 2},
        {"PageUp", key(Qt::Key_PageUp), true, 0},
        {"PageDown", key(Qt::Key_PageDown), true, 3},
        {"Up is not handled", key(Qt::Key_Up), false, 3},
        {"wheel away", wheel(120), true, 2},
        {"wheel towards", wheel(-120), true, 3},
        {"wheel towards wraps", wheel(-120), true, 0},
        {"wheel zero", wheel(0), false, 0},
        {"horizontal wheel", [&] { return sendWheel(widget, QPoint(-120, 10)); }, true, 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.send(), c.consumed) << c.name;
        EXPECT_EQ(selectedIndex(widget), c.index) << c.name;
    }
    // Moving the selection never accepts it, not even when it wraps.
    EXPECT_EQ(accepted.count(), 0);
    // The second pair of parentheses runs the function that key() has just built.
    EXPECT_TRUE(key(Qt::Key_Return)());
    EXPECT_TRUE(key(Qt::Key_Enter)());
    EXPECT_EQ(accepted.count(), 2);

    // Without entries there is nothing to move to or accept.
    ExposedChooser empty {ChooserItems()};
    QSignalSpy emptyAccepted(&empty, &ZrAssistantChooserWidget::notifyAccepted);
    // The filter is called directly here, and false means that the event would travel on to its
    // target.
    for (int k : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Left, Qt::Key_PageDown, Qt::Key_1}) {
        QKeyEvent event(QEvent::KeyPress, k, Qt::NoModifier);
        EXPECT_FALSE(empty.eventFilter(&empty, &event)) << k;
    }
    EXPECT_FALSE(sendWheel(empty, QPoint(0, 120)));
    EXPECT_EQ(emptyAccepted.count(), 0);
    EXPECT_EQ(selectedIndex(empty), -1);
    EXPECT_EQ(empty.getSelectedItem(), nullptr);
    EXPECT_TRUE(titleOf(empty).isEmpty());
}

TEST_F(ZrAssistantChooserTest, FirstClickSelectsSecondAccepts)
{
    ZrAssistantChooserWidget widget(makeItems(3));
    widget.setBanner(QStringLiteral("Choose an assistant"));
    // Shown before the geometry is compared, because showing makes the layout place the buttons.
    widget.show();
    QSignalSpy accepted(&widget, &ZrAssistantChooserWidget::notifyAccepted);
    const auto buttons = widget.findChildren<ZrAssistantChooserButton *>();
    ASSERT_EQ(buttons.size(), 3);
    // Every button shows its icon, checked or not, side by side in item order.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(buttons.at(i)->icon().isNull()) << iconNames[i];
        EXPECT_GT(paintedPixels(buttons.at(i)->grab().toImage()), 40) << iconNames[i];
        // right() is the last column inside the rectangle, so buttons that touch still pass: one
        // 64 wide at 0 ends at 63, and the next may start at 64.
        if (i > 0)
            EXPECT_LT(buttons.at(i - 1)->geometry().right(), buttons.at(i)->geometry().left());
    }
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    EXPECT_EQ(selectedIndex(widget), 2);
    EXPECT_TRUE(buttons.at(2)->isChecked());
    EXPECT_FALSE(buttons.at(0)->isChecked());
    // The first click only moved the selection, since another button was current.
    EXPECT_EQ(accepted.count(), 0);
    grab(widget, "Windows/AssistantChooserWidget");
    QTest::mouseClick(buttons.at(2), Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    // The accepting click must not uncheck the button or lose the selection.
    EXPECT_EQ(selectedIndex(widget), 2);
}

TEST_F(ZrAssistantChooserTest, ExecModalReturnsTheAcceptedItemOrNull)
{
    const ChooserItems items = makeItems(3);
    // Runs one dialog from opening to closing. The driver has to exist before ExecModal blocks,
    // and drive must end with something that closes the dialog, or the call does not return.
    auto run = [&](std::function<void(ZrAssistantChooserDialog &)> drive, const ChooserItem &preselected = nullptr) {
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [drive](QWidget *modal) {
                auto *dialog = qobject_cast<ZrAssistantChooserDialog *>(modal);
                // Keeps drive away from a modal window that is not the chooser.
                if (!dialog)
                    return false;
                drive(*dialog);
                return true;
            },
            QStringLiteral("the chooser"))});
        return ZrAssistantChooserDialog::ExecModal(QStringLiteral("New"), QStringLiteral("Assistants"), items,
                                                   preselected, nullptr);
    };

    // The first click selects and leaves the dialog open; the second, on the same button, accepts
    // and closes it. The result is compared by pointer with the entry passed in.
    EXPECT_EQ(run([](ZrAssistantChooserDialog &dialog) {
                  EXPECT_EQ(dialog.windowTitle(), QStringLiteral("New"));
                  grab(dialog, "Windows/AssistantChooserDialog");
                  QWidget *button = dialog.findChildren<ZrAssistantChooserButton *>().at(1);
                  QTest::mouseClick(button, Qt::LeftButton);
                  EXPECT_TRUE(dialog.isVisible());
                  QTest::mouseClick(button, Qt::LeftButton);
              }),
              items.at(1));
    // Escape and close() give null although the first entry is selected all the time, so a
    // selection alone is no result.
    EXPECT_EQ(run([](ZrAssistantChooserDialog &dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }), nullptr);
    EXPECT_EQ(run([](ZrAssistantChooserDialog &dialog) { dialog.close(); }), nullptr);
    // The preselected item is not among the entries, so the first one stays current and Return
    // accepts it.
    EXPECT_EQ(run([](ZrAssistantChooserDialog &dialog) {
                  EXPECT_EQ(dialog.getSelectedItem(), dialog.findChild<ZrAssistantChooserWidget *>()->getSelectedItem());
                  QTest::keyClick(dialog.findChild<ZrAssistantChooserWidget *>(), Qt::Key_Return);
              }, makeItems(1).front()),
              items.at(0));
    // The digit overrides a valid preselection: it starts at index 1 and key 3 returns index 2.
    EXPECT_EQ(run([](ZrAssistantChooserDialog &dialog) {
                  QTest::keyClick(dialog.findChild<ZrAssistantChooserWidget *>(), Qt::Key_3);
              }, items.at(1)),
              items.at(2));

    {
        // Without entries nothing is shown; a window that came anyway does not block the test.
        ZrTest::ModalDriver driver;
        // The preselected item is not returned either, although it is a valid object.
        EXPECT_EQ(ZrAssistantChooserDialog::ExecModal(QStringLiteral("New"), QString(), ChooserItems(), items.at(0),
                                                      nullptr),
                  nullptr);
    }
    // None of the runs above may leave a modal chooser open.
    EXPECT_EQ(activeChooser(), nullptr);
}

TEST_F(ZrAssistantChooserTest, CheckedButtonIsFramedAndLightlyFilled)
{
    // The normal size has to come first, because the double factor is not taken back within the
    // loop.
    for (bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        const int edge = doubleDpi ? 128 : 64;
        ZrAssistantChooserWidget widget(makeItems(2));
        const auto buttons = widget.findChildren<ZrAssistantChooserButton *>();
        ASSERT_EQ(buttons.size(), 2);
        // The pixel positions below depend on this size, so a different one ends the test here.
        ASSERT_EQ(buttons.at(0)->size(), QSize(edge, edge));
        // Button 0 is checked without a click, since the widget starts on its first entry; button
        // 1 serves as the unchecked sample.
        const QImage checked = grab(*buttons.at(0), doubleDpi ? "Windows/AssistantChooserButton2x" : "Windows/AssistantChooserButton");
        const QImage unchecked = buttons.at(1)->grab().toImage();
        EXPECT_EQ(checked.pixelColor(0, 0), QColor(51, 153, 255));
        EXPECT_EQ(checked.pixelColor(0, edge / 2), QColor(51, 153, 255));
        EXPECT_NE(unchecked.pixelColor(0, 0), QColor(51, 153, 255));
        // Outside the icon's rectangle: the background under 20 of 255 parts of the blue.
        const QColor background = unchecked.pixelColor(2, 2);
        const QColor filled = checked.pixelColor(2, 2);
        const QColor blue(51, 153, 255);
        // For example, a background of 240 under the blue's red part of 51 gives (240 * 235 + 51 *
        // 20) / 255 = 225. The integer division cuts off the fraction and painting may round
        // differently, hence the tolerance of 2.
        auto blend = [](int under, int over) { return (under * 235 + over * 20) / 255; };
        EXPECT_NEAR(filled.red(), blend(background.red(), blue.red()), 2);
        EXPECT_NEAR(filled.green(), blend(background.green(), blue.green()), 2);
        EXPECT_NEAR(filled.blue(), blend(background.blue(), blue.blue()), 2);
    }
}
