/*
 * Checks buttons, toggles, tool bars and the progress bar by driving them like a user or a caller
 * and then reading back state, geometry or pixels. Sizes are partly checked with doubled DPI,
 * which is switched on before the widgets concerned are created. The toggle tests depend on the
 * thumb's offset, which moves over time, so they either set it or wait for it before they look.
 */
#include "ZrCommandLinkButton.h"
#include "ZrControlsTestSupport.h"
#include "ZrIcon.h"
#include "ZrPrimaryActionsToolBar.h"
#include "ZrProgressBar.h"
#include "ZrQtTestWaits.h"
#include "ZrRadioButton.h"
#include "ZrStandardActions.h"
#include "ZrToggleButton.h"
#include "ZrToggleSwitch.h"
#include "ZrToolButton.h"
#include "ZrWidgetToolBar.h"

#include <QButtonGroup>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTest>
#include <QTimer>

namespace {

using ZrButtonsTest = ZrWidgetTest;

} // namespace

TEST_F(ZrButtonsTest, ProgressBarShowsDashesInItsResetState)
{
    ZrProgressBar bar;
    bar.setRange(0, 100);
    bar.setValue(0);
    // A value equal to the minimum is real progress and must not be mistaken for the reset state.
    EXPECT_FALSE(bar.getIsInResetState());
    bar.setFormat("%v of %m");
    bar.setTextVisibleInResetState(true);
    // In the reset state each placeholder becomes a dash and the rest of the format stays: "%v of
    // %m" gives "- of -", and "%p%" gives "-%".
    bar.nonMeasurableProgress();
    EXPECT_TRUE(bar.getIsInResetState());
    EXPECT_EQ(bar.text(), "- of -");
    bar.setTextVisibleInResetState(false);
    EXPECT_EQ(bar.text(), "");
    bar.setFormat("%p%");
    bar.setTextVisibleInResetState(true);
    EXPECT_EQ(bar.text(), "-%");
    // Created without a parent, the bar belongs to the caller.
    std::unique_ptr<ZrProgressBar> busy(ZrProgressBar::makeNonMeasurableProgress(nullptr));
    EXPECT_TRUE(busy->getIsInResetState());
    EXPECT_FALSE(busy->isTextVisible());
}

// The mnemonic letter has to work with and without Alt, and the signal has to carry the button's
// id in its group: 7 here, or -1 for a button in no group.
TEST_F(ZrButtonsTest, RadioMnemonicWithoutAltClicksChecksAndReportsTheGroupId)
{
    QWidget window;
    auto *first = new ZrRadioButton("&First", &window);
    auto *second = new ZrRadioButton("&Second", &window);
    second->move(0, 30);
    QButtonGroup group;
    group.addButton(first, 3);
    group.addButton(second, 7);
    first->setChecked(true);
    second->enableSecondaryShortcutHandlingWithoutAlt();
    QSignalSpy byShortcut(second, &ZrRadioButton::notifyActivatedByShortcut);
    window.show();
    QApplication::setActiveWindow(&window);
    // Qt delivers shortcuts only in the active window, so the key click has to wait for the
    // activation.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_S);
    QTRY_VERIFY(second->isChecked());
    ASSERT_GE(byShortcut.count(), 1);
    EXPECT_EQ(byShortcut.at(0).at(0).toInt(), 7);
    byShortcut.clear();
    // Checking the first button unchecks the second through the exclusive group, so the Alt
    // variant has something to change.
    first->setChecked(true);
    QTest::keyClick(&window, Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(second->isChecked());
    EXPECT_GE(byShortcut.count(), 1);

    ZrRadioButton lone("Lone");
    QSignalSpy doubleClicked(&lone, &ZrRadioButton::notifyActivatedByDoubleClick);
    QTest::mouseDClick(&lone, Qt::LeftButton);
    ASSERT_EQ(doubleClicked.count(), 1);
    EXPECT_EQ(doubleClicked.at(0).at(0).toInt(), -1);
}

TEST_F(ZrButtonsTest, RadioSecondaryShortcuts)
{
    ZrRadioButton button("&Save");
    button.enableSecondaryShortcutHandlingWithoutAlt(QKeySequence(Qt::Key_F2));
    // One action holds both sequences, the letter taken from "&Save" and the extra F2.
    ASSERT_EQ(button.actions().size(), 1);
    EXPECT_EQ(button.actions().at(0)->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_S), QKeySequence(Qt::Key_F2)}));
    button.setText("No mnemonic");
    // Enabling again after the mnemonic is gone must remove the earlier action; otherwise S would
    // go on activating the button.
    button.enableSecondaryShortcutHandlingWithoutAlt();
    EXPECT_TRUE(button.actions().isEmpty());
}

TEST_F(ZrButtonsTest, PrimaryActionsToolBarStaysAtTheTop)
{
    ZrPrimaryActionsToolBar bar;
    EXPECT_FALSE(bar.isMovable());
    EXPECT_EQ(bar.allowedAreas(), Qt::TopToolBarArea);
    // QMainWindow recognises a tool bar in its saved state by the object name, so renaming it
    // would lose stored layouts.
    EXPECT_EQ(bar.objectName(), "PrimaryActions");
    EXPECT_EQ(bar.windowTitle(), "Primary actions");
}

TEST_F(ZrButtonsTest, ToolButtonSwitchesAndConfigurators)
{
    ZrToolButton button;
    // The return value tells whether the setting changed, so repeating a value gives false.
    EXPECT_FALSE(button.setDoNotDrawMenuIndicator(false));
    EXPECT_TRUE(button.setDoNotDrawMenuIndicator(true));
    EXPECT_FALSE(button.setDoNotDrawMenuIndicator(true));
    QMenu menu;
    menu.addAction("Entry");
    button.setMenu(&menu);
    // The popup mode follows the menu: setting one splits the button, and removing it restores the
    // default.
    EXPECT_EQ(button.popupMode(), QToolButton::MenuButtonPopup);
    button.setText("Menu");
    button.resize(80, 25);
    const QImage without = grab(button, "toolbutton-no-indicator");
    button.setDoNotDrawMenuIndicator(false);
    const QImage with = grab(button, "toolbutton-with-indicator");
    EXPECT_NE(without, with);
    // The menu still opens.
    QTimer::singleShot(0, &menu, &QMenu::close);
    // showMenu() does not return until the menu is closed, so the timer that closes it had to be
    // queued first.
    button.showMenu();
    button.setMenu(nullptr);
    EXPECT_EQ(button.popupMode(), QToolButton::DelayedPopup);

    ZrAddAction action;
    EXPECT_FALSE(ZrToolButton::Configure(nullptr, &action));
    EXPECT_FALSE(ZrToolButton::ConfigurePopup(nullptr, &action));
    useDoubleDpi();
    std::unique_ptr<ZrToolButton> popup(ZrToolButton::CreatePopupForToolbar(&action));
    EXPECT_EQ(popup->defaultAction(), &action);
    EXPECT_TRUE(popup->autoRaise());
    EXPECT_EQ(popup->size(), QSize(70, 50));
    std::unique_ptr<ZrToolButton> icon(ZrToolButton::CreateIconOnly("bin", "Remove"));
    EXPECT_EQ(icon->size(), QSize(50, 50));
    EXPECT_EQ(icon->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(icon->icon().isNull());
}

TEST_F(ZrButtonsTest, WidgetToolBarOrderClearCountAndWidths)
{
    ZrWidgetToolBar bar;
    bar.resize(400, 45);
    EXPECT_EQ(bar.height(), 45);
    auto *a = ZrToolButton::CreateTextOnly("A", "", &bar);
    auto *b = ZrToolButton::CreateTextOnly("A much longer text", "", &bar);
    auto *push = new QPushButton("Push", &bar);
    bar.addWidget(a);
    bar.addWidget(b);
    bar.addWidget(push);
    bar.addSpacerItem(new QSpacerItem(5, 5));
    // The spacer is not counted, only the three widgets.
    EXPECT_EQ(bar.count(), 3);
    bar.show();
    grab(bar, "widget-toolbar");
    EXPECT_LT(a->x(), b->x());
    EXPECT_LT(b->x(), push->x());
    EXPECT_EQ(a->x(), 7);
    const int pushWidth = push->width();
    // Brings the tool buttons to the width of the widest one and leaves the push button as it was.
    bar.setHighestWidth();
    EXPECT_EQ(a->width(), b->width());
    EXPECT_EQ(a->maximumWidth(), b->sizeHint().width());
    EXPECT_EQ(push->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(push->width(), pushWidth);
    // With three widgets the valid indexes are 0 to 2; -1 and 3 must be ignored.
    bar.removeWidget(-1);
    bar.removeWidget(3);
    EXPECT_EQ(bar.count(), 3);
    // Removing takes the widget out of the bar and hides it, but it stays a child of the bar,
    // which still deletes it.
    bar.removeWidget(1);
    EXPECT_EQ(bar.count(), 2);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(b->parent(), &bar);
    bar.clear();
    EXPECT_EQ(bar.count(), 0);
    EXPECT_FALSE(a->isVisible());
    // A widget hidden by clear() can be added again and must reappear.
    bar.addWidget(push);
    EXPECT_EQ(bar.count(), 1);
    EXPECT_TRUE(push->isVisible());
}

TEST_F(ZrButtonsTest, ToggleSwitchPaintsTrackAndThumb)
{
    ZrToggleSwitch toggle;
    toggle.resize(toggle.sizeHint());
    EXPECT_EQ(toggle.sizeHint(), QSize(42, 22));
    EXPECT_EQ(toggle.offset(), 10);
    QImage image = grab(toggle, "toggle-off");
    // Column 36 shows the bare track, while column 10, equal to the offset, hits the thumb.
    EXPECT_EQ(image.pixelColor(36, 11), QColor(189, 189, 189));
    EXPECT_EQ(image.pixelColor(10, 11), QColor(Qt::white));
    toggle.setChecked(true);
    toggle.resize(42, 22); // ends the slide
    toggle.resize(toggle.sizeHint());
    toggle.setOffset(27);
    image = grab(toggle, "toggle-on");
    EXPECT_EQ(image.pixelColor(5, 11), QColor(47, 128, 237));
    EXPECT_EQ(image.pixelColor(27, 11), QColor(Qt::white));
    // Disabled: the track at alpha 100 and the thumb at alpha 180 over the background.
    toggle.setEnabled(false);
    image = grab(toggle, "toggle-disabled");
    const QColor background = image.pixelColor(41, 11);
    // Ordinary alpha blending per channel: red 47 at alpha 100 over a background of 240 gives (47
    // * 100 + 240 * 155) / 255 = 164.
    const auto blended = [&background](const QColor &color, int alpha) {
        return QColor((color.red() * alpha + background.red() * (255 - alpha)) / 255,
                      (color.green() * alpha + background.green() * (255 - alpha)) / 255,
                      (color.blue() * alpha + background.blue() * (255 - alpha)) / 255);
    };
    // Allows 2 steps per channel, since the painter may round differently from the integer
    // division above.
    const auto near = [](const QColor &a, const QColor &b) {
        return qAbs(a.red() - b.red()) <= 2 && qAbs(a.green() - b.green()) <= 2 && qAbs(a.blue() - b.blue()) <= 2;
    };
    const QColor track = blended(QColor(47, 128, 237), 100);
    EXPECT_TRUE(near(image.pixelColor(5, 11), track)) << image.pixelColor(5, 11).name().toStdString();
    // The thumb lies over the track.
    const QColor thumb((255 * 180 + track.red() * 75) / 255, (255 * 180 + track.green() * 75) / 255,
                       (255 * 180 + track.blue() * 75) / 255);
    // The thumb blends with the blended track, not with the background: a track red of 164 gives
    // (255 * 180 + 164 * 75) / 255 = 228.
    EXPECT_TRUE(near(image.pixelColor(27, 11), thumb)) << image.pixelColor(27, 11).name().toStdString();
}

TEST_F(ZrButtonsTest, ToggleSwitchSlidesFromWhereTheThumbIs)
{
    ZrToggleSwitch toggle;
    toggle.resize(42, 22);
    toggle.setChecked(true);
    QTest::qWait(30);
    const int midway = toggle.offset();
    // Reverses the switch while the slide may still be running; the thumb must come back to 10 and
    // not finish the old slide.
    toggle.setChecked(false);
    QTRY_COMPARE(toggle.offset(), 10);
    EXPECT_GE(midway, 10);
    toggle.setChecked(true);
    QResizeEvent resize(QSize(42, 22), QSize(42, 22));
    // Sent by hand because resize() to an unchanged size produces no event. The event must put the
    // thumb at its end position at once.
    QApplication::sendEvent(&toggle, &resize);
    EXPECT_EQ(toggle.offset(), 27);
}

TEST_F(ZrButtonsTest, ToggleButtonSwapsIconAndTip)
{
    useDoubleDpi();
    std::unique_ptr<ZrToggleButton> button(ZrToggleButton::factorySmall("bin", "Off", "find", "On"));
    EXPECT_EQ(button->size(), QSize(25, 25));
    const qint64 offIcon = button->icon().cacheKey();
    button->setChecked(true);
    EXPECT_EQ(button->toolTip(), "On");
    // QIcon has no comparison operator, so the cache key shows whether the icon was swapped.
    EXPECT_NE(button->icon().cacheKey(), offIcon);
    button->setChecked(false);
    EXPECT_EQ(button->toolTip(), "Off");
    // With only one icon and one tip set, checking the button must keep both.
    ZrToggleButton plain;
    plain.setIcon(ZrIcon::FromStock("bin"));
    plain.setToolTip("Only");
    plain.setChecked(true);
    EXPECT_EQ(plain.toolTip(), "Only");
    EXPECT_FALSE(plain.icon().isNull());
}

TEST_F(ZrButtonsTest, CommandLinkHeights)
{
    ZrCommandLinkButton plain("Title", nullptr);
    EXPECT_GE(plain.sizeHint().height(), 41);
    ZrCommandLinkButton described("Title", "A description", nullptr);
    EXPECT_GE(described.sizeHint().height(), 60);
    // Puts a space after every nine letters, because a text without gaps could not wrap and the
    // height would not depend on the width.
    described.setDescription(QString(300, QLatin1Char('w')).replace(QRegExp("(w{9})"), "\\1 "));
    EXPECT_GT(described.heightForWidth(150), described.heightForWidth(600));
    EXPECT_GE(plain.heightForWidth(100), 10 + plain.icon().actualSize(plain.iconSize()).height() + 10);
    described.resize(300, described.heightForWidth(300));
    grab(described, "command-link");
    useDoubleDpi();
    ZrCommandLinkButton doubled("Title", nullptr);
    // Twice the 41 required at normal DPI.
    EXPECT_GE(doubled.sizeHint().height(), 82);
}
