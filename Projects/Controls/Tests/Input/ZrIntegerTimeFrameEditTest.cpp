/*
 * Tests an edit for a span of time, made of two numbers and a unit inside a checkable group.
 * Values go in through the constructor or setValues and are read back with values(), which fills
 * both numbers and returns the unit. The check state decides which parts of the row are shown, so
 * the last test toggles it and looks at the labels, spin boxes and unit list.
 */
#include "ZrControlsTestSupport.h"
#include "ZrIntegerTimeFrameEdit.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>

namespace {

using ZrIntegerTimeFrameEditTest = ZrWidgetTest;

// Direct children only; a spin box nested deeper would not be returned.
QList<QDoubleSpinBox *> spinBoxes(ZrIntegerTimeFrameEdit &edit)
{
    return edit.findChildren<QDoubleSpinBox *>(QString(), Qt::FindDirectChildrenOnly);
}

// The text must match exactly, spaces included, as in " - ". Returns null if no label fits.
QLabel *labelWithText(ZrIntegerTimeFrameEdit &edit, const QString &text)
{
    for (QLabel *label : edit.findChildren<QLabel *>())
        if (label->text() == text)
            return label;
    return nullptr;
}

} // namespace

TEST_F(ZrIntegerTimeFrameEditTest, ValuesAndUnitsRoundTrip)
{
    ZrIntegerTimeFrameEdit fresh;
    // Starting at -1 proves that values() writes both numbers even when they are 0.
    double from = -1, to = -1;
    EXPECT_EQ(fresh.values(from, to), ZrTimeModeHours);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);
    EXPECT_FALSE(fresh.isChecked());
    EXPECT_TRUE(fresh.isCheckable());

    fresh.setValues(3, 9, ZrTimeModeWeeks);
    QPair<double, double> range;
    EXPECT_EQ(fresh.values(range), ZrTimeModeWeeks);
    EXPECT_EQ(range, qMakePair(3.0, 9.0));

    // A unit outside the list selects nothing, and nothing reads as 0.
    fresh.setValues(1, 2, ZrTimeMode(7));
    EXPECT_EQ(fresh.values(from, to), ZrTimeMode(0));
    // The returned 0 is also the number of Minutes, so only the index of -1 tells an empty
    // selection from that unit.
    EXPECT_EQ(fresh.findChild<QComboBox *>()->currentIndex(), -1);

    const QStringList units {"Minutes", "Hours", "Days", "Weeks", "Month", "Years"};
    auto *combo = fresh.findChild<QComboBox *>();
    ASSERT_EQ(combo->count(), units.size());
    for (int i = 0; i < units.size(); ++i) {
        EXPECT_EQ(combo->itemText(i), units[i]);
        // The data of an entry equals its position, so the list order and the numbers of the units
        // have to stay in step.
        EXPECT_EQ(combo->itemData(i, Qt::UserRole).toInt(), i);
    }
    // A retranslation leaves the first unit selected.
    fresh.setValues(1, 2, ZrTimeModeYears);
    fresh.retranslateUi();
    EXPECT_EQ(fresh.values(from, to), ZrTimeModeMinutes);
}

TEST_F(ZrIntegerTimeFrameEditTest, TheFirstConstructorKeepsTheGivenDecimalsOfItsValues)
{
    // Values are rounded to the given number of decimals: with 3, 5.6789 becomes 5.679 and 1.234
    // stays. With 1, as below, 1.26 becomes 1.3 and 2.44 becomes 2.4.
    ZrIntegerTimeFrameEdit edit("Span", 1.234, 5.6789, 3, false, ZrTimeModeDays, nullptr);
    double from = 0, to = 0;
    EXPECT_EQ(edit.values(from, to), ZrTimeModeDays);
    EXPECT_DOUBLE_EQ(from, 1.234);
    EXPECT_DOUBLE_EQ(to, 5.679);
    EXPECT_EQ(edit.title(), "Span");

    ZrIntegerTimeFrameEdit one("Span", 1.26, 2.44, 1, true, ZrTimeModeDays, nullptr);
    one.values(from, to);
    EXPECT_DOUBLE_EQ(from, 1.3);
    EXPECT_DOUBLE_EQ(to, 2.4);

    edit.setRange(1, 2, 10, 20);
    // Both numbers lie outside the range and are clamped instead of refused: 0 is raised to 1 and
    // 30 lowered to 20.
    edit.setValues(0, 30, ZrTimeModeDays);
    edit.values(from, to);
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 20);
}

TEST_F(ZrIntegerTimeFrameEditTest, TheCheckStateShowsAndCollapsesTheRow)
{
    ZrIntegerTimeFrameEdit edit("Span", 1, 2, 0, false, ZrTimeModeDays, nullptr);
    edit.setShowSepAfter(true, "ago");
    edit.show();
    QLabel *separator = labelWithText(edit, " - ");
    QLabel *trailing = labelWithText(edit, "ago");
    ASSERT_NE(separator, nullptr);
    ASSERT_NE(trailing, nullptr);
    auto *combo = edit.findChild<QComboBox *>();
    // isHidden() reads the widget's own hidden state, so these checks do not depend on whether the
    // window is on screen.
    EXPECT_TRUE(separator->isHidden());
    EXPECT_EQ(edit.styleSheet(), "border:0px;");

    edit.setChecked(true);
    for (QDoubleSpinBox *box : spinBoxes(edit)) {
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(box->buttonSymbols(), QAbstractSpinBox::NoButtons);
    }
    EXPECT_FALSE(separator->isHidden());
    EXPECT_FALSE(trailing->isHidden());
    EXPECT_TRUE(combo->isHidden()); // showUnit false
    // The style sheet that removes the border belongs to the collapsed state and has to be gone
    // once the row is shown.
    EXPECT_EQ(edit.styleSheet(), QString());
    grab(edit, "IntegerTimeFrameEdit");

    // The trailing label follows a changed flag only at the next toggle.
    edit.setShowSepAfter(false, "later");
    EXPECT_FALSE(trailing->isHidden());
    edit.setChecked(false);
    edit.setChecked(true);
    EXPECT_TRUE(trailing->isHidden());

    // On a checked edit, clear() also unchecks it, which hides the row again, and both numbers
    // read as 0 afterwards.
    edit.clear();
    EXPECT_FALSE(edit.isChecked());
    EXPECT_TRUE(separator->isHidden());
    double from = -1, to = -1;
    edit.values(from, to);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 0);

    // Unchecked: clear only zeroes the values.
    edit.setValues(4, 5, ZrTimeModeDays);
    edit.clear();
    edit.values(from, to);
    EXPECT_EQ(to, 0);
    EXPECT_FALSE(edit.isChecked());
}
