/*
 * Keeps number, text and validator in step for a locale-aware number edit. The setters hand range
 * and digits to one validator, setDouble writes the text, and getDouble reads it back once
 * isInputValid has agreed. After a pause in typing the delayed signal of the base class leads to
 * valueCanged, which sets the error mark.
 */
#include "ZrDoubleGroupLineEdit.h"

#include "ZrDoubleGroupValidator.h"

#include <limits>

ZrDoubleGroupLineEdit::ZrDoubleGroupLineEdit(QWidget *parent)
    : ZrLineEdit(parent)
    , m_minValue(std::numeric_limits<double>::min())
    , m_maxValue(std::numeric_limits<double>::max())
{
    init();
}

ZrDoubleGroupLineEdit::ZrDoubleGroupLineEdit(double value, QWidget *parent)
    : ZrDoubleGroupLineEdit(parent)
{
    setDouble(value);
}

ZrDoubleGroupLineEdit::~ZrDoubleGroupLineEdit() = default;

void ZrDoubleGroupLineEdit::init()
{
    // Owned by the edit. It must exist before setValidatorRange, which uses it unchecked.
    m_validator = new ZrDoubleGroupValidator(this);
    // One locale for typing, showing and reading: the widget's.
    m_validator->setLocale(locale());
    setValidatorRange();
    setValidator(m_validator);
    setDelayedEdit(true, 500);
    setAlignment(Qt::AlignRight);
    connect(this, &ZrLineEdit::textChangedDelayed, this, &ZrDoubleGroupLineEdit::valueCanged);
}

bool ZrDoubleGroupLineEdit::checkValue(double value)
{
    // For double, min() is the smallest positive normal value, not the most negative one: 0.01
    // passes, while 0, -1 and NaN fail.
    return value >= std::numeric_limits<double>::min() && value <= std::numeric_limits<double>::max();
}

void ZrDoubleGroupLineEdit::setValidatorRange()
{
    m_validator->setRange(m_minValue, m_maxValue, m_digitsAfterDecimalPoint);
}

void ZrDoubleGroupLineEdit::setMinValue(double value)
{
    if (checkValue(value))
        m_minValue = value;
    setValidatorRange();
}

void ZrDoubleGroupLineEdit::setMaxValue(double value)
{
    if (checkValue(value))
        m_maxValue = value;
    setValidatorRange();
}

void ZrDoubleGroupLineEdit::setDigitsAfterDecimalPoint(int digits)
{
    m_digitsAfterDecimalPoint = digits;
    setValidatorRange();
}

void ZrDoubleGroupLineEdit::setDouble(double value)
{
    // Only the limits of the type are checked here, not m_minValue and m_maxValue. With two digits
    // and an English locale, 1234.5 becomes "1,234.50".
    if (checkValue(value))
        setText(locale().toString(value, 'f', m_digitsAfterDecimalPoint));
    else
        setText(QString());
}

bool ZrDoubleGroupLineEdit::isInputValid() const
{
    const QValidator *current = validator();
    if (!current)
        return false;
    // validate may change the text and position it is given, so it works on copies.
    QString copy = text();
    int pos = 0;
    return current->validate(copy, pos) == QValidator::Acceptable && !text().isEmpty();
}

double ZrDoubleGroupLineEdit::getDouble() const
{
    if (!isInputValid())
        return 0;
    QString plain = text();
    // "1,234.50" is reduced to "1234.50" before the conversion.
    plain.remove(locale().groupSeparator());
    return locale().toDouble(plain);
}

void ZrDoubleGroupLineEdit::valueCanged(const QString &)
{
    setContentError(!isInputValid());
}
