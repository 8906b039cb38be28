/*
 * Adds to QSpinBox a delayed value signal, signals for Return and focus, and a width calculation.
 * Each value change restarts a one-shot timer if delayed edit is on, and its timeout reports the
 * value held by then. The width calculation works on a style option and leaves the widget's own
 * button symbols alone.
 */
#include "ZrSpinBox.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>

ZrSpinBox::ZrSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
    m_delayTimer.setSingleShot(true);
    m_delayTimer.setInterval(500);
    connect(&m_delayTimer, &QTimer::timeout, this, &ZrSpinBox::onTimeout);
    connect(this, QOverload<int>::of(&QSpinBox::valueChanged), this, &ZrSpinBox::onValueChanged);
}

ZrSpinBox::~ZrSpinBox() = default;

void ZrSpinBox::setDelayedEdit(bool on)
{
    m_delayedEdit = on;
    // Drops a notice still pending from an earlier change.
    if (!on)
        m_delayTimer.stop();
}

bool ZrSpinBox::delayedEdit() const
{
    return m_delayedEdit;
}

void ZrSpinBox::onValueChanged(int)
{
    // Changes at 0, 200 and 400 ms give one valueChangedDelayed, at about 900 ms.
    m_delayTimer.stop();
    if (m_delayedEdit)
        m_delayTimer.start();
}

void ZrSpinBox::onTimeout()
{
    if (!signalsBlocked())
        emit valueChangedDelayed(value());
}

void ZrSpinBox::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !signalsBlocked())
        emit returnPressed();
    QAbstractSpinBox::keyPressEvent(event);
}

void ZrSpinBox::focusInEvent(QFocusEvent *event)
{
    QAbstractSpinBox::focusInEvent(event);
    emit gainedFocus();
}

int ZrSpinBox::getWidthHintForButtonSymbols(QAbstractSpinBox::ButtonSymbols symbols) const
{
    ensurePolished();
    const QFontMetrics metrics(font());
    const QString fixed = prefix() + suffix() + QLatin1Char(' ');
    // Both ends are measured, as the minimum can be the wider text: -1000 against 99.
    int w = qMax(metrics.horizontalAdvance(textFromValue(maximum()) + fixed),
                 metrics.horizontalAdvance(textFromValue(minimum()) + fixed));
    // The special text replaces prefix, number and suffix at the minimum, so it is measured alone.
    if (!specialValueText().isEmpty())
        w = qMax(w, metrics.horizontalAdvance(specialValueText()));
    w += 2;

    QStyleOptionSpinBox option;
    initStyleOption(&option);
    option.buttonSymbols = symbols;
    const int h = sizeHint().height();
    int width = style()->sizeFromContents(QStyle::CT_SpinBox, &option, QSize(w, h), this).width();
    // Corrects the width by what the edit field lacks or has too much: for w = 60, a width of 80
    // with a field of 50 becomes 90. The limit of eight passes ends the loop for a style whose
    // field never matches.
    for (int pass = 0; pass < 8; ++pass) {
        option.rect = QRect(0, 0, width, h);
        const int e = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this).width();
        if (e == w)
            break;
        width += w - e;
    }
    return width;
}
