/*
 * Drives incremental find and replace over a code editor's document and moves its cursor to a line
 * by number. Edits in the search field and the option boxes lead to updateHighlightAndStatus,
 * which hands the term or expression to the editor for highlighting and shows the count. Searches
 * run through find, which starts at the editor's own cursor and leaves the match there as the
 * selection; replaceCurrent later checks that selection against the term. The editor's cursor is
 * thus the state the steps share. The go-to-line dialog previews through the same cursor and keeps
 * a copy for cancelling.
 */
#include "ZrCodeEditorSearchBar.h"

#include "ZrCheckBox.h"
#include "ZrCodeEditor.h"
#include "ZrGridLayout.h"
#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrPushButton.h"
#include "ZrSpinBox.h"
#include "ZrToolButton.h"
#include "ZrVBoxLayout.h"

#include <QShortcut>
#include <QTextBlock>

namespace {

// Group 1 is the second dollar of $$, group 2 the digits of $1, group 3 those of ${1}. The digits
// are greedy, so $12 asks for group 12, while ${1}2 is group 1 followed by a 2. A dollar followed
// by something else does not match and stays as typed.
const QRegularExpression kReplacementReference(QStringLiteral("\\$(?:(\\$)|(\\d+)|\\{(\\d+)\\})"));

// The document's own match at the cursor's start: matched in the block's text, so that
// lookbehind, \b and ^ see the text around it as the document's search did.
QRegularExpressionMatch matchInDocument(const QRegularExpression &expression, const QTextCursor &cursor)
{
    // Match offsets count within the block: with the block at 100 and the selection starting at
    // 104, the match has to begin at offset 4.
    const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
    QString text = block.text();
    // One character replaces one character, so the offsets stay valid.
    text.replace(QChar::Nbsp, QLatin1Char(' '));
    // Anchored, the expression has to match right at the offset; otherwise a later match in the
    // block could be taken for this one.
    return expression.match(text, cursor.selectionStart() - block.position(), QRegularExpression::NormalMatch,
                            QRegularExpression::AnchoredMatchOption);
}

} // namespace

// The editor is kept as a plain pointer and used without a null check, so it must not be null and
// must outlive the use of the bar. The bar starts without a parent and hidden; its child widgets
// get it as their parent through the grid layout.
ZrCodeEditorSearchBar::ZrCodeEditorSearchBar(ZrCodeEditor *editor)
    : ZrWidget(nullptr)
    , m_editor(editor)
{
    m_findLabel = new ZrLabel(tr("Find:"), nullptr);
    m_replaceLabel = new ZrLabel(tr("Replace:"), nullptr);
    m_searchField = new ZrLineEdit;
    m_searchField->setPlaceholderText(tr("Find"));
    m_searchField->setClearButtonEnabled(true);
    m_replaceField = new ZrLineEdit;
    m_replaceField->setPlaceholderText(tr("Replace with"));
    m_matchCase = new ZrCheckBox(tr("Match case"), nullptr);
    m_wholeWords = new ZrCheckBox(tr("Whole words"), nullptr);
    m_regularExpression = new ZrCheckBox(tr("Regular expression"), nullptr);
    m_regularExpression->setToolTip(
        tr("The term is a regular expression; the replacement may reference its captures as $1, $2, ... "
           "($0 = the whole match, $$ = a dollar sign)"));
    m_statusLabel = new ZrLabel;
    // A disabled label is drawn in the greyed text colour.
    m_statusLabel->setEnabled(false);
    m_previousButton = ZrToolButton::CreateIconOnly(QStringLiteral("cad-navigation-previous"),
                                                    tr("Find previous (Shift+F3)"));
    m_nextButton = ZrToolButton::CreateIconOnly(QStringLiteral("cad-navigation-next"), tr("Find next (F3)"));
    m_closeButton = ZrToolButton::CreateIconOnly(QStringLiteral("action-cancel"), tr("Close (Esc)"));
    m_replaceButton = new ZrPushButton(tr("Replace"));
    m_replaceAllButton = new ZrPushButton(tr("Replace all"));

    auto *grid = new ZrGridLayout(this);
    grid->setMargin(ZrHighDpi::getDpiAdjustedMargin(0));
    grid->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7));
    grid->setColumnStretch(1, 1);
    // The field and the status share one cell, so the status sits right beneath the field; the
    // other widgets of the row are aligned to the top to stay level with the field.
    auto *searchColumn = new ZrVBoxLayout;
    searchColumn->setMargin(ZrHighDpi::getDpiAdjustedMargin(0));
    searchColumn->setSpacing(0);
    searchColumn->addWidget(m_searchField);
    searchColumn->addWidget(m_statusLabel);
    grid->addWidget(m_findLabel, 0, 0, Qt::AlignTop);
    grid->addLayout(searchColumn, 0, 1);
    grid->addWidget(m_previousButton, 0, 2, Qt::AlignTop);
    grid->addWidget(m_nextButton, 0, 3, Qt::AlignTop);
    grid->addWidget(m_matchCase, 0, 4, Qt::AlignTop);
    grid->addWidget(m_wholeWords, 0, 5, Qt::AlignTop);
    grid->addWidget(m_regularExpression, 0, 6, Qt::AlignTop);
    grid->addWidget(m_closeButton, 0, 7, Qt::AlignTop);
    // Row 1 holds its widgets directly, because setRowVisible passes over cells that hold a
    // layout.
    grid->addWidget(m_replaceLabel, 1, 0);
    grid->addWidget(m_replaceField, 1, 1);
    grid->addWidget(m_replaceButton, 1, 2, 1, 2);
    grid->addWidget(m_replaceAllButton, 1, 4, 1, 4, Qt::AlignLeft);
    m_layout = grid;

    const auto unique = Qt::UniqueConnection;
    connect(m_searchField, &QLineEdit::textChanged, this, &ZrCodeEditorSearchBar::onSearchTextChanged, unique);
    connect(m_searchField, &QLineEdit::returnPressed, this, &ZrCodeEditorSearchBar::findNext, unique);
    connect(m_replaceField, &QLineEdit::returnPressed, this, &ZrCodeEditorSearchBar::replaceCurrent, unique);
    connect(m_previousButton, &QToolButton::clicked, this, &ZrCodeEditorSearchBar::findPrevious, unique);
    connect(m_nextButton, &QToolButton::clicked, this, &ZrCodeEditorSearchBar::findNext, unique);
    for (ZrCheckBox *box : {m_matchCase, m_wholeWords, m_regularExpression})
        connect(box, &QCheckBox::toggled, this, &ZrCodeEditorSearchBar::onOptionsChanged, unique);
    connect(m_closeButton, &QToolButton::clicked, this, &ZrCodeEditorSearchBar::hideBar, unique);
    connect(m_replaceButton, &QPushButton::clicked, this, &ZrCodeEditorSearchBar::replaceCurrent, unique);
    connect(m_replaceAllButton, &QPushButton::clicked, this, &ZrCodeEditorSearchBar::replaceAll, unique);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc closes the bar while the focus is in it or in one of its children, not while it is in
    // the editor.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &ZrCodeEditorSearchBar::hideBar, unique);

    // The explicit hide() keeps the bar closed when its parent is shown and makes isHidden() true,
    // which updateHighlightAndStatus tests.
    setRowVisible(1, false);
    hide();
}

ZrCodeEditorSearchBar::~ZrCodeEditorSearchBar() = default;

bool ZrCodeEditorSearchBar::findNext()
{
    return find(false);
}

bool ZrCodeEditorSearchBar::findPrevious()
{
    return find(true);
}

// Selects the next or previous match in the editor. From a cursor with a selection Qt searches on
// from the selection's end, or backwards from its start, so the current match is not found again.
bool ZrCodeEditorSearchBar::find(bool backward)
{
    if (getSearchText().isEmpty())
        return false;
    const bool regularExpression = getUsesRegularExpression();
    const QRegularExpression expression = getSearchRegularExpression();
    const QTextDocument &document = *m_editor->document();

    const auto attempt = [&](bool skipOwnEmptyMatch) {
        const QTextCursor current = m_editor->textCursor();
        QTextCursor match;
        if (regularExpression) {
            if (!expression.isValid())
                return false;
            // Whole words needs no flag here, as getSearchRegularExpression has put it into the
            // pattern.
            QTextDocument::FindFlags flags = ZrCodeEditor::ExpressionFindFlags(expression);
            if (backward)
                flags |= QTextDocument::FindBackward;
            match = document.find(expression, current, flags);
            // An empty match at the cursor's own empty position: go on one character behind it.
            if (skipOwnEmptyMatch && !backward && !match.isNull() && !match.hasSelection() && !current.hasSelection()
                && match.position() == current.position())
                match = ZrCodeEditor::FindNextMatch(document, expression, match);
        } else {
            QTextDocument::FindFlags flags = getFindFlags();
            if (backward)
                flags |= QTextDocument::FindBackward;
            match = document.find(getSearchText(), current, flags);
        }
        if (match.isNull())
            return false;
        m_editor->setTextCursor(match);
        return true;
    };

    if (attempt(true))
        return true;
    // The editor's own cursor is moved because attempt reads its starting position from there.
    QTextCursor cursor = m_editor->textCursor();
    cursor.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    m_editor->setTextCursor(cursor);
    // After the wrap a match at the start is a new one.
    return attempt(false);
}

// Tells whether the selection is itself a match and what to put in its place; on false the
// replacement is left untouched.
bool ZrCodeEditorSearchBar::getReplacementForSelection(QString &replacement) const
{
    const QTextCursor cursor = m_editor->textCursor();
    if (!cursor.hasSelection())
        return false;
    if (getUsesRegularExpression()) {
        const QRegularExpression expression = getSearchRegularExpression();
        if (!expression.isValid())
            return false;
        const QTextBlock block = cursor.document()->findBlock(cursor.selectionStart());
        const QRegularExpressionMatch match = matchInDocument(expression, cursor);
        // The match has to cover the selection exactly: with the block at 100 and capturedEnd() 7,
        // the selection has to end at 107. A selection running into another block fails here, as
        // the match ends within its block.
        if (!match.hasMatch() || block.position() + match.capturedEnd() != cursor.selectionEnd())
            return false;
        replacement = ExpandReplacement(getReplaceText(), match);
        return true;
    }
    // With Match case off the found text may differ from the term in case, so the comparison
    // follows the same box.
    const Qt::CaseSensitivity sensitivity = m_matchCase->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (cursor.selectedText().compare(getSearchText(), sensitivity) != 0)
        return false;
    replacement = getReplaceText();
    return true;
}

// A selection that is not a match stays unchanged and the call moves on to the next match, so a
// first call may select and a second one replace. After a replacement the result is true whatever
// the following search finds.
bool ZrCodeEditorSearchBar::replaceCurrent()
{
    if (!m_replaceEnabled || getSearchText().isEmpty())
        return false;
    QString replacement;
    if (!getReplacementForSelection(replacement))
        return find(false);
    QTextCursor cursor = m_editor->textCursor();
    // insertText replaces the selection and leaves the cursor behind the new text; handing that
    // cursor to the editor makes find go on from there.
    cursor.insertText(replacement);
    m_editor->setTextCursor(cursor);
    find(false);
    updateHighlightAndStatus();
    return true;
}

// Walks the document from its start, independent of the editor's cursor, and is not bounded by
// MaximumHighlightedMatches.
int ZrCodeEditorSearchBar::replaceAll()
{
    if (!m_replaceEnabled || getSearchText().isEmpty())
        return 0;
    QTextDocument &document = *m_editor->document();
    const bool regularExpression = getUsesRegularExpression();
    const QRegularExpression expression = getSearchRegularExpression();
    if (regularExpression && !expression.isValid())
        return 0;
    const QString searchText = getSearchText();
    const QTextDocument::FindFlags flags = getFindFlags();
    const QString replaceText = getReplaceText();

    int count = 0;
    QTextCursor editBlock(&document);
    // Edits made through other cursors before endEditBlock join the same undo step. The loop
    // leaves by break rather than return so that the block is closed.
    editBlock.beginEditBlock();
    int from = 0;
    // characterCount() includes the closing paragraph separator, so the last cursor position is
    // one less. It is read anew on each pass because replacements change the length.
    while (from <= document.characterCount() - 1) {
        QTextCursor match = regularExpression
            ? document.find(expression, from, ZrCodeEditor::ExpressionFindFlags(expression))
            : document.find(searchText, from, flags);
        if (match.isNull())
            break;
        // Noted before the insertion clears the selection. Without the extra character below, an
        // empty match could be found again at the same spot and the loop would not end.
        const bool empty = !match.hasSelection();
        // Expanded while the matched text still stands in the document, since matchInDocument
        // reads it from there.
        const QString replacement =
            regularExpression ? ExpandReplacement(replaceText, matchInDocument(expression, match)) : replaceText;
        // Replacing a by aa in the text aa matches at 0, goes on from 2, matches there, goes on
        // from 4 and ends with a count of 2; inserted text is not searched again.
        match.insertText(replacement);
        ++count;
        // Behind the inserted text; after an empty match one character further.
        from = match.position() + (empty ? 1 : 0);
    }
    editBlock.endEditBlock();
    updateHighlightAndStatus();
    return count;
}

// The shortcuts belong to the target, so the bar has to be among its children for the keys to work
// from the bar's fields. Call it once per target: each call creates new shortcuts, and Qt treats
// two with the same keys and context as ambiguous.
void ZrCodeEditorSearchBar::installShortcuts(QWidget *target)
{
    const auto add = [&](const QKeySequence &keys, void (ZrCodeEditorSearchBar::*slot)()) {
        auto *shortcut = new QShortcut(keys, target);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot, Qt::UniqueConnection);
    };
    // A second helper because the pointer type differs: these slots return bool, which the
    // connection ignores.
    const auto addFind = [&](const QKeySequence &keys, bool (ZrCodeEditorSearchBar::*slot)()) {
        auto *shortcut = new QShortcut(keys, target);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, slot, Qt::UniqueConnection);
    };
    add(QKeySequence::Find, &ZrCodeEditorSearchBar::showFind);
    add(QKeySequence::Replace, &ZrCodeEditorSearchBar::showReplace);
    add(QKeySequence(Qt::CTRL | Qt::Key_G), &ZrCodeEditorSearchBar::showGoto);
    addFind(QKeySequence::FindNext, &ZrCodeEditorSearchBar::findNext);
    addFind(QKeySequence::FindPrevious, &ZrCodeEditorSearchBar::findPrevious);
}

QString ZrCodeEditorSearchBar::getSearchText() const
{
    return m_searchField->text();
}

// A changed text runs onSearchTextChanged, so this also searches from the editor's cursor, even
// while the bar is hidden.
void ZrCodeEditorSearchBar::setSearchText(const QString &text)
{
    m_searchField->setText(text);
}

QString ZrCodeEditorSearchBar::getReplaceText() const
{
    return m_replaceField->text();
}

void ZrCodeEditorSearchBar::setReplaceText(const QString &text)
{
    m_replaceField->setText(text);
}

bool ZrCodeEditorSearchBar::getUsesRegularExpression() const
{
    return m_regularExpression->isChecked();
}

void ZrCodeEditorSearchBar::setUsesRegularExpression(bool on)
{
    m_regularExpression->setChecked(on);
}

bool ZrCodeEditorSearchBar::getReplaceEnabled() const
{
    return m_replaceEnabled;
}

// The flag stops replaceCurrent and replaceAll as well as hiding the row; their cursors edit the
// document directly, whatever the editor's read-only setting. Switching it on does not show the
// row before the next showReplace.
void ZrCodeEditorSearchBar::setReplaceEnabled(bool on)
{
    m_replaceEnabled = on;
    if (!on)
        setRowVisible(1, false);
}

// Meant for plain terms; an expression carries its case option and word limits itself.
QTextDocument::FindFlags ZrCodeEditorSearchBar::getFindFlags() const
{
    QTextDocument::FindFlags flags;
    if (m_matchCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (m_wholeWords->isChecked())
        flags |= QTextDocument::FindWholeWords;
    return flags;
}

// An empty QRegularExpression counts as valid, so isValid() does not reveal an empty term; callers
// test the search text first.
QRegularExpression ZrCodeEditorSearchBar::getSearchRegularExpression() const
{
    const QString text = getSearchText();
    if (!getUsesRegularExpression() || text.isEmpty())
        return QRegularExpression();
    // The group keeps alternatives together: a|b becomes \b(?:a|b)\b, whereas \ba|b\b would tie
    // each \b to one side. Being non-capturing, it leaves $1 as the first group the user wrote.
    const QString pattern = m_wholeWords->isChecked() ? QStringLiteral("\\b(?:%1)\\b").arg(text) : text;
    return QRegularExpression(pattern, m_matchCase->isChecked() ? QRegularExpression::NoPatternOption
                                                                : QRegularExpression::CaseInsensitiveOption);
}

// Copies the literal stretches and puts the captures between them. For $2-$1 with captures x and
// y, the first reference gives y and copied = 2, then the dash is copied and the second gives x:
// y-x. From $$1 comes a literal $1, as the scan goes on behind both dollars.
QString ZrCodeEditorSearchBar::ExpandReplacement(const QString &replacement, const QRegularExpressionMatch &match)
{
    QString result;
    int copied = 0;
    QRegularExpressionMatchIterator references = kReplacementReference.globalMatch(replacement);
    while (references.hasNext()) {
        const QRegularExpressionMatch reference = references.next();
        result += replacement.midRef(copied, reference.capturedStart() - copied);
        copied = reference.capturedEnd();
        if (reference.capturedLength(1) > 0) {
            result += QLatin1Char('$');
            continue;
        }
        const QString digits = reference.capturedLength(2) > 0 ? reference.captured(2) : reference.captured(3);
        // A number too large for an int is beyond every group too.
        bool ok = false;
        const int group = digits.toInt(&ok);
        // $0 passes as group 0, the whole match. For a failed match lastCapturedIndex() is -1, so
        // numbered references expand to nothing.
        if (ok && group <= match.lastCapturedIndex())
            result += match.captured(group);
    }
    result += replacement.midRef(copied);
    return result;
}

void ZrCodeEditorSearchBar::showFind()
{
    openBar(false);
}

void ZrCodeEditorSearchBar::showReplace()
{
    openBar(true);
}

void ZrCodeEditorSearchBar::showGoto()
{
    ZrCodeEditorGotoLineDialog dialog(m_editor);
    dialog.execModal(m_editor, ZrBaseWindow::wpParentCenter);
    m_editor->setFocus();
}

// The term stays in the field, so reopening the bar without a selection offers it again.
void ZrCodeEditorSearchBar::hideBar()
{
    hide();
    m_editor->clearSearchHighlight();
    m_editor->setFocus();
}

void ZrCodeEditorSearchBar::onSearchTextChanged()
{
    updateHighlightAndStatus();
    if (getSearchText().isEmpty())
        return;
    // Search again from the start of the current match, so that it grows in place.
    QTextCursor cursor = m_editor->textCursor();
    // With fo selected from 10 to 12, typing another o searches from 10 and can select 10 to 13;
    // from the selection's end it would jump to the next foo.
    cursor.setPosition(cursor.selectionStart());
    m_editor->setTextCursor(cursor);
    find(false);
}

void ZrCodeEditorSearchBar::onOptionsChanged()
{
    updateHighlightAndStatus();
}

void ZrCodeEditorSearchBar::openBar(bool withReplace)
{
    setRowVisible(1, withReplace && m_replaceEnabled);
    // Shown before the term is set, because updateHighlightAndStatus clears the highlight for a
    // hidden bar.
    show();
    // selectedText() marks a line break as ParagraphSeparator; a selection across lines is not
    // taken over and the former term stays.
    const QString selected = m_editor->textCursor().selectedText();
    if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator))
        setSearchText(selected);
    // Needed even after setSearchText: an unchanged text emits no signal, and hideBar had cleared
    // the highlight.
    updateHighlightAndStatus();
    m_searchField->setFocus();
    m_searchField->selectAll();
}

// A widget spanning several columns comes up once per column, which merely sets the same
// visibility again.
void ZrCodeEditorSearchBar::setRowVisible(int row, bool visible)
{
    for (int column = 0; column < m_layout->columnCount(); ++column) {
        if (QLayoutItem *item = m_layout->itemAtPosition(row, column)) {
            if (QWidget *widget = item->widget())
                widget->setVisible(visible);
        }
    }
}

// Nothing here watches the document, so code that changes its text calls this afterwards, as the
// replace functions do.
void ZrCodeEditorSearchBar::updateHighlightAndStatus()
{
    const QString text = getSearchText();
    // Unlike a test of isVisible(), isHidden() stays false when it is just a parent window that is
    // not shown.
    if (isHidden() || text.isEmpty()) {
        m_editor->clearSearchHighlight();
        m_statusLabel->clear();
        return;
    }
    const QTextDocument &document = *m_editor->document();
    int count = 0;
    if (getUsesRegularExpression()) {
        const QRegularExpression expression = getSearchRegularExpression();
        if (!expression.isValid()) {
            m_editor->clearSearchHighlight();
            m_statusLabel->setText(tr("Invalid expression"));
            return;
        }
        m_editor->setSearchHighlight(expression);
        count = ZrCodeEditor::CountMatches(document, expression);
    } else {
        m_editor->setSearchHighlight(text, getFindFlags());
        count = ZrCodeEditor::CountMatches(document, text, getFindFlags());
    }
    // Counting stops at the maximum, so a count equal to it means that many or more, hence the
    // plus sign.
    if (count == 0)
        m_statusLabel->setText(tr("No matches"));
    else if (count < ZrCodeEditor::MaximumHighlightedMatches)
        m_statusLabel->setText(tr("%n match(es)", nullptr, count));
    else
        m_statusLabel->setText(tr("%1+ matches").arg(ZrCodeEditor::MaximumHighlightedMatches));
}

// ---------------------------------------------------------------------------------------------

ZrCodeEditorGotoLineDialog::ZrCodeEditorGotoLineDialog(ZrCodeEditor *editor)
    : ZrBaseWindow(nullptr, {}, true, true)
    , m_editor(editor)
    , m_originalCursor(editor->textCursor())
{
    setWindowTitle(tr("Go to line"));
    setAcceptOnEnter(true);
    setAcceptOnReturn(true);
    setRejectOnEscape(true);
    addStockToolButton(sbOk);
    addStockToolButton(sbCancel);

    const int lines = qMax(editor->document()->blockCount(), 1);
    m_lineSpinBox = new ZrSpinBox;
    m_lineSpinBox->setMinimum(1);
    m_lineSpinBox->setMaximum(lines);
    // Blocks are numbered from 0, the lines shown to the user from 1.
    m_lineSpinBox->setValue(m_originalCursor.blockNumber() + 1);
    m_lineSpinBox->selectAll();

    auto *row = new ZrHBoxLayout;
    row->setMargin(ZrHighDpi::getDpiAdjustedMargin(7));
    row->setSpacing(ZrHighDpi::getDpiAdjustedSpacing(7));
    row->addWidget(new ZrLabel(tr("Line (1 - %1):").arg(lines), nullptr));
    row->addWidget(m_lineSpinBox, 1);
    formLayout()->addLayout(row, 1);

    // Connected after setValue, so opening the dialog leaves the cursor's column and selection
    // alone until the number changes.
    connect(m_lineSpinBox, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &ZrCodeEditorGotoLineDialog::onLineChanged, Qt::UniqueConnection);
}

ZrCodeEditorGotoLineDialog::~ZrCodeEditorGotoLineDialog() = default;

// The cursor goes to the start of the line and loses its selection.
bool ZrCodeEditorGotoLineDialog::GotoLine(ZrCodeEditor &editor, int line)
{
    const QTextDocument *document = editor.document();
    if (line < 1 || line > document->blockCount())
        return false;
    editor.setTextCursor(QTextCursor(document->findBlockByNumber(line - 1)));
    editor.centerCursor();
    return true;
}

int ZrCodeEditorGotoLineDialog::getLine() const
{
    return m_lineSpinBox->value();
}

// The spin box limits the value to its range; a change moves the editor's cursor at once through
// onLineChanged.
void ZrCodeEditorGotoLineDialog::setLine(int line)
{
    m_lineSpinBox->setValue(line);
}

// If the number was not changed, no signal has moved the cursor yet; this call puts it at the
// start of the line.
void ZrCodeEditorGotoLineDialog::accept()
{
    GotoLine(*m_editor, getLine());
    ZrBaseWindow::accept();
}

// The stored cursor brings back column and selection; the view is centred on it rather than
// scrolled to its former place.
void ZrCodeEditorGotoLineDialog::reject()
{
    m_editor->setTextCursor(m_originalCursor);
    m_editor->centerCursor();
    ZrBaseWindow::reject();
}

// With the number selected, typing replaces it.
void ZrCodeEditorGotoLineDialog::firstShowEvent(QShowEvent *event)
{
    ZrBaseWindow::firstShowEvent(event);
    m_lineSpinBox->setFocus();
    m_lineSpinBox->selectAll();
}

void ZrCodeEditorGotoLineDialog::onLineChanged(int line)
{
    GotoLine(*m_editor, line);
}
