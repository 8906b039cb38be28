/*
 * Checks a line edit and a frame that wraps one, through signal spies, palette colours and pixels
 * of grabbed images. A text change runs through the validator, if one is set, into an error state,
 * which is shown as a border or as the Base colour; the tests enter this path both by validating
 * text and by setting the error directly. The focus and clipboard tests first wait for an active
 * window, since keyboard focus depends on it.
 */
#include "ZrControlsTestSupport.h"
#include "ZrIcon.h"
#include "ZrLineEdit.h"
#include "ZrLineEditFrame.h"
#include "ZrValidator.h"

#include <QClipboard>
#include <QIntValidator>
#include <QSignalSpy>
#include <QTest>

namespace {

using ZrLineEditTest = ZrWidgetTest;

// Accepts "ok"; anything else fails at position 7.
class PositionValidator : public ZrValidator
{
public:
    // Writes message and position when the pointers are given, and leaves both untouched for "ok",
    // so a caller must reset its own variables.
    State validate(QString &input, int &, QString *message, int *position) const override
    {
        if (input == "ok")
            return Acceptable;
        if (message)
            *message = "bad";
        if (position)
            *position = 7;
        return Intermediate;
    }
};

QColor base(const QWidget &widget)
{
    return widget.palette().color(QPalette::Base);
}

} // namespace

TEST_F(ZrLineEditTest, ValidationSetsErrorAndPosition)
{
    ZrLineEdit edit;
    edit.setText("abc");
    EXPECT_FALSE(edit.contentError());
    edit.setContentError(true);
    edit.setText("abcd");
    EXPECT_TRUE(edit.contentError()) << "without a validator typing keeps the error state";

    QIntValidator numbers(0, 10);
    edit.setValidatorAndValidate(&numbers);
    EXPECT_TRUE(edit.contentError());
    EXPECT_FALSE(edit.isContentValid());
    edit.setText("5");
    EXPECT_TRUE(edit.isContentValid());

    PositionValidator positions;
    // The text is still "5", one character long, so the 7 read below can come from nowhere but the
    // validator.
    edit.setValidatorAndValidate(&positions);
    EXPECT_TRUE(edit.contentError());
    EXPECT_EQ(edit.contentErrorPosition(), 7u);
    // The validator writes no position for "ok", so the 0 shows that the edit drops the old 7
    // itself.
    edit.setText("ok");
    EXPECT_FALSE(edit.contentError());
    EXPECT_EQ(edit.contentErrorPosition(), 0u);

    ZrLineEdit preset("not validated", nullptr);
    EXPECT_FALSE(preset.contentError());
}

TEST_F(ZrLineEditTest, DelayedEditGivesOneSignalPerBurst)
{
    ZrLineEdit edit;
    edit.setDelayedEdit(true, 500);
    edit.setDelayedEdit(true, 500); // a second turn-on keeps one connection
    QSignalSpy finished(&edit, &ZrLineEdit::delayedEditFinished);
    QSignalSpy delayed(&edit, &ZrLineEdit::textChangedDelayed);
    // Edits about 100 ms apart restart the 500 ms pause, so nothing is due when the loop ends
    // after some 300 ms.
    for (const char *text : {"a", "ab", "abc"}) {
        edit.setText(text);
        QTest::qWait(100);
    }
    EXPECT_EQ(delayed.count(), 0);
    EXPECT_TRUE(delayed.wait(1000));
    // Waits longer than one interval after the first signal; a second connection or timer would
    // have raised the counts to 2 by then.
    QTest::qWait(600);
    EXPECT_EQ(finished.count(), 1);
    ASSERT_EQ(delayed.count(), 1);
    EXPECT_EQ(delayed.at(0).at(0).toString(), "abc");

    // Turning it off cancels the pending signal, and later edits stay silent.
    edit.setText("abcd");
    edit.setDelayedEdit(false, 500);
    edit.setText("abcde");
    QTest::qWait(700);
    EXPECT_EQ(delayed.count(), 1);
    EXPECT_EQ(finished.count(), 1);
}

TEST_F(ZrLineEditTest, SelectsAllOnChosenFocusReasons)
{
    QWidget window;
    auto *other = new QLineEdit(&window);
    auto *edit = new ZrLineEdit(&window);
    edit->move(0, 40);
    edit->setText("hello");
    edit->setSelectAllOnFocus(Qt::TabFocusReason, true);
    EXPECT_TRUE(edit->getSelectAllOnFocus(Qt::TabFocusReason));
    QSignalSpy gained(edit, &ZrLineEdit::gainedFocus);
    QSignalSpy lost(edit, &ZrLineEdit::lostFocus);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // The tab choice made above stays in force, so the first row selects although everyReason is
    // off, while the mouse row with the same setting does not.
    struct Case {
        Qt::FocusReason reason;
        bool everyReason;
        bool selected;
    } cases[] = {
        {Qt::TabFocusReason, false, true},
        {Qt::MouseFocusReason, false, false},
        {Qt::MouseFocusReason, true, true},
        {Qt::OtherFocusReason, true, true},
    };
    for (const Case &c : cases) {
        // Focus must leave the edit first, or setFocus() would change nothing; deselecting keeps a
        // selection from the previous row from passing as a new one.
        other->setFocus();
        edit->deselect();
        // Qt::NoFocusReason stands for every reason here; switching it off keeps the separate tab
        // choice.
        edit->setSelectAllOnFocus(Qt::NoFocusReason, c.everyReason);
        edit->setFocus(c.reason);
        EXPECT_EQ(edit->selectedText() == "hello", c.selected) << "reason " << c.reason << " every " << c.everyReason;
    }
    // The edit gains focus in the four rows but loses it at the start of rows two to four; after
    // the last row it keeps it.
    EXPECT_EQ(gained.count(), 4);
    EXPECT_EQ(lost.count(), 3);
    edit->resetSelectAllOnFocus();
    EXPECT_FALSE(edit->getSelectAllOnFocus(Qt::TabFocusReason));
}

TEST_F(ZrLineEditTest, ErrorBorderAndIconArePainted)
{
    // The normal scale has to run first, because nothing in the loop switches double scaling off
    // again.
    for (const bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        ZrLineEdit edit;
        edit.resize(200, 30);
        QPixmap blue(64, 64);
        blue.fill(Qt::blue);
        edit.setIcon(ZrIcon(QIcon(blue)));
        edit.setContentError(true);
        const QImage image = grab(edit, doubleDpi ? "ZrLineEdit-error-icon-2x" : "ZrLineEdit-error-icon");
        EXPECT_EQ(image.pixelColor(0, 15), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(100, 0), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(199, 15), QColor(Qt::red));
        EXPECT_EQ(image.pixelColor(100, 29), QColor(Qt::red));
        // The icon is a square inset by m + 2 from the top, bottom and right. At normal scale its
        // side is 30 - 2 * 4 = 22 and its centre lies at x = 200 - 4 - 11 = 185; at double scale
        // the side is 18 and the centre is again at 185.
        const int m = doubleDpi ? 4 : 2;
        const int side = 30 - 2 * (m + 2);
        EXPECT_EQ(image.pixelColor(200 - (m + 2) - side / 2, 15), QColor(Qt::blue));
        EXPECT_NE(image.pixelColor(200 - (m + 2) - side - 2, 15), QColor(Qt::blue)) << "icon of side " << side;

        edit.setContentError(false);
        const QImage clean = edit.grab().toImage();
        EXPECT_NE(clean.pixelColor(100, 0), QColor(Qt::red));
        EXPECT_EQ(clean.pixelColor(200 - (m + 2) - side / 2, 15), QColor(Qt::blue));
    }
}

TEST_F(ZrLineEditTest, BackgroundModeAndColours)
{
    ZrLineEdit edit;
    const QColor application = base(edit);
    edit.setValidatorColorMode(ZrLineEdit::Background);
    edit.setContentError(true);
    EXPECT_EQ(base(edit), QColor(Qt::red));
    edit.setBorderColorRed(Qt::yellow);
    EXPECT_EQ(base(edit), QColor(Qt::red)) << "a new colour shows at the next change";
    // Setting the same state again reapplies the colour, though the error flag does not change.
    edit.setContentError(true);
    EXPECT_EQ(base(edit), QColor(Qt::yellow));
    edit.setContentError(false);
    EXPECT_EQ(base(edit), application);

    edit.setReadAndCopyOnly(true);
    EXPECT_TRUE(edit.isReadOnly());
    EXPECT_EQ(base(edit), QColor(Qt::transparent));
    edit.setReadAndCopyOnly(false);
    EXPECT_FALSE(edit.isReadOnly());
    EXPECT_EQ(base(edit), application);
}

TEST_F(ZrLineEditTest, SizesForCharactersAndColumns)
{
    for (const bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        const int expected = doubleDpi ? 84 : 42;
        ZrLineEdit one;
        one.setWidthForCharacters(1);
        ZrLineEdit three;
        three.setWidthForCharacters(3);
        EXPECT_EQ(one.width(), expected);
        EXPECT_EQ(three.width(), expected);
    }
    ZrLineEdit edit;
    const QSize toolkit = edit.sizeHint();
    // The checks from here on compare the edit with its own hints, so they hold at whichever scale
    // the loop left behind; -1 drops the column minimum.
    edit.setMinimumTextColumns(40);
    const int wide = edit.sizeHint().width();
    edit.setMinimumTextColumns(2);
    EXPECT_GT(wide, edit.sizeHint().width());
    edit.setMinimumTextColumns(-1);
    EXPECT_EQ(edit.sizeHint(), toolkit);
    EXPECT_EQ(ZrLineEdit::GetDefaultHeight(), toolkit.height());
}

TEST_F(ZrLineEditTest, KeyPressedComesBeforeTheEditActs)
{
    ZrLineEdit edit;
    // "unset" tells a signal that did not fire from one that fired while the text was still empty.
    QString seen = "unset";
    QObject::connect(&edit, &ZrLineEdit::keyPressed, [&](QKeyEvent *) { seen = edit.text(); });
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(seen, "");
    EXPECT_EQ(edit.text(), "a");
}

TEST_F(ZrLineEditTest, PasswordEditLeavesTheClipboardUnchanged)
{
    QWidget window;
    auto *edit = new ZrLineEdit(&window);
    edit->setEchoMode(QLineEdit::Password);
    edit->setText("secret");
    edit->setReadAndCopyOnly(true);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QApplication::clipboard()->setText("before");
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Insert, Qt::ControlModifier);
    edit->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_TRUE(edit->toolTip().isEmpty());

    // The edit is still read-and-copy only, so a copy that works now shows that the password mode
    // blocked it before.
    edit->setEchoMode(QLineEdit::Normal);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "secret") << "a read-and-copy edit in Normal mode copies";
}

TEST_F(ZrLineEditTest, FrameForwardsAndShowsTheErrorBackground)
{
    ZrLineEditFrame frame;
    frame.resize(300, 30);
    ZrLineEdit *edit = frame.getLineEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->delayedEdit());
    EXPECT_EQ(edit->triggerInterval(), 500);
    EXPECT_EQ(base(*edit), QColor(Qt::white));

    QSignalSpy changed(&frame, &ZrLineEditFrame::textChanged);
    QSignalSpy delayed(&frame, &ZrLineEditFrame::textChangedDelayed);
    // setText() reports whether the text changed; the repeated "12" returns false and emits no
    // second textChanged.
    EXPECT_TRUE(frame.setText("12"));
    EXPECT_FALSE(frame.setText("12"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(delayed.wait(1500));
    EXPECT_EQ(delayed.at(0).at(0).toString(), "12");

    QIntValidator small(0, 5);
    frame.setValidatorAndValidate(&small);
    EXPECT_FALSE(frame.isContentValid());
    EXPECT_EQ(base(*edit), QColor(Qt::red));
    grab(frame, "ZrLineEditFrame-error");
    frame.setValidatorColor(ZrLineEditFrame::GetDefaultValidatorColor());
    EXPECT_EQ(base(*edit), QColor(Qt::red)) << "the new colour waits for the next validation";
    // validate() applies the stored colour although the text is still as wrong as before.
    EXPECT_FALSE(frame.validate());
    EXPECT_EQ(base(*edit), QColor("#ffebee"));
    frame.setText("3");
    EXPECT_TRUE(frame.isContentValid());
    EXPECT_EQ(base(*edit), QApplication::palette().color(QPalette::Base));

    frame.setToolTip("tip");
    EXPECT_EQ(edit->toolTip(), "tip");
    // The qualified call reads the frame's own tooltip past any override, so the tip is shown to
    // be held by the edit alone.
    EXPECT_TRUE(frame.QWidget::toolTip().isEmpty());
}
