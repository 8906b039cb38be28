/*
 * Provides a line edit for a regular expression, with buttons for picking a predefined pattern,
 * choosing options and testing. The pattern lives in the line edit and the options in
 * m_patternOptions; createRegularExpression joins the two. The popup and the dialogs hand their
 * results back through setPattern and setPatternOptions, which do nothing for an unchanged value.
 * One option table ties flags, letters and texts together for both the string conversions and the
 * options popup.
 */
#include "ZrRegularExpressionEdit.h"

#include "ZrAction.h"
#include "ZrBaseWindow.h"
#include "ZrCheckBox.h"
#include "ZrHBoxLayout.h"
#include "ZrLineEdit.h"
#include "ZrPopupWindow.h"
#include "ZrRegularExpressionEditValidator.h"
#include "ZrRegularExpressionPicker.h"
#include "ZrRegularExpressionTester.h"
#include "ZrStockIcon.h"
#include "ZrToolButton.h"
#include "ZrVBoxLayout.h"
#include "ZrWidget.h"

#include <QPointer>

#include <memory>

namespace {

// One option: its Qt flag, its letter in the string form, and the untranslated texts that tr looks
// up when the popup is built.
struct OptionRow {
    QRegularExpression::PatternOption option;
    char letter;
    const char *label;
    const char *description;
};

// The table order is the order of the letters in the string form and of the check boxes.
const OptionRow kOptions[] = {
    {QRegularExpression::CaseInsensitiveOption, 'i', QT_TRANSLATE_NOOP("ZrRegularExpressionEdit", "Case insensitive"),
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit",
                       "The pattern should match against the subject string in a case insensitive way.")},
    {QRegularExpression::DotMatchesEverythingOption, 's',
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit", "Dot matches everything"),
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit",
                       "The dot matches any character, line breaks included; without this option it "
                       "matches anything but a line break.")},
    {QRegularExpression::MultilineOption, 'm', QT_TRANSLATE_NOOP("ZrRegularExpressionEdit", "Multiline"),
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit",
                       "The anchors ^ and $ also match right after and right before every line break, "
                       "not only at the start and the end of the text.")},
    {QRegularExpression::ExtendedPatternSyntaxOption, 'x',
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit", "Extended pattern syntax"),
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit",
                       "White space in the pattern is ignored unless escaped, and a # outside a character "
                       "class starts a comment up to the end of the line.")},
    {QRegularExpression::InvertedGreedinessOption, 'g',
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit", "Inverted greediness"),
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit",
                       "Quantifiers match as little as possible, and become greedy when followed by a "
                       "question mark.")},
    {QRegularExpression::DontCaptureOption, 'c', QT_TRANSLATE_NOOP("ZrRegularExpressionEdit", "Dont capture"),
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit",
                       "Unnamed groups do not capture; only named groups fill captures.")},
    {QRegularExpression::UseUnicodePropertiesOption, 'u',
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit", "Use unicode properties"),
     QT_TRANSLATE_NOOP("ZrRegularExpressionEdit",
                       "Character classes such as \\w and \\d and the POSIX classes follow the Unicode "
                       "properties instead of matching ASCII characters only.")},
};

// Dynamic property in which a check box carries its flag as an int.
const char kOptionProperty[] = "PatternOption";

} // namespace

ZrRegularExpressionEdit::ZrRegularExpressionEdit(QWidget *parent)
    : ZrFrame(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    setFrameStyle(QFrame::StyledPanel);

    m_lineEdit = new ZrLineEdit();
    m_lineEdit->setFrame(false);
    // Taken after the frame is switched off; it makes the buttons square and as tall as the line
    // edit.
    const int side = m_lineEdit->sizeHint().height();

    const auto makeAction = [this](const QIcon &icon, const QKeySequence &shortcut) {
        auto *action = new ZrAction(this);
        action->setIcon(icon);
        action->setShortcut(shortcut);
        // The shortcut works only while the focus is in this edit or a child of it, so several
        // edits in one window do not compete. For this the action must also be added to the
        // widget, as done below.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(action);
        return action;
    };
    m_pickAction = makeAction(ZrStockIcon::wand(16), QKeySequence(Qt::CTRL + Qt::Key_P));
    m_pickAction->setToolTip(tr("Pick a predefined regular expression"));
    m_optionsAction = makeAction(ZrStockIcon::action_settings(16), QKeySequence(Qt::CTRL + Qt::Key_O));
    m_testerAction = makeAction(ZrStockIcon::black_board(16), QKeySequence(Qt::CTRL + Qt::Key_T));

    const auto makeButton = [side](ZrAction *action) {
        auto *button = new ZrToolButton();
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setAutoRaise(true);
        button->setDefaultAction(action);
        // Clicking a button leaves the focus where it was, for instance in the line edit.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(side, side);
        return button;
    };
    ZrToolButton *pickButton = makeButton(m_pickAction);
    ZrToolButton *optionsButton = makeButton(m_optionsAction);
    m_testerButton = makeButton(m_testerAction);

    m_lineEdit->setValidator(new ZrRegularExpressionEditValidator(this));

    // The line edit and the buttons were created without a parent; setLayout makes this edit their
    // owner.
    auto *layout = new ZrHBoxLayout();
    layout->setDpiAwareMargin(0);
    layout->setDpiAwareSpacing(0);
    layout->addWidget(m_lineEdit);
    layout->addWidget(pickButton);
    layout->addWidget(optionsButton);
    layout->addWidget(m_testerButton);
    setLayout(layout);

    // Typing and setPattern both end here, since setText emits textChanged too, so setPattern
    // needs no signal of its own.
    connect(m_lineEdit, &QLineEdit::textChanged, this, &ZrRegularExpressionEdit::patternChanged);
    connect(m_pickAction, &QAction::triggered, this, &ZrRegularExpressionEdit::showPicker);
    connect(m_optionsAction, &QAction::triggered, this, &ZrRegularExpressionEdit::editPatternOptions);
    connect(m_testerAction, &QAction::triggered, this, &ZrRegularExpressionEdit::showTester);
}

ZrRegularExpressionEdit::~ZrRegularExpressionEdit() = default;

QRegularExpression ZrRegularExpressionEdit::CreateRegularExpression(const QString &pattern, const QString &options)
{
    return QRegularExpression(pattern, FromString(options));
}

QRegularExpression ZrRegularExpressionEdit::CreateRegularExpression(const QString &pattern,
                                                                    const QRegularExpression::PatternOptions &options)
{
    return QRegularExpression(pattern, options);
}

QRegularExpression::PatternOption ZrRegularExpressionEdit::FromCharacter(const QChar &character)
{
    for (const OptionRow &row : kOptions) {
        if (character == QLatin1Char(row.letter))
            return row.option;
    }
    // An unknown letter adds no flag, so FromString skips it.
    return QRegularExpression::NoPatternOption;
}

// Expects a single flag: a value that equals no row of the table, such as NoPatternOption or a
// combination, gives a null QChar.
QChar ZrRegularExpressionEdit::ToCharacter(QRegularExpression::PatternOption option)
{
    for (const OptionRow &row : kOptions) {
        if (option == row.option)
            return QLatin1Char(row.letter);
    }
    return QChar();
}

// Order and repeats do not matter: "gig" gives the inverted greediness and case insensitive flags,
// which ToString writes as "ig".
QRegularExpression::PatternOptions ZrRegularExpressionEdit::FromString(const QString &text)
{
    QRegularExpression::PatternOptions options;
    for (const QChar &character : text)
        options |= FromCharacter(character);
    return options;
}

// Flags without a row in the table are left out, so they do not survive a round trip through the
// string form.
QString ZrRegularExpressionEdit::ToString(const QRegularExpression::PatternOptions &options)
{
    QString text;
    for (const OptionRow &row : kOptions) {
        if (options.testFlag(row.option))
            text += QLatin1Char(row.letter);
    }
    return text;
}

QString ZrRegularExpressionEdit::getPattern() const
{
    return m_lineEdit->text();
}

bool ZrRegularExpressionEdit::setPattern(const QString &pattern)
{
    if (pattern == m_lineEdit->text())
        return false;
    m_lineEdit->setText(pattern);
    return true;
}

// The reference is to the member, so its value changes with the next effective setPatternOptions;
// copy it to keep a snapshot.
const QRegularExpression::PatternOptions &ZrRegularExpressionEdit::getPatternOptions() const
{
    return m_patternOptions;
}

bool ZrRegularExpressionEdit::setPatternOptions(const QRegularExpression::PatternOptions &options)
{
    if (options == m_patternOptions)
        return false;
    // Stored before validating and signalling, so that a receiver reading the options back gets
    // the new value.
    m_patternOptions = options;
    // The options decide whether the pattern is valid.
    m_lineEdit->validate();
    emit patternOptionsChanged();
    return true;
}

QString ZrRegularExpressionEdit::getPatternOptionsStr() const
{
    return ToString(m_patternOptions);
}

bool ZrRegularExpressionEdit::setPatternOptionsStr(const QString &options)
{
    return setPatternOptions(FromString(options));
}

QString ZrRegularExpressionEdit::getPlaceholderText() const
{
    return m_lineEdit->placeholderText();
}

bool ZrRegularExpressionEdit::setPlaceholderText(const QString &text)
{
    if (text == m_lineEdit->placeholderText())
        return false;
    m_lineEdit->setPlaceholderText(text);
    return true;
}

QRegularExpression ZrRegularExpressionEdit::createRegularExpression() const
{
    return CreateRegularExpression(getPattern(), m_patternOptions);
}

bool ZrRegularExpressionEdit::getPatternIsValid() const
{
    return createRegularExpression().isValid();
}

// Disabling the action is needed besides hiding the button, because the shortcut would otherwise
// still open the tester.
void ZrRegularExpressionEdit::setShowTesterVisible(bool visible)
{
    m_testerAction->setEnabled(visible);
    m_testerButton->setVisible(visible);
}

void ZrRegularExpressionEdit::editPatternOptions()
{
    // The check boxes change this copy; m_patternOptions stays as it is until the popup has
    // closed, so several clicks lead to one change signal at most.
    QRegularExpression::PatternOptions working = m_patternOptions;

    std::unique_ptr<ZrWidget> content(new ZrWidget());
    auto *layout = new ZrVBoxLayout();
    layout->setDpiAwareMargin(7);
    layout->setDpiAwareSpacing(7);
    for (const OptionRow &row : kOptions) {
        auto *box = new ZrCheckBox();
        // The ampersand makes the letter the mnemonic of the box, as in "&i - Case insensitive".
        box->setText(QStringLiteral("&%1 - %2").arg(QString(QLatin1Char(row.letter)), tr(row.label)));
        box->setToolTip(tr(row.description));
        box->setProperty(kOptionProperty, int(row.option));
        box->setChecked(working.testFlag(row.option));
        box->enableSecondaryShortcutHandlingWithoutAlt();
        // The box is the context object, so the connection ends with it. working is captured by
        // reference and must outlive the content, which is why it is declared first.
        connect(box, &QCheckBox::stateChanged, box, [box, &working](int state) {
            const auto option = QRegularExpression::PatternOption(box->property(kOptionProperty).toInt());
            working.setFlag(option, state == Qt::Checked);
        });
        layout->addWidget(box);
    }
    content->setLayout(layout);

    // The popup runs its own event loop, in which the edit may go.
    const QPointer<ZrRegularExpressionEdit> self(this);
    ZrPopupWindow::Popup(this, content.get(), BottomRight, DownLeft);

    // Deletes the check boxes, which write to working, before working is applied.
    content.reset();
    if (self)
        setPatternOptions(working);
}

void ZrRegularExpressionEdit::showPicker()
{
    ZrRegularExpressionPicker picker;
    // Activating an entry accepts the surrounding dialog. The window is looked up at that moment
    // because the picker is not inside a dialog yet when the connection is made.
    connect(&picker, &ZrRegularExpressionPicker::notifyEntryActivated, this, [&picker] {
        if (auto *window = qobject_cast<ZrBaseWindow *>(picker.window()))
            window->accept();
    });
    // The modal call runs an event loop in which this edit can be deleted; the pointer is then
    // null and the result is dropped.
    const QPointer<ZrRegularExpressionEdit> self(this);
    const bool accepted = ZrBaseWindow::ExecWidgetModalOkCancel(
        picker, this, [&picker] { return picker.hasSelectedPattern(); }, {}, ZrBaseWindow::wpParentCenter);
    if (accepted && self)
        setPattern(picker.getSelectedPattern());
}

void ZrRegularExpressionEdit::showTester()
{
    ZrRegularExpressionTester tester;
    // The tester starts from the current pattern and options and holds its own values, so a
    // cancelled dialog changes nothing here.
    tester.setPattern(getPattern());
    tester.setPatternOptions(m_patternOptions);
    const QPointer<ZrRegularExpressionEdit> self(this);
    const bool accepted = ZrBaseWindow::ExecWidgetModalOkCancel(
        tester, this, [&tester] { return tester.getPatternIsValid(); }, {}, ZrBaseWindow::wpParentCenter);
    if (accepted && self) {
        // When both have changed, patternChanged is emitted before the options are replaced, so
        // its receivers still see the old options.
        setPattern(tester.getPattern());
        setPatternOptions(tester.getPatternOptions());
    }
}
