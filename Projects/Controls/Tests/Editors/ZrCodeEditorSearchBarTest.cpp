/*
 * Drives the search bar against a live editor and checks what the user would see: the selection,
 * the status text, the highlights and the document. The Fixture opens the bar on a given text; a
 * test then sets term and options, calls find or replace, and compares selections as start and end
 * positions. Bar and editor share the text cursor, so the result of one step is where the next one
 * begins, and the order of the calls in a test matters. The go-to-line dialog is modal and is
 * operated by a driver set up before it opens.
 */
#include "ZrCodeEditorSearchBar.h"
#include "ZrCodeEditorTestSupport.h"
#include "ZrLabel.h"
#include "ZrPushButton.h"
#include "ZrSpinBox.h"

#include <QCheckBox>
#include <QShortcut>
#include <memory>

namespace CodeEditorSearchBarTest {

using namespace ZrCodeEditorTesting;

// Highlights are looked up by this colour, so it has to equal the one the editor uses for search
// matches.
const QColor kSearchMatch(255, 200, 120);

// An editor with a bar that is open.
struct Fixture
{
    // The text is set before the bar opens, which leaves the cursor at 0 with nothing selected, so
    // no term is taken over from the editor.
    explicit Fixture(const QString &text)
    {
        editor.setPlainText(text);
        editor.resize(400, 300);
        editor.show();
        bar.showFind();
    }
    // Start is never greater than end, whichever way the selection was made; the two are equal
    // when nothing is selected.
    std::pair<int, int> selection() const
    {
        return {editor.textCursor().selectionStart(), editor.textCursor().selectionEnd()};
    }
    void select(int start, int end)
    {
        QTextCursor cursor(editor.document());
        cursor.setPosition(start);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }
    QString status() const
    {
        // The status label is the one label without a fixed text.
        for (ZrLabel *label : bar.findChildren<ZrLabel *>()) {
            if (!label->isEnabled())
                return label->text();
        }
        return QStringLiteral("<none>");
    }
    // Compares the whole caption, so "Replace" does not find "Replace all"; the result is null if
    // no button has that text.
    ZrPushButton *button(const QString &text) const
    {
        for (ZrPushButton *b : bar.findChildren<ZrPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    // Must stay above the bar: members are built in this order and destroyed in reverse, and the
    // bar holds a pointer to the editor.
    Exposed<ZrCodeEditor> editor;
    ZrCodeEditorSearchBar bar {&editor};
};

using Span = std::pair<int, int>;


using ZrCodeEditorSearchBarTest = ZrWidgetTest;

TEST_F(ZrCodeEditorSearchBarTest, IncrementalSearchGrowsInPlaceAndFindWrapsBothWays)
{
    Fixture f(QStringLiteral("abd abc abc"));
    f.bar.setSearchText(QStringLiteral("a"));
    EXPECT_EQ(f.selection(), Span(0, 1));
    f.bar.setSearchText(QStringLiteral("ab"));
    EXPECT_EQ(f.selection(), Span(0, 2));
    // The match at 0 can grow to "ab" but not to "abc", because the text there is "abd"; the
    // selection therefore moves on to 4..7.
    f.bar.setSearchText(QStringLiteral("abc"));
    EXPECT_EQ(f.selection(), Span(4, 7));
    EXPECT_EQ(f.status(), "2 match(es)");
    f.bar.showReplace();
    f.bar.resize(760, f.bar.sizeHint().height());
    grab(f.bar, "CodeEditorSearchBar");

    EXPECT_TRUE(f.bar.findNext());
    EXPECT_EQ(f.selection(), Span(8, 11));
    // 8..11 is the last match, so the search wraps to the first one at 4; findPrevious() below
    // wraps the other way.
    EXPECT_TRUE(f.bar.findNext());
    EXPECT_EQ(f.selection(), Span(4, 7));
    EXPECT_TRUE(f.bar.findPrevious());
    EXPECT_EQ(f.selection(), Span(8, 11));
    EXPECT_TRUE(f.bar.findPrevious());
    EXPECT_EQ(f.selection(), Span(4, 7));

    f.bar.setSearchText(QStringLiteral("xyz"));
    EXPECT_EQ(f.status(), "No matches");
    EXPECT_FALSE(f.bar.findNext());
    // A failed search still moves the cursor and drops the selection: forwards it ends at the
    // start of the text, backwards at its end, 11.
    EXPECT_EQ(f.selection(), Span(0, 0));
    EXPECT_FALSE(f.bar.findPrevious());
    EXPECT_EQ(f.selection(), Span(11, 11));
    f.bar.setSearchText(QString());
    // An empty term gives an empty status, not "No matches".
    EXPECT_EQ(f.status(), QString());
    EXPECT_FALSE(f.bar.findNext());
}

TEST_F(ZrCodeEditorSearchBarTest, StatusAndExpressionOptions)
{
    Fixture f(QStringLiteral("a b ab A"));
    f.bar.setUsesRegularExpression(true);
    // The open group makes the pattern invalid, which has its own status text, highlights nothing
    // and makes a search fail.
    f.bar.setSearchText(QStringLiteral("(a"));
    EXPECT_EQ(f.status(), "Invalid expression");
    EXPECT_TRUE(spans(f.editor, kSearchMatch).empty());
    EXPECT_FALSE(f.bar.findNext());

    for (QCheckBox *box : f.bar.findChildren<QCheckBox *>()) {
        if (box->text() == "Whole words")
            box->setChecked(true);
    }
    f.bar.setSearchText(QStringLiteral("a|b"));
    // The group keeps both word boundaries around the whole alternation; without it "\ba|b\b"
    // would also match inside "ab". The matches are "a", "b" and "A", hence 3.
    EXPECT_EQ(f.bar.getSearchRegularExpression().pattern(), "\\b(?:a|b)\\b");
    EXPECT_TRUE(f.bar.getSearchRegularExpression().patternOptions() & QRegularExpression::CaseInsensitiveOption);
    EXPECT_EQ(f.status(), "3 match(es)");
    EXPECT_EQ(f.bar.getFindFlags(), QTextDocument::FindWholeWords);

    for (QCheckBox *box : f.bar.findChildren<QCheckBox *>()) {
        if (box->text() == "Match case")
            box->setChecked(true);
    }
    // Ticking the box refreshes the status without a new search text: "A" no longer matches, so 3
    // becomes 2.
    EXPECT_EQ(f.status(), "2 match(es)");

    f.bar.setUsesRegularExpression(false);
    // In plain mode there is no expression to hand out, so the pattern is empty although a search
    // text is set.
    EXPECT_EQ(f.bar.getSearchRegularExpression().pattern(), QString());

    // 2500 occurrences exceed the counting limit of 2000, which the status shows with a plus sign
    // instead of an exact number.
    f.editor.setPlainText(QString(QStringLiteral("x ")).repeated(2500));
    f.bar.setSearchText(QStringLiteral("x"));
    EXPECT_EQ(f.status(), "2000+ matches");

    f.bar.hideBar();
    EXPECT_TRUE(f.bar.isHidden());
    // Hiding the bar also takes its highlight out of the editor.
    EXPECT_EQ(f.editor.getSearchHighlightTerm(), QString());
}

TEST_F(ZrCodeEditorSearchBarTest, ReplaceCurrentNeedsAWholeMatch)
{
    Fixture f(QStringLiteral("foo bar foo foooo"));
    f.bar.showReplace();
    f.bar.setSearchText(QStringLiteral("foo"));
    f.bar.setReplaceText(QStringLiteral("X"));
    // Not a match: only the next one is selected.
    f.select(4, 7);
    // True does not mean that text was replaced: moving to the next match counts as success too,
    // so the document has to be compared as well.
    EXPECT_TRUE(f.bar.replaceCurrent());
    EXPECT_EQ(f.editor.toPlainText(), "foo bar foo foooo");
    EXPECT_EQ(f.selection(), Span(8, 11));
    EXPECT_TRUE(f.bar.replaceCurrent());
    EXPECT_EQ(f.editor.toPlainText(), "foo bar X foooo");
    // The replacement is followed by a search for the next match. "X" is two characters shorter
    // than "foo", so "foooo" now starts at 10 instead of 12.
    EXPECT_EQ(f.selection(), Span(10, 13));

    // An expression that matches only a part of the selection does not replace it.
    f.bar.setUsesRegularExpression(true);
    f.bar.setSearchText(QStringLiteral("fo+"));
    // Selects "foo bar", which contains a match but is not one. The search goes on behind the
    // selection, so it finds "foooo" at 10..15 and not the "foo" at 0.
    f.select(0, 7);
    EXPECT_TRUE(f.bar.replaceCurrent());
    EXPECT_EQ(f.editor.toPlainText(), "foo bar X foooo");
    EXPECT_EQ(f.selection(), Span(10, 15));

    // Captures come from the document's own match: a lookbehind sees the text before it.
    f.editor.setPlainText(QStringLiteral("xy zy"));
    f.bar.setSearchText(QStringLiteral("(?<=x)y"));
    f.bar.setReplaceText(QStringLiteral("[$0]"));
    f.select(0, 0);
    EXPECT_TRUE(f.bar.findNext());
    EXPECT_EQ(f.selection(), Span(1, 2));
    EXPECT_TRUE(f.bar.replaceCurrent());
    // Matching the selected "y" on its own would fail, as the "x" that the lookbehind needs lies
    // outside the selection.
    EXPECT_EQ(f.editor.toPlainText(), "x[y] zy");

    f.bar.setSearchText(QString());
    EXPECT_FALSE(f.bar.replaceCurrent());
}

TEST_F(ZrCodeEditorSearchBarTest, ReplaceAllIsOneUndoStepAndEndsOnEmptyMatches)
{
    // One run of replaceAll(): expression switches between a plain term and a regular expression,
    // and count is the expected return value.
    struct Case
    {
        const char *name;
        const char *text;
        bool expression;
        const char *search;
        const char *replace;
        const char *expected;
        int count;
    } cases[] = {
        {"plain, case-insensitive", "Ab ab aB", false, "ab", "x", "x x x", 3},
        {"captures", "a1 a2 a3", true, "a(\\d)", "<$1>", "<1> <2> <3>", 3},
        {"line starts", "one\ntwo\nthree", true, "^", "// ", "// one\n// two\n// three", 3},
        {"empty and non-empty", "b", true, "a*", "x", "xbx", 2},
        {"lookbehind", "xy zy", true, "(?<=x)y", "[$0]", "x[y] zy", 1},
        {"word boundary", "ab cd", true, "\\b", "|", "|ab| |cd|", 4},
        {"replacement holds the term", "aa", false, "a", "aa", "aaaa", 2},
        {"invalid expression", "abc", true, "(", "x", "abc", 0},
        {"no match", "abc", false, "z", "x", "abc", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(QString::fromUtf8(c.text));
        f.bar.setUsesRegularExpression(c.expression);
        f.bar.setSearchText(QString::fromUtf8(c.search));
        f.bar.setReplaceText(QString::fromUtf8(c.replace));
        // Puts the cursor behind the start of the text, so a match at 0 is replaced only if the
        // run does not begin at the cursor.
        f.select(1, 1);
        // Inserted text is not searched again: "aa" with "a" replaced by "aa" gives "aaaa" after 2
        // replacements. Empty matches must advance: "a*" on "b" matches before and after the
        // letter, giving "xbx".
        EXPECT_EQ(f.bar.replaceAll(), c.count);
        EXPECT_EQ(f.editor.toPlainText(), QString::fromUtf8(c.expected));
        if (c.count > 0) {
            // A single undo has to bring back the whole text, however many matches were replaced.
            f.editor.document()->undo();
            EXPECT_EQ(f.editor.toPlainText(), QString::fromUtf8(c.text));
        }
    }
}

TEST_F(ZrCodeEditorSearchBarTest, FindMovesOnFromEmptyMatches)
{
    Fixture f(QStringLiteral("one\ntwo\nthree"));
    f.bar.setUsesRegularExpression(true);
    f.bar.setSearchText(QStringLiteral("^"));
    EXPECT_EQ(f.status(), "3 match(es)");
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(f.bar.findNext());
        visited.push_back(f.editor.textCursor().position());
    }
    // The lines start at 0, 4 and 8. Setting the search text has already moved the cursor to 4, so
    // the first step reaches 8, the next wraps to 0, and so on. An empty match leaves the cursor
    // where it is, so a search that did not step past it would find the same place forever.
    EXPECT_EQ(visited, (std::vector<int> {8, 0, 4, 8}));
}

TEST_F(ZrCodeEditorSearchBarTest, ReplaceRowFollowsReplaceEnabled)
{
    Fixture f(QStringLiteral("abc abc"));
    ZrPushButton *replaceAll = f.button(QStringLiteral("Replace all"));
    ASSERT_NE(replaceAll, nullptr);
    EXPECT_TRUE(f.bar.getReplaceEnabled());
    // isHidden() tells whether the button itself was hidden explicitly; a hidden ancestor alone
    // would not make it true.
    EXPECT_TRUE(replaceAll->isHidden());
    f.bar.showReplace();
    EXPECT_FALSE(replaceAll->isHidden());

    f.bar.setReplaceEnabled(false);
    EXPECT_TRUE(replaceAll->isHidden());
    f.bar.setSearchText(QStringLiteral("abc"));
    f.bar.setReplaceText(QStringLiteral("x"));
    // Switching replace off blocks the calls as well as the buttons: both do nothing even though
    // the term occurs twice.
    EXPECT_EQ(f.bar.replaceAll(), 0);
    EXPECT_FALSE(f.bar.replaceCurrent());
    EXPECT_EQ(f.editor.toPlainText(), "abc abc");
    f.bar.showReplace();
    EXPECT_TRUE(replaceAll->isHidden());

    f.bar.setReplaceEnabled(true);
    // Enabling alone does not bring the row back; it takes another showReplace().
    EXPECT_TRUE(replaceAll->isHidden());
    f.bar.showReplace();
    EXPECT_FALSE(replaceAll->isHidden());
    f.bar.showFind();
    EXPECT_TRUE(replaceAll->isHidden());
}

TEST_F(ZrCodeEditorSearchBarTest, OpeningTakesAOneLineSelectionAsTheTerm)
{
    Fixture f(QStringLiteral("alpha beta\ngamma"));
    f.bar.hideBar();
    f.select(6, 10);
    f.bar.showFind();
    EXPECT_EQ(f.bar.getSearchText(), "beta");
    f.bar.hideBar();
    // This selection, "beta\nga", runs over a line break and is not taken, so the earlier term
    // stays.
    f.select(6, 13);
    f.bar.showFind();
    EXPECT_EQ(f.bar.getSearchText(), "beta");
}

TEST_F(ZrCodeEditorSearchBarTest, ExpandReplacement)
{
    // Gives the cases a match where $0 is "ab" and $1 is "b".
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("a(b)")).match(QStringLiteral("ab"));
    // "$$" yields one dollar sign, and a group that does not exist yields nothing, even if its
    // number is too large for an int. A dollar sign without a valid group after it stays as
    // written. "a$1$0$$" thus becomes "a" + "b" + "ab" + "$".
    const struct
    {
        const char *replacement;
        const char *expected;
    } cases[] = {
        {"x$1y", "xby"}, {"$$1", "$1"},  {"$0$0", "abab"}, {"$9", ""},           {"${1}", "b"},
        {"", ""},        {"$", "$"},     {"$x", "$x"},     {"$99999999999", ""}, {"a$1$0$$", "abab$"},
        {"$7", ""},      {"${12}", ""},  {"${}", "${}"},   {"${x}", "${x}"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ZrCodeEditorSearchBar::ExpandReplacement(QString::fromUtf8(c.replacement), match),
                  QString::fromUtf8(c.expected))
            << c.replacement;
    }
}

TEST_F(ZrCodeEditorSearchBarTest, ShortcutsUseThePlatformKeys)
{
    Fixture f(QStringLiteral("abc"));
    f.bar.hideBar();
    QWidget target;
    f.bar.installShortcuts(&target);
    const QList<QShortcut *> shortcuts = target.findChildren<QShortcut *>();
    ASSERT_EQ(shortcuts.size(), 5);
    // In the order in which the shortcuts are created, which the index below relies on. A platform
    // can have several bindings for an action or none: value(0) takes the first, or an empty
    // sequence.
    const QList<QKeySequence> expected {QKeySequence::keyBindings(QKeySequence::Find).value(0),
                                        QKeySequence::keyBindings(QKeySequence::Replace).value(0),
                                        QKeySequence(Qt::CTRL | Qt::Key_G),
                                        QKeySequence::keyBindings(QKeySequence::FindNext).value(0),
                                        QKeySequence::keyBindings(QKeySequence::FindPrevious).value(0)};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shortcuts[i]->key(), expected[i]) << i;
        EXPECT_EQ(shortcuts[i]->context(), Qt::WidgetWithChildrenShortcut);
    }
    // Emitting the signal directly avoids the need for keyboard focus, which the shortcut's
    // context would require for a real key press.
    emit shortcuts[1]->activated();
    EXPECT_TRUE(f.bar.isVisible());
    EXPECT_FALSE(f.button(QStringLiteral("Replace"))->isHidden());
    // The five shortcuts above are children of the target, so the one found under the bar is its
    // own Escape key.
    QShortcut *escape = f.bar.findChild<QShortcut *>();
    ASSERT_NE(escape, nullptr);
    EXPECT_EQ(escape->key(), QKeySequence(Qt::Key_Escape));
    emit escape->activated();
    EXPECT_TRUE(f.bar.isHidden());
}

TEST_F(ZrCodeEditorSearchBarTest, GoToLineDialog)
{
    EXPECT_FALSE(ZrCodeEditorGotoLineDialog::GotoLine(*std::make_unique<ZrCodeEditor>(), 2));
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "factor 2" : "factor 1");
        if (doubled)
            useDoubleDpi();
        {
            // One line: 1..1.
            Fixture f(QStringLiteral("only"));
            int minimum = 0;
            int maximum = 0;
            QString label;
            {
                // Has to exist before showGoto(), which does not return until the dialog is
                // closed. The values are copied out because they are checked after that; if no
                // dialog appeared, they would stay 0 and fail the checks.
                ZrTest::ModalDriver driver({onModal<ZrCodeEditorGotoLineDialog>([&](ZrCodeEditorGotoLineDialog &dialog) {
                    auto *spin = dialog.findChild<ZrSpinBox *>();
                    minimum = spin->minimum();
                    maximum = spin->maximum();
                    for (ZrLabel *l : dialog.findChildren<ZrLabel *>()) {
                        if (l->text().startsWith(QStringLiteral("Line")))
                            label = l->text();
                    }
                    if (!doubled)
                        grab(dialog, "CodeEditorGotoLineDialog");
                    dialog.accept();
                })});
                f.bar.showGoto();
            }
            EXPECT_EQ(minimum, 1);
            EXPECT_EQ(maximum, 1);
            EXPECT_EQ(label, "Line (1 - 1):");
        }
        {
            Fixture f(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
            f.select(5, 5);
            int previewed = 0;
            {
                ZrTest::ModalDriver driver({onModal<ZrCodeEditorGotoLineDialog>([&](ZrCodeEditorGotoLineDialog &dialog) {
                    EXPECT_EQ(dialog.getLine(), 3);
                    dialog.setLine(8);
                    // setLine() moves the editor's cursor while the dialog is still open;
                    // blockNumber() counts from 0, hence the + 1.
                    previewed = f.editor.textCursor().blockNumber() + 1;
                    dialog.reject();
                })});
                f.bar.showGoto();
            }
            EXPECT_EQ(previewed, 8);
            // Rejecting restores the exact position, not just the line.
            EXPECT_EQ(f.editor.textCursor().position(), 5);

            {
                ZrTest::ModalDriver driver({onModal<ZrCodeEditorGotoLineDialog>([&](ZrCodeEditorGotoLineDialog &dialog) {
                    dialog.setLine(6);
                    dialog.accept();
                })});
                f.bar.showGoto();
            }
            EXPECT_EQ(f.editor.textCursor().blockNumber(), 5);
            EXPECT_EQ(f.editor.textCursor().positionInBlock(), 0);
            // Lines outside 1..10 are refused, and the cursor stays where it was.
            EXPECT_FALSE(ZrCodeEditorGotoLineDialog::GotoLine(f.editor, 11));
            EXPECT_FALSE(ZrCodeEditorGotoLineDialog::GotoLine(f.editor, 0));
            EXPECT_EQ(f.editor.textCursor().blockNumber(), 5);
        }
    }
}

} // namespace CodeEditorSearchBarTest
