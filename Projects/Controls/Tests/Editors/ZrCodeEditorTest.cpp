/*
 * Tests the editor's line number gutter, its highlights and its match counting, partly through
 * rendered pixels and partly through the highlighted spans. Selecting text makes the editor mark
 * other occurrences of the word, while a search highlight is set separately and remains when the
 * selection changes. Spans are told apart by colour, and positions are character offsets in the
 * document, where a line break counts as one. Gutter presses are sent as events to see whether
 * they end at the editor's hook or go on to the editor widget.
 */
#include "ZrCodeEditorTestSupport.h"

#include <QMouseEvent>
#include <QTextBlock>
#include <stdexcept>

namespace CodeEditorTest {

using namespace ZrCodeEditorTesting;
using Editor = Exposed<ZrCodeEditor>;

// These have to equal the editor's own colours and differ from one another, since the tests
// recognise a kind of highlight by its colour alone.
const QColor kCurrentLine(255, 255, 204);
const QColor kSearchMatch(255, 200, 120);
const QColor kSelectionMatch(170, 215, 255);
const QColor kGutter(240, 240, 240);

// Records gutter clicks and consumes them when asked to.
class ClickEditor : public Editor
{
public:
    // The hook's return value: true keeps a press from going on to the editor widget.
    bool consume = false;
    // The presses that reached the hook, in order, with line numbers counted from 1.
    std::vector<std::pair<int, Qt::MouseButton>> clicks;

protected:
    bool onGutterClicked(int line, Qt::MouseButton button, const QPoint &) override
    {
        clicks.emplace_back(line, button);
        return consume;
    }
};

// Changing the selection is also what makes the editor recompute its selection matches.
void select(QPlainTextEdit &editor, int start, int end)
{
    QTextCursor cursor(editor.document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
}

// Delivers a press at height y of the gutter directly to it. sendEvent() returns after the event
// is handled, so the results can be checked at once.
void pressGutter(QWidget *gutter, int y, Qt::MouseButton button)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(3, y), gutter->mapToGlobal(QPoint(3, y)), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(gutter, &press);
}


using ZrCodeEditorTest = ZrWidgetTest;

TEST_F(ZrCodeEditorTest, GutterGrowsWithTheDigitsAndTheFontAndTakesPaddingAtTheNextUpdate)
{
    for (const bool doubled : {false, true}) {
        SCOPED_TRACE(doubled ? "factor 2" : "factor 1");
        if (doubled)
            useDoubleDpi();
        // Built after the scale is set, so its default padding is already scaled: 3 becomes 6.
        Editor editor;
        editor.resize(400, 300);
        editor.show();
        const int padding = doubled ? 6 : 3;
        EXPECT_EQ(editor.getLineNumberAreaPadding(), padding);
        const int nine = QFontMetrics(editor.font()).horizontalAdvance(QLatin1Char('9'));
        ZrCodeEditorLineNumberArea *gutter = editor.getLineNumberArea();
        // The width is the number of digits times the width of a "9", plus the padding on both
        // sides.
        EXPECT_EQ(gutter->width(), nine + 2 * padding);
        EXPECT_EQ(gutter->sizeHint(), QSize(nine + 2 * padding, 0));
        // The text area must start exactly where the gutter ends; otherwise the two would overlap
        // or leave a gap.
        EXPECT_EQ(editor.viewport()->x() - editor.contentsRect().x(), nine + 2 * padding);

        editor.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
        EXPECT_EQ(gutter->sizeHint().width(), nine + 2 * padding);
        // The tenth line needs a second digit, so the width grows by one "9"; nine lines still fit
        // into one digit.
        editor.appendPlainText(QStringLiteral("10"));
        EXPECT_EQ(gutter->sizeHint().width(), 2 * nine + 2 * padding);
        EXPECT_EQ(editor.viewport()->x() - editor.contentsRect().x(), 2 * nine + 2 * padding);

        // The padding waits for the next gutter update; a font change is one.
        editor.setLineNumberAreaPadding(10);
        const int before = gutter->width();
        EXPECT_EQ(editor.getLineNumberAreaPadding(), 10);
        EXPECT_EQ(gutter->width(), before);
        QFont bigger = editor.font();
        // Works only for a font sized in points, since pointSize() is -1 for one sized in pixels.
        bigger.setPointSize(bigger.pointSize() * 2);
        editor.setFont(bigger);
        const int bigNine = QFontMetrics(bigger).horizontalAdvance(QLatin1Char('9'));
        EXPECT_GT(bigNine, nine);
        // Two digits plus 10 on either side, at both scales: setLineNumberAreaPadding() takes its
        // value as it is.
        EXPECT_EQ(gutter->width(), 2 * bigNine + 20);

        editor.setDpiAwareLineNumberAreaPadding(5);
        // This setter does scale its value, so 5 becomes 10 at factor 2.
        EXPECT_EQ(editor.getLineNumberAreaPadding(), doubled ? 10 : 5);
    }
}

TEST_F(ZrCodeEditorTest, GutterNeedsAnEditor)
{
    try {
        ZrCodeEditorLineNumberArea gutter(nullptr);
        // Reached only if the constructor accepts null; the test expects it to throw instead.
        FAIL() << "no exception";
    } catch (const std::exception &error) {
        EXPECT_STREQ(error.what(), "Editor must not be null");
    }
}

TEST_F(ZrCodeEditorTest, HighlightedPixels)
{
    Editor editor;
    editor.resize(500, 200);
    editor.setPlainText(QStringLiteral("alpha beta\ngamma alpha\nbeta"));
    editor.show();
    editor.setSearchHighlight(QStringLiteral("gamma"), {});
    select(editor, 0, 5);

    QImage view = editor.viewport()->grab().toImage();
    const int width = view.width();
    const QTextDocument *doc = editor.document();
    // The area between two positions on the same line, one pixel smaller on each side so that
    // neighbouring colours at the edges do not count.
    const auto spanRect = [&](int start, int end) {
        QTextCursor a(editor.document());
        a.setPosition(start);
        QTextCursor b(editor.document());
        b.setPosition(end);
        return QRect(editor.cursorRect(a).topLeft(), editor.cursorRect(b).bottomLeft()).adjusted(1, 1, -1, -1);
    };
    // The current line fills to the right edge.
    EXPECT_EQ(view.pixelColor(width - 4, lineCentre(editor, 1)).rgb(), kCurrentLine.rgb());
    EXPECT_NE(view.pixelColor(width - 4, lineCentre(editor, 2)).rgb(), kCurrentLine.rgb());
    EXPECT_TRUE(containsColour(view, spanRect(11, 16), kSearchMatch));
    // The other alpha, not the selection itself.
    EXPECT_TRUE(containsColour(view, spanRect(17, 22), kSelectionMatch));
    // The selected word is left out of its own matches.
    EXPECT_FALSE(containsColour(view, spanRect(0, 5), kSelectionMatch));
    const QImage gutter = editor.getLineNumberArea()->grab().toImage();
    EXPECT_EQ(gutter.pixelColor(1, 1).rgb(), kGutter.rgb());
    grab(editor, "CodeEditor");

    // Read-only: no current line, the rest stays.
    editor.setReadOnly(true);
    // Selects the first "beta", so the selection match moves to the one at 23..27, while "gamma"
    // keeps its search highlight.
    select(editor, 6, 10);
    view = editor.viewport()->grab().toImage();
    EXPECT_NE(view.pixelColor(width - 4, lineCentre(editor, 1)).rgb(), kCurrentLine.rgb());
    EXPECT_TRUE(containsColour(view, spanRect(11, 16), kSearchMatch));
    EXPECT_TRUE(containsColour(view, spanRect(23, 27), kSelectionMatch));
    Q_UNUSED(doc);
}

TEST_F(ZrCodeEditorTest, SelectionMatchesAreWholeWordCaseSensitiveAndSkipTheSelection)
{
    Editor editor;
    editor.setPlainText(QStringLiteral("foo foobar foo\nFoo foo"));
    // The text has "foo" at 0, 11 and 19. "foobar" at 4 is not a whole word and "Foo" at 15
    // differs in case, so neither may show up in the expected spans.
    struct Case
    {
        const char *name;
        int start;
        int end;
        std::vector<std::pair<int, int>> expected;
    } cases[] = {
        {"word", 0, 3, {{11, 14}, {19, 22}}},
        {"the last word", 19, 22, {{0, 3}, {11, 14}}},
        {"with a blank", 0, 7, {}},
        {"across the line break", 12, 16, {}},
        {"nothing selected", 2, 2, {}},
    };
    for (const Case &c : cases) {
        select(editor, c.start, c.end);
        EXPECT_EQ(spans(editor, kSelectionMatch), c.expected) << c.name;
    }
    select(editor, 0, 3);
    editor.setHighlightsSelectionMatches(false);
    EXPECT_FALSE(editor.getHighlightsSelectionMatches());
    EXPECT_TRUE(spans(editor, kSelectionMatch).empty());
    editor.setHighlightsSelectionMatches(true);
    // Switching the option back on marks the matches at once, without a new selection.
    EXPECT_EQ(spans(editor, kSelectionMatch).size(), 2u);
}

TEST_F(ZrCodeEditorTest, SearchHighlightByExpressionOrTerm)
{
    Editor editor;
    editor.setPlainText(QStringLiteral("aaa a+ b"));
    editor.setSearchHighlight(QRegularExpression(QStringLiteral("a+")));
    EXPECT_EQ(editor.getSearchHighlightTerm(), "a+");
    // As an expression, "a+" takes the run "aaa" and then the single "a" before the plus sign.
    EXPECT_EQ(spans(editor, kSearchMatch), (std::vector<std::pair<int, int>> {{0, 3}, {4, 5}}));
    // The same text as a term is literal.
    editor.setSearchHighlight(QStringLiteral("a+"), QTextDocument::FindBackward);
    // The literal text is found at 4..6; the backward flag does not keep it from being
    // highlighted.
    EXPECT_EQ(spans(editor, kSearchMatch), (std::vector<std::pair<int, int>> {{4, 6}}));
    // An invalid expression clears.
    editor.setSearchHighlight(QRegularExpression(QStringLiteral("(a")));
    EXPECT_EQ(editor.getSearchHighlightTerm(), QString());
    EXPECT_TRUE(spans(editor, kSearchMatch).empty());
    editor.setSearchHighlight(QStringLiteral("b"), {});
    editor.clearSearchHighlight();
    EXPECT_TRUE(spans(editor, kSearchMatch).empty());
}

TEST_F(ZrCodeEditorTest, CountMatchesIsBoundedAndEndsOnEmptyMatches)
{
    // 2500 occurrences, more than the limit of 2000 at which counting stops.
    QTextDocument many(QString(QStringLiteral("x ")).repeated(2500));
    QTextDocument lines(QStringLiteral("a\nb\nc"));
    QTextDocument run(QStringLiteral("aab"));
    const auto rx = [](const char *pattern) { return QRegularExpression(QString::fromLatin1(pattern)); };
    EXPECT_EQ(ZrCodeEditor::CountMatches(many, QStringLiteral("x"), {}), 2000);
    EXPECT_EQ(ZrCodeEditor::CountMatches(many, rx("x")), 2000);
    EXPECT_EQ(ZrCodeEditor::CountMatches(many, QStringLiteral("y"), {}), 0);
    // An empty term, an invalid expression and an empty expression count as 0; an empty pattern is
    // not treated as matching everywhere.
    EXPECT_EQ(ZrCodeEditor::CountMatches(many, QString(), {}), 0);
    EXPECT_EQ(ZrCodeEditor::CountMatches(many, rx("(x")), 0);
    EXPECT_EQ(ZrCodeEditor::CountMatches(many, QRegularExpression()), 0);
    // Without the case-sensitive flag "B" finds "b", and the backward flag does not affect the
    // count.
    EXPECT_EQ(ZrCodeEditor::CountMatches(lines, QStringLiteral("B"), QTextDocument::FindBackward), 1);
    // The expression's own case option holds, whatever the document's search would default to.
    QTextDocument mixed(QStringLiteral("a A a"));
    EXPECT_EQ(ZrCodeEditor::CountMatches(mixed, rx("a")), 2);
    EXPECT_EQ(ZrCodeEditor::CountMatches(mixed, QRegularExpression("a", QRegularExpression::CaseInsensitiveOption)), 3);
    // Empty matches count once each.
    EXPECT_EQ(ZrCodeEditor::CountMatches(lines, rx("^")), 3);
    // The matches in "aab" are "aa", the empty one before "b" and the empty one at the end.
    EXPECT_EQ(ZrCodeEditor::CountMatches(run, rx("a*")), 3);
    // Each of the three one-letter lines has a boundary before and after its letter.
    EXPECT_EQ(ZrCodeEditor::CountMatches(lines, rx("\\b")), 6);

    Editor editor;
    editor.setPlainText(QStringLiteral("a\nb\nc"));
    editor.setSearchHighlight(rx("^"));
    EXPECT_EQ(spans(editor, kSearchMatch).size(), 3u);
    editor.setPlainText(QString(QStringLiteral("x ")).repeated(2500));
    editor.setSearchHighlight(QStringLiteral("x"), {});
    // Highlighting stops at the same limit as counting.
    EXPECT_EQ(spans(editor, kSearchMatch).size(), 2000u);
}

TEST_F(ZrCodeEditorTest, GutterClicksGoToTheHookOrReachTheWidget)
{
    ClickEditor editor;
    editor.resize(300, 300);
    editor.setPlainText(QStringLiteral("one\ntwo\nthree"));
    editor.show();
    PressCounter counter;
    // The filter sees the presses that arrive at the editor itself, so it shows which ones the
    // gutter passed on.
    editor.installEventFilter(&counter);
    QWidget *gutter = editor.getLineNumberArea();

    pressGutter(gutter, lineCentre(editor, 2), Qt::LeftButton);
    ASSERT_EQ(editor.clicks.size(), 1u);
    EXPECT_EQ(editor.clicks[0], std::make_pair(2, Qt::LeftButton));
    // The hook returned false, so the press went on to the editor after being recorded.
    EXPECT_EQ(counter.presses, 1);

    editor.consume = true;
    pressGutter(gutter, lineCentre(editor, 3), Qt::RightButton);
    EXPECT_EQ(editor.clicks.back(), std::make_pair(3, Qt::RightButton));
    // Consumed by the hook, so the editor's count stays at 1.
    EXPECT_EQ(counter.presses, 1);

    // Below the last line: no hook, the widget gets it.
    pressGutter(gutter, gutter->height() - 3, Qt::LeftButton);
    EXPECT_EQ(editor.clicks.size(), 2u);
    EXPECT_EQ(counter.presses, 2);
}

} // namespace CodeEditorTest
