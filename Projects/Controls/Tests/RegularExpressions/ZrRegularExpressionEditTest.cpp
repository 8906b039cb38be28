/*
 * Exercises the regular expression edit, from its option letters and validators to its buttons,
 * shortcuts and windows. Conversions and validators are checked directly from tables; the
 * interactive tests put the edit in an active, focused window and send real key events. The popup
 * and the dialogs block in event loops of their own, so the steps to perform inside them are
 * scheduled before the call that opens them, and their results are read once that call has
 * returned.
 */
#include "ZrAction.h"
#include "ZrBaseWindow.h"
#include "ZrCheckBox.h"
#include "ZrControlsTestSupport.h"
#include "ZrLineEdit.h"
#include "ZrModalDriver.h"
#include "ZrRegularExpressionEdit.h"
#include "ZrRegularExpressionEditValidator.h"
#include "ZrRegularExpressionValidator.h"
#include "ZrToolButton.h"
#include "ZrTreeView.h"

#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using ZrRegularExpressionEditTest = ZrWidgetTest;
using EditOptions = QRegularExpression::PatternOptions;

// An upper limit: the waits using it return as soon as their condition holds.
constexpr int kEditWaitMs = 10000;

// The edit inside an active window, the line edit holding the focus.
class FocusedEditWindow
{
public:
    FocusedEditWindow()
    {
        window.resize(420, 200);
        auto *layout = new QVBoxLayout(&window);
        // The window owns the edit and deletes it, unless a test has deleted it earlier.
        edit = new ZrRegularExpressionEdit(&window);
        layout->addWidget(edit);
        // Takes up the spare height, so the edit stays at the top with room below it.
        layout->addStretch();
        window.show();
        // The window has to be active before its line edit can really receive the keyboard focus.
        QApplication::setActiveWindow(&window);
        lineEdit()->setFocus();
    }

    // Activation and focus may arrive late, so tests that send keys wait for this first; without
    // focus the keys and shortcuts would not reach the edit.
    bool ready() { return QTest::qWaitForWindowActive(&window) && QTest::qWaitFor([this] { return lineEdit()->hasFocus(); }, kEditWaitMs); }
    ZrLineEdit *lineEdit() const { return edit->findChild<ZrLineEdit *>(); }

    QWidget window;
    ZrRegularExpressionEdit *edit = nullptr;
};

QList<ZrToolButton *> editButtonsLeftToRight(ZrRegularExpressionEdit &edit)
{
    // findChildren() follows the object tree, not the screen. Sorting by x gives the visual order
    // and needs a layout that has already been applied.
    QList<ZrToolButton *> buttons = edit.findChildren<ZrToolButton *>();
    std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) { return a->x() < b->x(); });
    return buttons;
}

} // namespace

TEST_F(ZrRegularExpressionEditTest, OptionLettersConvertBothWays)
{
    const struct {
        const char *text;
        EditOptions options;
        // What ToString gives back, in a fixed letter order whatever the input order: "ucgxmsi" is
        // written as "ismxgcu". Unknown letters are dropped, capitals are not recognised and a
        // repeated letter counts once.
        const char *written;
    } cases[] = {
        {"", {}, ""},
        {"i", QRegularExpression::CaseInsensitiveOption, "i"},
        {"xq", QRegularExpression::ExtendedPatternSyntaxOption, "x"},
        {"ucgxmsi", EditOptions(QFlag(0x7f)), "ismxgcu"},
        {"IS", {}, ""},
        {"mm", QRegularExpression::MultilineOption, "m"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZrRegularExpressionEdit::FromString(c.text), c.options) << c.text;
        EXPECT_EQ(ZrRegularExpressionEdit::ToString(c.options), c.written) << c.text;
    }

    // The place of a letter is the bit number of its option: "i" is 1 << 0 = 1, "x" is 1 << 3 = 8
    // and "u" is 1 << 6 = 64. Together the seven bits make the 0x7f in the table above.
    const char letters[] = "ismxgcu";
    for (int i = 0; i < 7; ++i) {
        const auto option = QRegularExpression::PatternOption(1 << i);
        EXPECT_EQ(ZrRegularExpressionEdit::ToCharacter(option), QLatin1Char(letters[i]));
        EXPECT_EQ(ZrRegularExpressionEdit::FromCharacter(QLatin1Char(letters[i])), option);
    }
    // 3 is two options at once (1 and 2) and has no single letter, so the result is the null
    // character, as it is for no option.
    EXPECT_TRUE(ZrRegularExpressionEdit::ToCharacter(QRegularExpression::PatternOption(3)).isNull());
    EXPECT_TRUE(ZrRegularExpressionEdit::ToCharacter(QRegularExpression::NoPatternOption).isNull());
    EXPECT_EQ(ZrRegularExpressionEdit::FromCharacter(QLatin1Char('q')), QRegularExpression::NoPatternOption);

    // The unknown "q" is dropped here as well, leaving the option for "s".
    const QRegularExpression expression = ZrRegularExpressionEdit::CreateRegularExpression("a.b", "sq");
    EXPECT_EQ(expression.pattern(), "a.b");
    EXPECT_EQ(expression.patternOptions(), QRegularExpression::DotMatchesEverythingOption);
}

TEST_F(ZrRegularExpressionEditTest, SettersReportChangesOnlyWhenSomethingChanged)
{
    ZrRegularExpressionEdit edit;
    // A new edit starts out case insensitive.
    EXPECT_EQ(edit.getPatternOptionsStr(), "i");
    QSignalSpy options(&edit, &ZrRegularExpressionEdit::patternOptionsChanged);
    QSignalSpy patterns(&edit, &ZrRegularExpressionEdit::patternChanged);

    EXPECT_TRUE(edit.setPatternOptionsStr("xq"));
    EXPECT_EQ(edit.getPatternOptions(), QRegularExpression::ExtendedPatternSyntaxOption);
    EXPECT_EQ(edit.getPatternOptionsStr(), "x");
    // The comparison is made on the parsed options, not on the text: "xq" has already been reduced
    // to "x", so this is no change.
    EXPECT_FALSE(edit.setPatternOptionsStr("x"));
    EXPECT_FALSE(edit.setPatternOptions(QRegularExpression::ExtendedPatternSyntaxOption));
    // One signal for three calls; the two that returned false stayed silent.
    EXPECT_EQ(options.count(), 1);

    EXPECT_TRUE(edit.setPattern("a b"));
    EXPECT_FALSE(edit.setPattern("a b"));
    ASSERT_EQ(patterns.count(), 1);
    EXPECT_EQ(patterns.first().first().toString(), "a b");
    EXPECT_EQ(edit.getPattern(), "a b");
    // Extended syntax ignores the blank.
    EXPECT_TRUE(edit.createRegularExpression().match("xaby").hasMatch());
    // Setting the pattern leaves the options signal alone.
    EXPECT_EQ(options.count(), 1);

    EXPECT_TRUE(edit.setPlaceholderText("Pattern"));
    EXPECT_FALSE(edit.setPlaceholderText("Pattern"));
    EXPECT_EQ(edit.getPlaceholderText(), "Pattern");
}

TEST_F(ZrRegularExpressionEditTest, ValidatorMatchesAnywhereAndExplainsANonMatch)
{
    ZrRegularExpressionValidator validator(QRegularExpression("\\d\\d"), nullptr);
    const struct {
        const char *input;
        QValidator::State state;
        // The cursor position after the call, which starts at 0. For invalid input it ends up at
        // the length of the text: 2 for "ab", 3 for "x1y".
        int position;
    } cases[] = {
        {"12", QValidator::Acceptable, 0},
        {"a12b", QValidator::Acceptable, 0},
        {"1", QValidator::Intermediate, 0},
        {"", QValidator::Intermediate, 0},
        {"ab", QValidator::Invalid, 2},
        {"x1y", QValidator::Invalid, 3},
    };
    // "1" and the empty text could still grow into two digits at their end, so they are
    // intermediate. "x1y" cannot, whatever is appended, so it is invalid.
    for (const auto &c : cases) {
        QString input = c.input;
        int position = 0;
        QString message;
        // A starting value that must survive the call: this validator explains a mismatch by
        // message and cursor but reports no error position.
        int errorPosition = -7;
        EXPECT_EQ(validator.validate(input, position, &message, &errorPosition), c.state) << c.input;
        EXPECT_EQ(position, c.position) << c.input;
        EXPECT_EQ(errorPosition, -7) << c.input;
        EXPECT_EQ(message, c.state == QValidator::Invalid ? QString("No match found for pattern \"\\d\\d\"") : QString())
            << c.input;
        // Without the outputs, as a line edit asks.
        position = 0;
        EXPECT_EQ(validator.validate(input, position), c.state) << c.input;
        // Omitted outputs and explicit null pointers must both be accepted and give the same
        // state.
        EXPECT_EQ(validator.validate(input, position, nullptr, nullptr), c.state) << c.input;
    }

    // No expression, or a broken one, accepts everything.
    for (ZrRegularExpressionValidator *other :
         {new ZrRegularExpressionValidator(&validator), new ZrRegularExpressionValidator("(", {}, &validator)}) {
        // Both validators are children of the one above, which deletes them when the test ends.
        QString input = "anything";
        int position = 0;
        EXPECT_EQ(other->validate(input, position), QValidator::Acceptable) << other->regularExpression().pattern().toStdString();
    }
}

TEST_F(ZrRegularExpressionEditTest, ValidatorExpressionChangesAreAnnounced)
{
    ZrRegularExpressionValidator validator("\\d\\d", {}, nullptr);
    QSignalSpy changed(&validator, &ZrRegularExpressionValidator::regularExpressionChanged);
    // Setting an equal expression is no change, through either overload.
    EXPECT_FALSE(validator.setRegularExpression("\\d\\d", {}));
    EXPECT_FALSE(validator.setRegularExpression(QRegularExpression("\\d\\d")));
    // The pattern is the same, but other options make it a different expression.
    EXPECT_TRUE(validator.setRegularExpression("\\d\\d", QRegularExpression::CaseInsensitiveOption));
    EXPECT_TRUE(validator.setProperty("regularExpression", QRegularExpression("[a-c]+")));
    // One signal from the changed options and one from the property write, which must announce its
    // change just as the setter does.
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(validator.regularExpression(), QRegularExpression("[a-c]+"));
    EXPECT_EQ(validator.property("regularExpression").toRegularExpression().pattern(), "[a-c]+");
}

TEST_F(ZrRegularExpressionEditTest, BrokenPatternStaysTypeableAndShowsWhereItBreaks)
{
    FocusedEditWindow window;
    ASSERT_TRUE(window.ready());
    ZrLineEdit *line = window.lineEdit();
    // The second key arriving at all shows that the broken pattern after the first did not block
    // typing.
    QTest::keyClicks(line, "(a");
    EXPECT_EQ(window.edit->getPattern(), "(a");
    EXPECT_FALSE(window.edit->getPatternIsValid());
    EXPECT_TRUE(line->contentError());
    // The position counts characters from 0, so 2 is just behind "(a", where the closing
    // parenthesis is missed.
    EXPECT_EQ(line->contentErrorPosition(), 2u);
    EXPECT_FALSE(line->hasAcceptableInput());

    auto *validator = qobject_cast<const ZrRegularExpressionEditValidator *>(line->validator());
    ASSERT_NE(validator, nullptr);
    EXPECT_EQ(validator->parent(), window.edit);
    // validate() takes text and cursor by non-const reference, so both need variables.
    QString input = "(a";
    int position = 2;
    QString message;
    int errorPosition = -1;
    // Intermediate rather than invalid: a line edit refuses keys that lead to invalid text, and
    // "(" could then never be typed on the way to "(a)".
    EXPECT_EQ(validator->validate(input, position, &message, &errorPosition), QValidator::Intermediate);
    // The explanation is Qt's own text for the same pattern.
    EXPECT_EQ(message, QRegularExpression("(a").errorString());
    EXPECT_TRUE(message.contains("missing closing parenthesis")) << message.toStdString();
    EXPECT_EQ(errorPosition, 2);
    grab(*window.edit, "ZrRegularExpressionEdit-Error");

    // Completes "(a)", which clears the error without further action.
    QTest::keyClick(line, Qt::Key_ParenRight);
    EXPECT_TRUE(window.edit->getPatternIsValid());
    EXPECT_FALSE(line->contentError());
    // The validator reports the options of its edit, here still the initial "i".
    EXPECT_EQ(validator->getPatternOptions(), QRegularExpression::CaseInsensitiveOption);

    // Outside an edit the validator checks without options.
    ZrRegularExpressionEditValidator loose(nullptr);
    EXPECT_EQ(loose.getPatternOptions(), QRegularExpression::NoPatternOption);
}

TEST_F(ZrRegularExpressionEditTest, LineEditThenThreeSquareButtonsAtBothDpis)
{
    // The normal resolution has to come first, since nothing in the loop switches back from the
    // double one.
    for (bool doubleDpi : {false, true}) {
        if (doubleDpi)
            useDoubleDpi();
        FocusedEditWindow window;
        // Exposure is enough here: sizes and positions are read, but no keys are sent.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.window));
        ZrRegularExpressionEdit &edit = *window.edit;
        EXPECT_EQ(edit.frameStyle(), int(QFrame::StyledPanel));
        EXPECT_EQ(edit.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        const QList<ZrToolButton *> buttons = editButtonsLeftToRight(edit);
        ASSERT_EQ(buttons.size(), 3);
        // Taken from the line edit at the current resolution, so the expected square grows with it
        // and no pixel size is fixed here.
        const int side = window.lineEdit()->sizeHint().height();
        QStringList shortcuts;
        for (ZrToolButton *button : buttons) {
            EXPECT_EQ(button->size(), QSize(side, side));
            EXPECT_GT(button->x(), window.lineEdit()->x());
            // A click on a button leaves the keyboard focus in the line edit.
            EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
            EXPECT_FALSE(button->icon().isNull());
            ASSERT_NE(button->defaultAction(), nullptr);
            // The shortcut context covers a widget and its children, so the action must belong to
            // the edit itself to work while the line edit inside has the focus.
            EXPECT_TRUE(edit.actions().contains(button->defaultAction()));
            EXPECT_EQ(button->defaultAction()->shortcutContext(), Qt::WidgetWithChildrenShortcut);
            shortcuts << button->defaultAction()->shortcut().toString();
        }
        // Gathered from left to right, so this also fixes the order of the buttons: picker,
        // options, tester.
        EXPECT_EQ(shortcuts, QStringList({"Ctrl+P", "Ctrl+O", "Ctrl+T"}));
        // The action adds its shortcut to the tip.
        EXPECT_EQ(buttons[0]->defaultAction()->toolTip(), "Pick a predefined regular expression (Ctrl+P)");
        grab(edit, doubleDpi ? "ZrRegularExpressionEdit-2x" : "ZrRegularExpressionEdit");
    }
}

TEST_F(ZrRegularExpressionEditTest, ControlOOpensTheOptionsBelowAndTheBareLetterToggles)
{
    FocusedEditWindow window;
    ASSERT_TRUE(window.ready());
    QSignalSpy changed(window.edit, &ZrRegularExpressionEdit::patternOptionsChanged);

    // Filled while the popup is open and checked after it has closed.
    QStringList texts;
    QRect popupGeometry;
    bool toggled = false;
    // The popup runs its own event loop: a check that fails below still closes it.
    QTimer::singleShot(0, [&] {
        const auto closePopup = qScopeGuard([] {
            if (QWidget *popup = QApplication::activePopupWidget())
                popup->close();
        });
        QWidget *popup = QApplication::activePopupWidget();
        // A failed assertion leaves this lambda, not the test, so the variables outside keep their
        // initial values and the checks at the end fail too.
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
        popupGeometry = popup->frameGeometry();
        const QList<ZrCheckBox *> boxes = popup->findChildren<ZrCheckBox *>();
        ZrCheckBox *dotAll = nullptr;
        for (ZrCheckBox *box : boxes) {
            // A trailing "+" marks a checked box, so one list comparison covers order, labels and
            // states.
            texts << box->text() + (box->isChecked() ? "+" : "");
            // The box is found by the option value it carries, not by its label.
            if (box->property("PatternOption").toInt() == QRegularExpression::DotMatchesEverythingOption)
                dotAll = box;
        }
        ASSERT_NE(dotAll, nullptr);
        EXPECT_FALSE(dotAll->toolTip().isEmpty());
        grab(*popup, "ZrRegularExpressionEdit-Options");
        // Sent to the popup without a modifier: the letter alone must reach the right box.
        QTest::keyClick(popup, Qt::Key_S);
        toggled = QTest::qWaitFor([dotAll] { return dotAll->isChecked(); }, kEditWaitMs);
        // Escape closes the popup but does not take back the option toggled before, as the "is"
        // below shows.
        QTest::keyClick(popup, Qt::Key_Escape);
    });
    // Does not return until the popup has closed; the timer set above fires inside the popup's
    // loop.
    QTest::keyClick(window.lineEdit(), Qt::Key_O, Qt::ControlModifier);

    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(texts, QStringList({"&i - Case insensitive+", "&s - Dot matches everything", "&m - Multiline",
                                  "&x - Extended pattern syntax", "&g - Inverted greediness", "&c - Dont capture",
                                  "&u - Use unicode properties"}));
    EXPECT_TRUE(toggled);
    EXPECT_EQ(window.edit->getPatternOptionsStr(), "is");
    // One toggle, one signal; opening and closing add none.
    EXPECT_EQ(changed.count(), 1);
    // Below the edit, right edges aligned.
    const QRect editOnScreen(window.edit->mapToGlobal(QPoint(0, 0)), window.edit->size());
    // QRect::bottom() is the last row inside the rectangle, so a popup directly below starts at a
    // greater value.
    EXPECT_GE(popupGeometry.top(), editOnScreen.bottom());
    EXPECT_LE(std::abs(popupGeometry.right() - editOnScreen.right()), 1);

    // Closing without a change announces nothing.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape); });
    // The middle button's action opens the popup this time, the other way in besides the shortcut.
    // The timer must again be set first.
    editButtonsLeftToRight(*window.edit).at(1)->defaultAction()->trigger();
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ZrRegularExpressionEditTest, HiddenTesterIgnoresControlT)
{
    FocusedEditWindow window;
    ASSERT_TRUE(window.ready());
    window.edit->setShowTesterVisible(false);
    const QList<ZrToolButton *> buttons = editButtonsLeftToRight(*window.edit);
    // Hiding the tester keeps its button in the edit, so the button can still be looked up.
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_FALSE(buttons[2]->isVisible());
    // An invisible button alone would leave the shortcut working; the action has to be disabled as
    // well.
    EXPECT_FALSE(buttons[2]->defaultAction()->isEnabled());

    // A tester that opened anyway is closed again and noticed.
    bool opened = false;
    {
        ZrTest::ModalDriver closer({ZrTest::ModalDriver::Step(
            [&opened](QWidget *modal) {
                opened = true;
                modal->close();
                return true;
            },
            QStringLiteral("the tester"))});
        // An enabled action would block here until the driver ends the modal run.
        QTest::keyClick(window.lineEdit(), Qt::Key_T, Qt::ControlModifier);
    }
    // Checked after the inner block, when the driver is gone and the key has been handled.
    EXPECT_FALSE(opened);

    window.edit->setShowTesterVisible(true);
    EXPECT_TRUE(buttons[2]->isVisible());
    // Showing the tester again brings back both the button and its action.
    EXPECT_TRUE(buttons[2]->defaultAction()->isEnabled());
}

// Each window of the edit runs its own event loop; the edit deleted there, after the window was
// answered, is not touched once the loop has ended.
TEST_F(ZrRegularExpressionEditTest, AnEditDeletedWhileItsWindowRunsIsLeftAlone)
{
    // Called by name further down, so a renamed slot shows up as a failed invokeMethod and not as
    // a compile error.
    const char *const openers[] = {"showPicker", "editPatternOptions", "showTester"};
    for (const char *slot : openers) {
        SCOPED_TRACE(slot);
        FocusedEditWindow window;
        ASSERT_TRUE(window.ready());
        // Turns null when the edit is deleted, unlike the plain pointer in the window helper.
        QPointer<ZrRegularExpressionEdit> edit = window.edit;
        edit->setPattern(QStringLiteral("a+"));
        bool answered = false;
        // The options popup: an option toggled, the edit deleted, the popup closed.
        QTimer::singleShot(0, [&] {
            QWidget *popup = QApplication::activePopupWidget();
            // The timer and the driver are both set up for every slot. For the picker and the
            // tester no popup is open, so the timer does nothing and the driver answers.
            if (!popup)
                return;
            popup->findChildren<ZrCheckBox *>().value(0)->toggle();
            // Deleted while the popup is still open, so the code after the popup's loop resumes
            // without its edit.
            delete edit.data();
            popup->close();
            answered = true;
        });
        // The picker and the tester: a pattern chosen, the window accepted, the edit deleted.
        ZrTest::ModalDriver driver({ZrTest::ModalDriver::Step(
            [&](QWidget *modal) {
                auto *base = qobject_cast<ZrBaseWindow *>(modal);
                if (!base)
                    return false;
                // Selects the first row where the window has a tree view; a window without one is
                // simply accepted.
                if (auto *view = base->findChild<ZrTreeView *>())
                    view->selectionModel()->select(view->model()->index(0, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
                // Accepted first, deleted second: the opener resumes with a positive answer to
                // apply but no edit to apply it to.
                base->accept();
                delete edit.data();
                answered = true;
                return true;
            },
            QStringLiteral("the picker or the tester"))});
        // Runs the slot directly and returns when its window has closed. Coming back from here at
        // all is the main point of the test.
        EXPECT_TRUE(QMetaObject::invokeMethod(edit, slot));
        // Guards against a run in which no window opened and nothing was deleted.
        EXPECT_TRUE(answered);
        EXPECT_TRUE(edit.isNull());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    }
}
