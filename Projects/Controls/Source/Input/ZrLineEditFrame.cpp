/*
 * Wraps a ZrLineEdit in a ZrWidgetFrame and mirrors it: calls on the frame go down to the edit,
 * and the edit's signals come back up as signals of the frame. Text, validator and error state
 * live in the edit alone, which is fetched through getLineEdit for each call. The validator colour
 * is the exception: it is also stored in the frame, since it has a getter here.
 */
#include "ZrLineEditFrame.h"

#include "ZrLineEdit.h"
#include "ZrWidgetUtils.h"

ZrLineEditFrame::ZrLineEditFrame(QWidget *parent)
    : ZrWidgetFrame(new ZrLineEdit, parent)
{
    ZrLineEdit *edit = getLineEdit();
    edit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The 500 ms pause applies to textChangedDelayed only; textChanged below is relayed at once.
    edit->setDelayedEdit(true, 500);
    edit->setValidatorColorMode(ZrLineEdit::Background);
    edit->setFrame(false);
    edit->setBackgroundColor(Qt::white);
    connect(edit, &QLineEdit::textChanged, this, &ZrLineEditFrame::textChanged);
    connect(edit, &ZrLineEdit::textChangedDelayed, this, &ZrLineEditFrame::textChangedDelayed);
    connect(edit, &QLineEdit::textEdited, this, &ZrLineEditFrame::textEdited);
    connect(edit, &QLineEdit::cursorPositionChanged, this, &ZrLineEditFrame::cursorPositionChanged);
    connect(edit, &QLineEdit::returnPressed, this, &ZrLineEditFrame::returnPressed);
    connect(edit, &QLineEdit::editingFinished, this, &ZrLineEditFrame::editingFinished);
    connect(edit, &QLineEdit::selectionChanged, this, &ZrLineEditFrame::selectionChanged);
    connect(edit, &QLineEdit::inputRejected, this, &ZrLineEditFrame::inputRejected);
    connect(edit, &ZrLineEdit::gainedFocus, this, &ZrFrame::gainedFocus);
    connect(edit, &ZrLineEdit::lostFocus, this, &ZrFrame::lostFocus);
}

ZrLineEditFrame::~ZrLineEditFrame() = default;

ZrLineEdit *ZrLineEditFrame::getLineEdit() const
{
    // Yields null if the framed widget is not a ZrLineEdit. The methods below use the result
    // unchecked, so the widget made in the constructor has to stay in place.
    return qobject_cast<ZrLineEdit *>(getWidget());
}

QString ZrLineEditFrame::text() const
{
    return getLineEdit()->text();
}

bool ZrLineEditFrame::setText(const QString &text)
{
    if (text == getLineEdit()->text())
        return false;
    getLineEdit()->setText(text);
    // True says that the text was handed to the edit; an input mask or a length limit there can
    // still alter what text() returns.
    return true;
}

QString ZrLineEditFrame::toolTip() const
{
    return getLineEdit()->toolTip();
}

void ZrLineEditFrame::setToolTip(const QString &toolTip)
{
    getLineEdit()->setToolTip(toolTip);
}

void ZrLineEditFrame::clearText()
{
    getLineEdit()->clear();
}

void ZrLineEditFrame::insertText(const QString &text)
{
    getLineEdit()->insert(text);
}

void ZrLineEditFrame::selectAll()
{
    getLineEdit()->selectAll();
}

void ZrLineEditFrame::selectAllAndFocusWidget()
{
    getLineEdit()->selectAll();
    getLineEdit()->setFocus();
}

void ZrLineEditFrame::setInputMask(const QString &mask)
{
    getLineEdit()->setInputMask(mask);
}

void ZrLineEditFrame::setValidator(const QValidator *validator)
{
    // QLineEdit does not take ownership: the caller keeps the validator alive for as long as it
    // should apply.
    getLineEdit()->setValidator(validator);
}

const QValidator *ZrLineEditFrame::validator() const
{
    return getLineEdit()->validator();
}

void ZrLineEditFrame::setValidatorAndValidate(const QValidator *validator)
{
    getLineEdit()->setValidatorAndValidate(validator);
}

bool ZrLineEditFrame::isContentValid() const
{
    return getLineEdit()->isContentValid();
}

void ZrLineEditFrame::setContentError(bool error)
{
    getLineEdit()->setContentError(error);
}

void ZrLineEditFrame::setBackgroundColor(const QColor &color)
{
    getLineEdit()->setBackgroundColor(color);
}

bool ZrLineEditFrame::validate()
{
    // The edit's slot returns nothing, so the verdict is read back after it has run.
    getLineEdit()->validate();
    return isContentValid();
}

QColor ZrLineEditFrame::getValidatorColor() const
{
    return m_validatorColor;
}

void ZrLineEditFrame::setValidatorColor(const QColor &color)
{
    // Until the first call the getter returns an invalid QColor, while the edit uses its own
    // initial error colour. The constructor does not apply GetDefaultValidatorColor.
    m_validatorColor = color;
    getLineEdit()->setBorderColorRed(color);
}

QColor ZrLineEditFrame::GetDefaultValidatorColor()
{
    return QColor(QStringLiteral("#ffebee"));
}

int ZrLineEditFrame::UpdateStyleLayoutInLayout(QLayout *layout, bool readOnly, const QColor &labelColor,
                                               const QColor &validatorColor)
{
    const int width = ZrWidgetFrame::UpdateWidthInLayout(layout);
    ZrWidgetUtils::ForEachLineEditFrameInLayout(layout, [&](ZrLineEditFrame &frame) {
        frame.setLabelColor(labelColor);
        // Set through the frame, not the edit, so that the stored colour and the one in use stay
        // equal.
        frame.setValidatorColor(validatorColor);
        frame.setReadOnly(readOnly);
        return true;
    });
    return width;
}
