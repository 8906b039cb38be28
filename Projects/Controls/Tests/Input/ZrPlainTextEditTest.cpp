/*
 * Checks a multi-line text edit for one delayed text signal per burst of keys and for its two ways
 * of showing an error, a coloured frame and a coloured background. The setters report whether they
 * changed something, and an error colour or mode set during an error is stored until the error
 * state next changes. The colour checks therefore alternate between setting a colour and switching
 * the error.
 */
#include "ZrControlsTestSupport.h"
#include "ZrPlainTextEdit.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using ZrPlainTextEditTest = ZrWidgetTest;

QColor baseColour(const QWidget &widget)
{
    return widget.palette().color(QPalette::Base);
}

} // namespace

TEST_F(ZrPlainTextEditTest, DelayedTextAfterAPause)
{
    ZrPlainTextEdit edit;
    QSignalSpy delayed(&edit, &ZrPlainTextEdit::textChangedDelayed);
    edit.setPlainText("quiet");
    QTest::qWait(300);
    EXPECT_EQ(delayed.count(), 0) << "off by default";

    edit.setDelayedEdit(true, 500);
    edit.setDelayedEdit(true, 500);
    for (const char *key : {"a", "b", "c"}) {
        QTest::keyClicks(&edit, key);
        QTest::qWait(100);
    }
    ASSERT_TRUE(delayed.wait(1000));
    // Longer than the 500 ms interval, so a second connection from the repeated call above would
    // show as a second signal.
    QTest::qWait(600);
    ASSERT_EQ(delayed.count(), 1);
    EXPECT_EQ(delayed.at(0).at(0).toString(), edit.toPlainText());

    QTest::keyClicks(&edit, "d");
    edit.setDelayedEdit(false, 500);
    QTest::qWait(700);
    EXPECT_EQ(delayed.count(), 1);
}

TEST_F(ZrPlainTextEditTest, ErrorFrameAndBackground)
{
    ZrPlainTextEdit edit("text", nullptr);
    edit.resize(200, 100);
    const QColor application = baseColour(edit);
    EXPECT_TRUE(edit.setContentError(true));
    EXPECT_FALSE(edit.setContentError(true));
    edit.show();
    const QImage framed = grab(edit, "ZrPlainTextEdit-error");
    // The left edge of the viewport at half its height, in the edit's own coordinates, because the
    // grabbed image covers the whole edit.
    const QPoint corner = edit.viewport()->mapTo(&edit, QPoint(0, edit.viewport()->height() / 2));
    EXPECT_EQ(framed.pixelColor(corner), QColor(Qt::red));

    EXPECT_TRUE(edit.setBackgroundColor(Qt::green));
    EXPECT_FALSE(edit.setBackgroundColor(Qt::green));
    EXPECT_TRUE(edit.setContentErrorColorMode(ZrPlainTextEdit::ErrorBackground));
    EXPECT_EQ(baseColour(edit), QColor(Qt::green)) << "the mode shows at the next error change";
    edit.setContentError(false);
    EXPECT_EQ(baseColour(edit), application) << "clearing restores the application palette, not green";
    edit.setContentError(true);
    EXPECT_EQ(baseColour(edit), QColor(Qt::red));
    EXPECT_TRUE(edit.setContentErrorColor(Qt::yellow));
    EXPECT_EQ(baseColour(edit), QColor(Qt::red));
    EXPECT_FALSE(edit.setContentErrorColor(Qt::yellow));
    EXPECT_TRUE(edit.getContentError());
}
