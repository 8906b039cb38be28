/*
 * Checks an integer spin box for delayed value signals, Return and Enter handling, and its width
 * hint. Inside a burst the values change faster than the delay runs out, so one delayed signal
 * with the last value is expected beside the direct ones.
 */
#include "ZrControlsTestSupport.h"
#include "ZrSpinBox.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace {

using ZrSpinBoxTest = ZrWidgetTest;

} // namespace

TEST_F(ZrSpinBoxTest, DelayedValueSignalPerBurst)
{
    ZrSpinBox box;
    box.setRange(0, 100);
    QSignalSpy delayed(&box, &ZrSpinBox::valueChangedDelayed);
    QSignalSpy direct(&box, QOverload<int>::of(&QSpinBox::valueChanged));
    box.setValue(1);
    QTest::qWait(600);
    EXPECT_EQ(delayed.count(), 0) << "off by default";

    box.setDelayedEdit(true);
    for (int value : {2, 3, 4}) {
        box.setValue(value);
        QTest::qWait(100);
    }
    EXPECT_TRUE(delayed.wait(1000));
    QTest::qWait(600);
    ASSERT_EQ(delayed.count(), 1);
    EXPECT_EQ(delayed.at(0).at(0).toInt(), 4);
    // One change before the delay was turned on and three in the loop make four direct signals.
    EXPECT_EQ(direct.count(), 4);

    box.setValue(5);
    box.setDelayedEdit(false);
    QTest::qWait(700);
    EXPECT_EQ(delayed.count(), 1);
}

TEST_F(ZrSpinBoxTest, ReturnWithBlockedSignalsStillReachesTheBox)
{
    ZrSpinBox box;
    box.setRange(0, 100);
    QSignalSpy returns(&box, &ZrSpinBox::returnPressed);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(returns.count(), 1);
    box.findChild<QLineEdit *>()->setText("42");
    // Blocking mutes returnPressed, so the count stays at 1, but the value must still read 42
    // after Enter.
    box.blockSignals(true);
    QTest::keyClick(&box, Qt::Key_Enter, Qt::KeypadModifier);
    box.blockSignals(false);
    EXPECT_EQ(returns.count(), 1);
    EXPECT_EQ(box.value(), 42);
}

TEST_F(ZrSpinBoxTest, WidthHintFitsTheEditField)
{
    ZrSpinBox box;
    box.setRange(-5, 123456);
    box.setPrefix("$");
    const int withButtons = box.getWidthHintForButtonSymbols(QAbstractSpinBox::UpDownArrows);
    const int without = box.getWidthHintForButtonSymbols(QAbstractSpinBox::NoButtons);
    EXPECT_LT(without, withButtons);

    const QFontMetrics metrics(box.font());
    // The text is the prefix, the wider of the two bounds and a trailing space, with 2 pixels on
    // top. The style is then asked in reverse: a box of the hinted width must have an edit field
    // of exactly w.
    const int w = metrics.horizontalAdvance("$123456 ") + 2;
    QStyleOptionSpinBox option;
    option.initFrom(&box);
    option.buttonSymbols = QAbstractSpinBox::UpDownArrows;
    option.rect = QRect(0, 0, withButtons, box.sizeHint().height());
    option.subControls = QStyle::SC_All;
    option.frame = box.hasFrame();
    EXPECT_EQ(box.style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, &box).width(), w);
}
