/*
 * Shows one line of text below an input, in a colour that tells errors from warnings, and takes up
 * no room while the text is empty. Both slots set the text first and the colour after it.
 */
#include "ZrClassicalFormErrorLabel.h"

#include <QColor>
#include <QLabel>
#include <QVBoxLayout>

ZrClassicalFormErrorLabel::ZrClassicalFormErrorLabel(QWidget *parent)
    : QWidget(parent)
    , m_label(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    hide();
}

void ZrClassicalFormErrorLabel::setWarning(const QString &text)
{
    setText(text);
    setTextColor(QColor(QStringLiteral("#f1c40f")));
}

void ZrClassicalFormErrorLabel::setError(const QString &text)
{
    setText(text);
    setTextColor(QColor(QStringLiteral("#e74c3c")));
}

void ZrClassicalFormErrorLabel::setText(const QString &text)
{
    m_label->setText(text);
    setVisible(!text.isEmpty());
}

void ZrClassicalFormErrorLabel::setTextColor(const QColor &color)
{
    // Only this widget's palette is changed; m_label picks up the colour as its child, through
    // Qt's palette inheritance.
    QPalette colored = palette();
    colored.setColor(QPalette::WindowText, color);
    setPalette(colored);
}
