/*
 * Implements a plain text editor with a line number gutter and with highlights for the cursor's
 * line, the search matches and other occurrences of the selected word. The gutter is a child
 * widget beside the viewport; it reads block positions from the editor when it paints or is
 * clicked, and offers markers and clicks to the editor's virtual hooks. The highlights form one
 * list, which updateLineHighlights rebuilds when the cursor, the selection or the search changes.
 * Highlighting and counting share the FindNextMatch functions, stepping from match to match until
 * a null cursor ends the walk.
 */
#include "ZrCodeEditor.h"

#include "ZrHighDpi.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <stdexcept>

// Bounds each walk over the matches, which highlighting repeats on every cursor move. A count of
// 2000 therefore means 2000 or more.
const int ZrCodeEditor::MaximumHighlightedMatches = 2000;

namespace {

const QColor kSearchMatchColour(255, 200, 120);
const QColor kSelectionMatchColour(170, 215, 255);

// Where the next search starts: behind the match, one character further after an empty one.
int searchStartAfter(const QTextCursor &match)
{
    if (match.isNull())
        return 0;
    // "ab" matched at 4 continues at 6. An empty match at 4 continues at 5, since searching from 4
    // again would find the same place for ever.
    return match.hasSelection() ? match.selectionEnd() : match.position() + 1;
}

// The document's search sets the case sensitivity from its flags alone: take it from the
// expression's own options.
QTextDocument::FindFlags caseFlags(const QRegularExpression &expression)
{
    return expression.patternOptions() & QRegularExpression::CaseInsensitiveOption
        ? QTextDocument::FindFlags()
        : QTextDocument::FindCaseSensitively;
}

bool beyondEnd(const QTextDocument &document, int position)
{
    // characterCount includes the final paragraph separator: "abc" gives 4, so 3 is the last
    // position to search from. An empty match there moves on to 4, which ends the walk.
    return position > document.characterCount() - 1;
}

} // namespace

// ---------------------------------------------------------------------------------------------

ZrCodeEditorLineNumberArea::ZrCodeEditorLineNumberArea(ZrCodeEditor *editor)
    : ZrWidget(editor)
    , m_editor(editor)
    , m_padding(ZrHighDpi::getDpiAdjustedWidth(3))
{
    // Checked once here; the other methods use m_editor without a check.
    if (!editor)
        throw std::runtime_error("Editor must not be null");
}

ZrCodeEditorLineNumberArea::~ZrCodeEditorLineNumberArea() = default;

QSize ZrCodeEditorLineNumberArea::sizeHint() const
{
    return QSize(gutterWidth(), 0);
}

QColor ZrCodeEditorLineNumberArea::getBackgroundColor() const
{
    return m_backgroundColor;
}

void ZrCodeEditorLineNumberArea::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

QColor ZrCodeEditorLineNumberArea::getTextColor() const
{
    return m_textColor;
}

void ZrCodeEditorLineNumberArea::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

int ZrCodeEditorLineNumberArea::getPadding() const
{
    return m_padding;
}

void ZrCodeEditorLineNumberArea::setPadding(int padding)
{
    m_padding = padding;
}

int ZrCodeEditorLineNumberArea::gutterWidth() const
{
    // For 120 lines, 120 and 12 each add a digit and 1 ends the loop, giving three digits. With
    // digits 8 pixels wide, a padding of 3 and no marker area, the gutter is 3 * 8 + 2 * 3 = 30
    // pixels wide.
    int digits = 1;
    for (int lines = qMax(m_editor->blockCount(), 1); lines >= 10; lines /= 10)
        ++digits;
    const int charWidth = QFontMetrics(m_editor->font()).horizontalAdvance(QLatin1Char('9'));
    return m_editor->getGutterMarkerAreaWidth() + digits * charWidth + 2 * m_padding;
}

void ZrCodeEditorLineNumberArea::updateLineNumberAreaWidth(int blockCount)
{
    // The parameter is there to fit the signal; gutterWidth asks the editor for the count, so
    // callers may pass 0.
    Q_UNUSED(blockCount);
    m_editor->setViewportMargins(gutterWidth(), 0, 0, 0);
}

void ZrCodeEditorLineNumberArea::updateLineNumberArea(const QRect &rect, int dy)
{
    // A vertical scroll moves the pixels already painted and repaints the uncovered strip;
    // otherwise the rows that the editor repaints are repainted here too.
    if (dy != 0)
        scroll(0, dy);
    else
        update(0, rect.y(), gutterWidth(), rect.height());
    if (rect.contains(m_editor->viewport()->rect()))
        updateLineNumberAreaWidth(0);
}

void ZrCodeEditorLineNumberArea::mousePressEvent(QMouseEvent *event)
{
    const int y = event->pos().y();
    int line = -1;
    QTextBlock block = m_editor->firstVisibleBlock();
    int top = qRound(m_editor->blockBoundingGeometry(block).translated(m_editor->contentOffset()).top());
    while (block.isValid() && top <= y) {
        const int bottom = top + qRound(m_editor->blockBoundingRect(block).height());
        if (block.isVisible() && y < bottom) {
            line = block.blockNumber() + 1;
            break;
        }
        block = block.next();
        top = bottom;
    }
    // A click below the last block leaves line at -1 and skips the hook; a hook that returns true
    // ends the handling.
    if (line >= 1 && m_editor->onGutterClicked(line, event->button(), event->globalPos()))
        return;
    QWidget::mousePressEvent(event);
}

void ZrCodeEditorLineNumberArea::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    const int fontHeight = QFontMetrics(m_editor->font()).height();
    const int markerWidth = m_editor->getGutterMarkerAreaWidth();
    const int width = gutterWidth();
    painter.fillRect(area, m_backgroundColor);
    painter.setFont(m_editor->font());

    QTextBlock block = m_editor->firstVisibleBlock();
    int top = qRound(m_editor->blockBoundingGeometry(block).translated(m_editor->contentOffset()).top());
    while (block.isValid() && top <= area.bottom()) {
        const int bottom = top + qRound(m_editor->blockBoundingRect(block).height());
        // Blocks above the area and hidden ones are not drawn but still move the walk on.
        // blockNumber counts hidden blocks, so the numbers shown jump over them.
        if (block.isVisible() && bottom >= area.top()) {
            const int line = block.blockNumber() + 1;
            painter.setPen(m_textColor);
            // The rectangle is one text line high at the block's top, so a wrapped block gets its
            // number beside its first line only.
            painter.drawText(0, top, width - m_padding, fontHeight, Qt::AlignRight, QString::number(line));
            if (markerWidth > 0)
                m_editor->paintGutterMarker(painter, line, QRect(0, top, markerWidth, fontHeight));
        }
        block = block.next();
        top = bottom;
    }
}

// ---------------------------------------------------------------------------------------------

ZrCodeEditor::ZrCodeEditor(QWidget *parent)
    : ZrPlainTextEdit(parent)
{
    // Created first, because the connections and calls below use it. Virtual hooks called during
    // construction are this class's own, so a subclass's marker width counts only from a later
    // update.
    m_lineNumberArea = new ZrCodeEditorLineNumberArea(this);
    connect(this, &QPlainTextEdit::blockCountChanged, m_lineNumberArea,
            &ZrCodeEditorLineNumberArea::updateLineNumberAreaWidth, Qt::UniqueConnection);
    connect(this, &QPlainTextEdit::updateRequest, m_lineNumberArea,
            &ZrCodeEditorLineNumberArea::updateLineNumberArea, Qt::UniqueConnection);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &ZrCodeEditor::updateLineHighlights,
            Qt::UniqueConnection);
    connect(this, &QPlainTextEdit::selectionChanged, this, &ZrCodeEditor::updateLineHighlights,
            Qt::UniqueConnection);
    m_lineNumberArea->updateLineNumberAreaWidth(0);
    updateLineHighlights();
}

ZrCodeEditor::~ZrCodeEditor() = default;

QTextCursor ZrCodeEditor::FindNextMatch(const QTextDocument &document, const QRegularExpression &expression,
                                        const QTextCursor &after)
{
    const int from = searchStartAfter(after);
    if (beyondEnd(document, from))
        return QTextCursor();
    return document.find(expression, from, caseFlags(expression));
}

QTextDocument::FindFlags ZrCodeEditor::ExpressionFindFlags(const QRegularExpression &expression)
{
    return caseFlags(expression);
}

QTextCursor ZrCodeEditor::FindNextMatch(const QTextDocument &document, const QString &term,
                                        QTextDocument::FindFlags flags, const QTextCursor &after)
{
    const int from = searchStartAfter(after);
    if (beyondEnd(document, from))
        return QTextCursor();
    // The walk goes forwards from the previous match; a backward search would lead it back over
    // matches already seen.
    return document.find(term, from, flags & ~QTextDocument::FindBackward);
}

int ZrCodeEditor::CountMatches(const QTextDocument &document, const QRegularExpression &expression)
{
    // A default-constructed expression is valid but has an empty pattern, which would match at
    // every position.
    if (!expression.isValid() || expression.pattern().isEmpty())
        return 0;
    int count = 0;
    // "a" in "banana" matches at 1, 3 and 5; the search from 6 gives a null cursor, so the count
    // is 3.
    for (QTextCursor cursor = FindNextMatch(document, expression, QTextCursor());
         !cursor.isNull() && count < MaximumHighlightedMatches;
         cursor = FindNextMatch(document, expression, cursor))
        ++count;
    return count;
}

int ZrCodeEditor::CountMatches(const QTextDocument &document, const QString &term, QTextDocument::FindFlags flags)
{
    if (term.isEmpty())
        return 0;
    int count = 0;
    for (QTextCursor cursor = FindNextMatch(document, term, flags, QTextCursor());
         !cursor.isNull() && count < MaximumHighlightedMatches;
         cursor = FindNextMatch(document, term, flags, cursor))
        ++count;
    return count;
}

void ZrCodeEditor::setSearchHighlight(const QRegularExpression &expression)
{
    if (!expression.isValid() || expression.pattern().isEmpty()) {
        clearSearchHighlight();
        return;
    }
    // An equal pattern with equal options saves the walk. The overload for plain terms resets
    // m_searchExpression, so switching back to an expression is not taken for a repeat.
    if (expression == m_searchExpression)
        return;
    m_searchTerm = expression.pattern();
    m_searchFlags = {};
    m_searchExpression = expression;
    updateLineHighlights();
}

void ZrCodeEditor::setSearchHighlight(const QString &term, QTextDocument::FindFlags flags)
{
    m_searchTerm = term;
    m_searchFlags = flags & ~QTextDocument::FindBackward;
    // updateLineHighlights prefers a valid expression with a pattern, so it has to be emptied for
    // the term to be used. An empty term leaves no search highlight.
    m_searchExpression = QRegularExpression();
    updateLineHighlights();
}

void ZrCodeEditor::clearSearchHighlight()
{
    m_searchTerm.clear();
    m_searchFlags = {};
    m_searchExpression = QRegularExpression();
    updateLineHighlights();
}

QString ZrCodeEditor::getSearchHighlightTerm() const
{
    return m_searchTerm;
}

void ZrCodeEditor::setHighlightsSelectionMatches(bool on)
{
    if (on == m_highlightsSelectionMatches)
        return;
    m_highlightsSelectionMatches = on;
    updateLineHighlights();
}

bool ZrCodeEditor::getHighlightsSelectionMatches() const
{
    return m_highlightsSelectionMatches;
}

void ZrCodeEditor::setLineNumberAreaBackgroundColor(const QColor &color)
{
    m_lineNumberArea->setBackgroundColor(color);
}

QColor ZrCodeEditor::getLineNumberAreaBackgroundColor() const
{
    return m_lineNumberArea->getBackgroundColor();
}

void ZrCodeEditor::setLineNumberAreaTextColor(const QColor &color)
{
    m_lineNumberArea->setTextColor(color);
}

QColor ZrCodeEditor::getLineNumberAreaTextColor() const
{
    return m_lineNumberArea->getTextColor();
}

void ZrCodeEditor::setLineNumberAreaPadding(int px)
{
    m_lineNumberArea->setPadding(px);
}

int ZrCodeEditor::getLineNumberAreaPadding() const
{
    return m_lineNumberArea->getPadding();
}

void ZrCodeEditor::setDpiAwareLineNumberAreaPadding(int px)
{
    // The scaled value is what gets stored, so getLineNumberAreaPadding returns that and not px.
    m_lineNumberArea->setPadding(ZrHighDpi::getDpiAdjustedWidth(px));
}

void ZrCodeEditor::resizeEvent(QResizeEvent *event)
{
    ZrPlainTextEdit::resizeEvent(event);
    // Changing the viewport margins resizes the viewport and so ends up here too; the gutter thus
    // follows a new digit count.
    placeGutter();
}

void ZrCodeEditor::changeEvent(QEvent *event)
{
    ZrPlainTextEdit::changeEvent(event);
    // gutterWidth measures its digits in the editor's font, so the margin and the gutter have to
    // follow it.
    if (event->type() == QEvent::FontChange)
        updateGutter();
}

int ZrCodeEditor::getGutterMarkerAreaWidth() const
{
    // With a width of 0 paintEvent does not call paintGutterMarker, so a subclass that paints
    // markers has to override both.
    return 0;
}

void ZrCodeEditor::paintGutterMarker(QPainter &painter, int line, const QRect &rect) const
{
    Q_UNUSED(painter);
    Q_UNUSED(line);
    Q_UNUSED(rect);
}

bool ZrCodeEditor::onGutterClicked(int line, Qt::MouseButton button, const QPoint &globalPos)
{
    Q_UNUSED(line);
    Q_UNUSED(button);
    Q_UNUSED(globalPos);
    // False leaves the press to the gutter's default handling.
    return false;
}

void ZrCodeEditor::appendExtraLineSelections(QList<QTextEdit::ExtraSelection> &selections) const
{
    Q_UNUSED(selections);
}

ZrCodeEditorLineNumberArea *ZrCodeEditor::getLineNumberArea() const
{
    return m_lineNumberArea;
}

void ZrCodeEditor::placeGutter()
{
    const QRect contents = contentsRect();
    m_lineNumberArea->setGeometry(QRect(contents.left(), contents.top(), m_lineNumberArea->gutterWidth(),
                                        contents.height()));
}

void ZrCodeEditor::updateGutter()
{
    m_lineNumberArea->updateLineNumberAreaWidth(0);
    placeGutter();
    // Needed when neither margin nor geometry has changed, since nothing else would then repaint
    // the gutter.
    m_lineNumberArea->update();
}

void ZrCodeEditor::updateLineHighlights()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (!isReadOnly()) {
        QTextEdit::ExtraSelection current;
        current.format.setBackground(QColor(Qt::yellow).lighter(180));
        current.format.setProperty(QTextFormat::FullWidthSelection, true);
        current.cursor = textCursor();
        // textCursor returns a copy, so the user's selection stays. Without a selection, the
        // full-width format covers just the line the cursor is on.
        current.cursor.clearSelection();
        selections.append(current);
    }

    const QTextDocument &doc = *document();
    if (m_searchExpression.isValid() && !m_searchExpression.pattern().isEmpty()) {
        const QRegularExpression expression = m_searchExpression;
        appendMatchSelections(
            selections, [&](const QTextCursor &after) { return FindNextMatch(doc, expression, after); },
            kSearchMatchColour, false);
    } else if (!m_searchTerm.isEmpty()) {
        const QString term = m_searchTerm;
        const QTextDocument::FindFlags flags = m_searchFlags;
        appendMatchSelections(
            selections, [&](const QTextCursor &after) { return FindNextMatch(doc, term, flags, after); },
            kSearchMatchColour, false);
    }

    if (m_highlightsSelectionMatches) {
        const QString word = getSelectedWord();
        if (!word.isEmpty()) {
            // With "count" selected, neither "Count" nor "counter" is marked.
            const QTextDocument::FindFlags flags = QTextDocument::FindCaseSensitively | QTextDocument::FindWholeWords;
            appendMatchSelections(
                selections, [&](const QTextCursor &after) { return FindNextMatch(doc, word, flags, after); },
                kSelectionMatchColour, true);
        }
    }

    // setExtraSelections replaces the whole list, so selections set elsewhere vanish at the next
    // rebuild. Subclasses add theirs through this hook, which can also change the ones gathered so
    // far.
    appendExtraLineSelections(selections);
    setExtraSelections(selections);
}

QString ZrCodeEditor::getSelectedWord() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return QString();
    const QString text = cursor.selectedText();
    for (const QChar c : text) {
        // selectedText gives line breaks as paragraph separators, so a selection across lines
        // yields no word, just like one with a blank in it.
        if (c.isSpace() || c == QChar::ParagraphSeparator)
            return QString();
    }
    return text;
}

void ZrCodeEditor::appendMatchSelections(QList<QTextEdit::ExtraSelection> &selections,
                                         const std::function<QTextCursor(const QTextCursor &)> &find,
                                         const QColor &colour, bool skipCurrent) const
{
    const QTextCursor current = textCursor();
    int visited = 0;
    for (QTextCursor match = find(QTextCursor()); !match.isNull() && visited < MaximumHighlightedMatches;
         match = find(match)) {
        // Counted before the skip below, so the limit bounds the searches and not just the
        // highlights.
        ++visited;
        // The occurrence that is the selection itself already shows as selected; only the others
        // get the colour.
        if (skipCurrent && match.selectionStart() == current.selectionStart()
            && match.selectionEnd() == current.selectionEnd())
            continue;
        QTextEdit::ExtraSelection selection;
        selection.cursor = match;
        selection.format.setBackground(colour);
        selections.append(selection);
    }
}
