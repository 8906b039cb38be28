/*
 * Checks a grouping number edit and a double spin box against the locale, the range limits and the
 * delayed signals. The number edit regroups digits as they are typed, while its error mark follows
 * after a pause, so the tests read text and validity at once but wait before reading contentError.
 * Tests of the edit set the default locale before they create the widget, since a widget takes
 * over the locale in force at its creation.
 */
#include "ZrControlsTestSupport.h"
#include "ZrDoubleGroupLineEdit.h"
#include "ZrDoubleSpinBox.h"

#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Numeric edits read the default locale; each test sets its own and restores the previous.
class ZrNumericEditTest : public ZrWidgetTest
{
protected:
    // QLocale() is a copy of the current default, taken before a test replaces it.
    void SetUp() override { m_previous = QLocale(); }
    void TearDown() override
    {
        QLocale::setDefault(m_previous);
        ZrWidgetTest::TearDown();
    }

    QLocale m_previous;
};

} // namespace

TEST_F(ZrNumericEditTest, ShowsAndReadsInTheWidgetsLocale)
{
    struct Case {
        QLocale locale;
        const char *shown;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "1,234.50"},
        {QLocale(QLocale::German, QLocale::Germany), "1.234,50"},
    };
    for (const Case &c : cases) {
        QLocale::setDefault(c.locale);
        ZrDoubleGroupLineEdit edit(1234.5, nullptr);
        EXPECT_EQ(edit.text(), c.shown);
        EXPECT_TRUE(edit.isInputValid()) << c.shown;
        EXPECT_DOUBLE_EQ(edit.getDouble(), 1234.5) << c.shown;
        EXPECT_EQ(int(edit.alignment() & Qt::AlignHorizontal_Mask), int(Qt::AlignRight));
        // The lower bound is above zero, so 0 and -5 fall outside just like infinity, and the
        // field goes empty.
        for (double outside : {0.0, -5.0, std::numeric_limits<double>::infinity()}) {
            edit.setDouble(outside);
            EXPECT_TRUE(edit.text().isEmpty()) << outside;
        }
    }
}

TEST_F(ZrNumericEditTest, TypingGroupsAndMarksErrorsAfterAPause)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ZrDoubleGroupLineEdit edit;
    edit.setMaxValue(100000);
    edit.setMinValue(-10); // refused: the bound stays the smallest positive double
    QTest::keyClicks(&edit, "12345,6");
    EXPECT_EQ(edit.text(), "12.345,6");
    EXPECT_EQ(edit.cursorPosition(), edit.text().size());
    EXPECT_DOUBLE_EQ(edit.getDouble(), 12345.6);

    QSignalSpy delayed(&edit, &ZrLineEdit::textChangedDelayed);
    edit.clear();
    EXPECT_EQ(edit.getDouble(), 0);
    ASSERT_TRUE(delayed.wait(1500));
    EXPECT_TRUE(edit.contentError());
    edit.setDouble(5);
    ASSERT_TRUE(delayed.wait(1500));
    EXPECT_FALSE(edit.contentError());

    edit.setMaxValue(100);
    edit.clear();
    QTest::keyClicks(&edit, "150");
    EXPECT_EQ(edit.text(), "150");
    // 150 is above 100: the text stays but the value reads as 0. More digits can still be typed,
    // and a further 0 makes 1500, regrouped to "1.500".
    EXPECT_FALSE(edit.isInputValid());
    EXPECT_EQ(edit.getDouble(), 0);
    QTest::keyClicks(&edit, "0");
    EXPECT_EQ(edit.text(), "1.500");
    edit.setText("0");
    EXPECT_FALSE(edit.isInputValid()) << "zero is below the smallest positive bound";
}

TEST_F(ZrNumericEditTest, DoubleSpinBoxDelaysAndReportsReturn)
{
    ZrDoubleSpinBox box;
    box.setRange(0, 100);
    QSignalSpy delayed(&box, &ZrDoubleSpinBox::valueChangedDelayed);
    QSignalSpy direct(&box, QOverload<double>::of(&QDoubleSpinBox::valueChanged));
    box.stepUp();
    QTest::qWait(600);
    EXPECT_EQ(delayed.count(), 0);

    box.setDelayedEdit(true);
    for (int i = 0; i < 3; ++i) {
        box.stepUp();
        QTest::qWait(100);
    }
    ASSERT_TRUE(delayed.wait(1000));
    QTest::qWait(600);
    ASSERT_EQ(delayed.count(), 1);
    // The first step took the box from 0 to 1 with the delay off; three more reach 4. The delayed
    // signal carries this last value, while the direct one counts all four steps.
    EXPECT_DOUBLE_EQ(delayed.at(0).at(0).toDouble(), 4.0);
    EXPECT_EQ(direct.count(), 4);

    box.stepUp();
    box.setDelayedEdit(false);
    QTest::qWait(700);
    EXPECT_EQ(delayed.count(), 1);

    QSignalSpy returns(&box, &ZrDoubleSpinBox::returnPressed);
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(returns.count(), 2);
}
