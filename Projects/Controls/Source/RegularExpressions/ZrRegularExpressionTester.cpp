/*
 * Runs the current pattern and options against the text of an editable combo box and writes
 * position, length and captures of the match into output fields. The embedded pattern edit holds
 * the pattern and its options: the getters and setters forward to it, and its change signals are
 * passed on as the tester's own. Those signals and each change of the text run update(), while
 * updateEscaped() follows the pattern alone. The sample texts and the chosen index outlive a
 * tester in function statics, which the constructor reads and the destructor writes.
 */
#include "ZrRegularExpressionTester.h"

#include "ZrComboBox.h"
#include "ZrFrame.h"
#include "ZrGridLayout.h"
#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrRegularExpressionEdit.h"
#include "ZrStoredWindowGeometry_p.h"
#include "ZrToolButton.h"

#include <QStringList>

namespace {

// Row 0 is the whole match, which leaves nine rows for capture groups; the results of higher
// groups are not shown.
constexpr int kCaptureRows = 10;
const char kGeometryKey[] = "RegularExpressionTester/Geometry";

// Shared by the testers of the process, not persisted.
QStringList &sampleTexts()
{
    static QStringList texts;
    return texts;
}

int &sampleIndex()
{
    // -1 is Qt's index for no current item, so the first tester starts without a sample text.
    static int index = -1;
    return index;
}

// The field has no parent until the layout that holds it is set on the tester.
ZrLineEdit *outputField()
{
    auto *field = new ZrLineEdit();
    field->setReadAndCopyOnly(true);
    field->setEnabled(false);
    return field;
}

} // namespace

ZrRegularExpressionTester::ZrRegularExpressionTester(QWidget *parent)
    : ZrWidget(parent)
{
    setWindowTitle(tr("PCRE Tester"));

    m_patternLabel = new ZrLabel(tr("Pattern:"), nullptr);
    m_patternEdit = new ZrRegularExpressionEdit();
    m_patternEdit->setShowTesterVisible(false);

    m_escapedLabel = new ZrLabel(tr("Pattern escaped:"), nullptr);
    m_escapedField = outputField();

    m_textLabel = new ZrLabel(tr("Text:"), nullptr);
    auto *textFrame = new ZrFrame();
    textFrame->setFrameStyle(QFrame::StyledPanel);
    m_textBox = new ZrComboBox();
    m_textBox->setEditable(true);
    m_textBox->setFrame(false);
    m_textBox->addItems(sampleTexts());
    // The index refers to the items just added, so it has to be set after them.
    m_textBox->setCurrentIndex(sampleIndex());
    m_addButton = ZrToolButton::CreateIconOnlyForToolbar(QStringLiteral("action-add"), QString());
    m_addButton->setEnabled(false);
    auto *textLayout = new ZrHBoxLayout(textFrame);
    textLayout->setDpiAwareMargin(0);
    textLayout->setDpiAwareSpacing(0);
    textLayout->addWidget(m_textBox);
    textLayout->addWidget(m_addButton);

    m_indexLabel = new ZrLabel(tr("Index of match:"), nullptr);
    m_indexField = outputField();
    m_lengthLabel = new ZrLabel(tr("Length of match:"), nullptr);
    m_lengthField = outputField();

    for (int i = 0; i < kCaptureRows; ++i) {
        auto *label = new ZrLabel(tr("Capture: %1").arg(i), nullptr);
        label->setEnabled(false);
        m_captureRows.emplace_back(label, outputField());
    }

    auto *layout = new ZrGridLayout();
    layout->setDpiAwareMargin(0);
    layout->setDpiAwareSpacing(7);
    layout->addWidget(m_patternLabel, 0, 0);
    layout->addWidget(m_patternEdit, 0, 1);
    layout->addWidget(m_escapedLabel, 1, 0);
    layout->addWidget(m_escapedField, 1, 1);
    layout->addWidget(m_textLabel, 2, 0);
    layout->addWidget(textFrame, 2, 1);
    layout->addWidget(m_indexLabel, 3, 0);
    layout->addWidget(m_indexField, 3, 1);
    layout->addWidget(m_lengthLabel, 4, 0);
    layout->addWidget(m_lengthField, 4, 1);
    // Five fixed rows come first, so capture i lies in grid row 5 + i: capture 0 in row 5, capture
    // 9 in row 14.
    for (int i = 0; i < kCaptureRows; ++i) {
        layout->addWidget(m_captureRows[size_t(i)].first, 5 + i, 0);
        layout->addWidget(m_captureRows[size_t(i)].second, 5 + i, 1);
    }
    setLayout(layout);

    // Connected only now because update() writes to all result fields, which have to exist by
    // then. Slots run in the order of their connection, so the tester's own fields are up to date
    // before patternChanged and patternOptionsChanged go out to its users.
    connect(m_textBox, &QComboBox::currentTextChanged, this, &ZrRegularExpressionTester::update);
    connect(m_addButton, &QToolButton::clicked, this, &ZrRegularExpressionTester::addText);
    connect(m_patternEdit, &ZrRegularExpressionEdit::patternChanged, this, &ZrRegularExpressionTester::update);
    connect(m_patternEdit, &ZrRegularExpressionEdit::patternOptionsChanged, this, &ZrRegularExpressionTester::update);
    connect(m_patternEdit, &ZrRegularExpressionEdit::patternChanged, this, &ZrRegularExpressionTester::updateEscaped);
    connect(m_patternEdit, &ZrRegularExpressionEdit::patternChanged, this, &ZrRegularExpressionTester::patternChanged);
    connect(m_patternEdit, &ZrRegularExpressionEdit::patternOptionsChanged, this,
            &ZrRegularExpressionTester::patternOptionsChanged);
    // The fields show the state of the sample taken over from an earlier tester.
    update();
    updateEscaped();
}

// The child widgets are deleted later, by the QWidget destructor, so the combo box can still be
// read here. The shared list is replaced and not merged: of two testers open together, the one
// destroyed last decides what the next one starts with.
ZrRegularExpressionTester::~ZrRegularExpressionTester()
{
    QStringList texts;
    for (int i = 0; i < m_textBox->count(); ++i) {
        const QString text = m_textBox->itemText(i);
        if (!text.isEmpty())
            texts << text;
    }
    sampleTexts() = texts;
    sampleIndex() = m_textBox->currentIndex();
}

QString ZrRegularExpressionTester::getPattern() const
{
    return m_patternEdit->getPattern();
}

bool ZrRegularExpressionTester::getPatternIsValid() const
{
    return m_patternEdit->getPatternIsValid();
}

const QRegularExpression::PatternOptions &ZrRegularExpressionTester::getPatternOptions() const
{
    return m_patternEdit->getPatternOptions();
}

QString ZrRegularExpressionTester::getPatternOptionsStr() const
{
    return m_patternEdit->getPatternOptionsStr();
}

bool ZrRegularExpressionTester::setPattern(const QString &pattern)
{
    return m_patternEdit->setPattern(pattern);
}

bool ZrRegularExpressionTester::setPatternOptions(const QRegularExpression::PatternOptions &options)
{
    return m_patternEdit->setPatternOptions(options);
}

bool ZrRegularExpressionTester::setPatternOptionsStr(const QString &options)
{
    return m_patternEdit->setPatternOptionsStr(options);
}

// Hides QWidget::update(), so a call by this name in the class recomputes the results and does not
// ask for a repaint.
void ZrRegularExpressionTester::update()
{
    const QString text = m_textBox->currentText();
    m_addButton->setEnabled(!text.isEmpty());

    // Without a match, which includes an invalid pattern, the start is -1 and the length 0. For
    // example, (\d+)-(\d+) on 'ab12-3' gives index 2, length 4 and the captures '12-3', '12' and
    // '3'.
    const QRegularExpressionMatch match = m_patternEdit->createRegularExpression().match(text);
    m_indexField->setText(QString::number(match.capturedStart(0)));
    m_lengthField->setText(QString::number(match.capturedLength(0)));

    // The list ends at the last group that captured something. Rows behind it are disabled and
    // emptied, so nothing of an earlier match remains. A group skipped before that point keeps an
    // enabled, empty row: (a)|(b) on 'b' fills rows 0 and 2 and leaves row 1 blank.
    const QStringList captures = match.capturedTexts();
    for (int i = 0; i < kCaptureRows; ++i) {
        const bool shown = i < captures.size();
        ZrLabel *label = m_captureRows[size_t(i)].first;
        ZrLineEdit *field = m_captureRows[size_t(i)].second;
        label->setEnabled(shown);
        field->setEnabled(shown);
        field->setText(shown ? captures.at(i) : QString());
    }
}

// Shows the pattern in quotes with each backslash doubled, as a C++ string literal needs it: \d{2}
// becomes "\\d{2}".
void ZrRegularExpressionTester::updateEscaped()
{
    QString escaped = m_patternEdit->getPattern();
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    m_escapedField->setText(QLatin1Char('"') + escaped + QLatin1Char('"'));
}

// The button is disabled while the text is empty, so a click brings no empty entry here. A text
// already in the list is not added twice; 'Abc' and 'abc' count as different.
void ZrRegularExpressionTester::addText()
{
    const QString text = m_textBox->currentText();
    if (m_textBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
        m_textBox->addItem(text);
}

void ZrRegularExpressionTester::showEvent(QShowEvent *event)
{
    ZrWidget::showEvent(event);
    // The geometry is restored once per tester, so hiding and showing it again keeps the place the
    // user gave it.
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    restoreStoredWindowGeometry(this, kGeometryKey);
}

void ZrRegularExpressionTester::hideEvent(QHideEvent *event)
{
    // A tester that was never shown has only its default geometry, which must not replace the
    // stored one.
    if (m_shownOnce)
        saveStoredWindowGeometry(this, kGeometryKey);
    QWidget::hideEvent(event);
}
