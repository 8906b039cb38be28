/*
 * Builds a modal prompt around a line edit and keeps its OK button in step with a validate
 * function. A text change or a new function runs updateOkButton, which rates the current text.
 * GetText wraps the whole run: fill the dialog, execute it, return the text. The input sits in a
 * container widget at layout position 1, between label and buttons, where setInputWidget can swap
 * it.
 */
#include "ZrIntputDialog.h"

#include "ZrHBoxLayout.h"
#include "ZrHighDpi.h"
#include "ZrVBoxLayout.h"
#include "ZrWidget.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

const ZrIntputDialog::ValidateFunction ZrIntputDialog::VALIDATE_FILE_NAME_FUNCTION =
    [](QString &text, int &) { return text.isEmpty() ? QValidator::Invalid : QValidator::Acceptable; };

ZrIntputDialog::ZrIntputDialog(QWidget *parent, Qt::WindowFlags flags)
    : ZrDialog(parent, flags)
{
    auto *layout = new ZrVBoxLayout(this);
    layout->setDpiAwareSpacing(7);
    m_label = new QLabel(this);
    layout->addWidget(m_label);

    auto *input = new ZrWidget(this);
    auto *inputLayout = new ZrHBoxLayout(input);
    inputLayout->setContentsMargins(QMargins());
    m_textEdit = new QLineEdit(input);
    inputLayout->addWidget(m_textEdit);
    // Only the label is in the layout yet, so position 1 is its end; the buttons added next go
    // below.
    setInputWidget(input);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_textEdit, &QLineEdit::textChanged, this, &ZrIntputDialog::updateOkButton);
    setMinimumWidth(ZrHighDpi::getDpiAdjustedWidth(300, this));
    m_textEdit->setFocus();
}

ZrIntputDialog::~ZrIntputDialog() = default;

QString ZrIntputDialog::GetText(QWidget *parent, const QString &title, const QString &label, const QString &text,
                                const ValidateFunction &validate)
{
    ZrIntputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabel(label);
    dialog.setText(text);
    // Set after the text, this rates the starting text too: an empty one with
    // VALIDATE_FILE_NAME_FUNCTION opens with OK disabled.
    dialog.setValidateTextFunction(validate);
    // An accepted empty text and a cancel both come back empty.
    return dialog.exec() == QDialog::Accepted ? dialog.getText() : QString();
}

void ZrIntputDialog::setLabel(const QString &label)
{
    m_label->setText(label);
}

QString ZrIntputDialog::getLabel() const
{
    return m_label->text();
}

void ZrIntputDialog::setText(const QString &text)
{
    m_textEdit->setText(text);
}

QString ZrIntputDialog::getText() const
{
    return m_textEdit->text();
}

bool ZrIntputDialog::setInputMode(ZrInputMode mode)
{
    if (m_inputMode == mode)
        return false;
    m_inputMode = mode;
    return true;
}

ZrIntputDialog::ZrInputMode ZrIntputDialog::getInputMode() const
{
    return m_inputMode;
}

void ZrIntputDialog::setValidateTextFunction(const ValidateFunction &validate)
{
    m_validate = validate;
    updateOkButton();
}

QString ZrIntputDialog::getComboBoxText() const
{
    return QString();
}

void ZrIntputDialog::setComboBoxText(const QString &)
{
}

QPushButton *ZrIntputDialog::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

QLineEdit *ZrIntputDialog::lineEdit() const
{
    return m_textEdit;
}

ZrVBoxLayout *ZrIntputDialog::getLayout() const
{
    // The cast holds as long as the constructor's ZrVBoxLayout stays the dialog's layout.
    return static_cast<ZrVBoxLayout *>(layout());
}

ZrWidget *ZrIntputDialog::getInputWidget() const
{
    return m_inputWidget;
}

void ZrIntputDialog::setInputWidget(ZrWidget *widget)
{
    if (!widget || widget == m_inputWidget)
        return;
    if (m_inputWidget) {
        // removeWidget only ends the layout's control; the old widget remains a child, so it must
        // be hidden.
        getLayout()->removeWidget(m_inputWidget);
        m_inputWidget->hide();
    }
    getLayout()->insertWidget(1, widget);
    widget->show();
    m_inputWidget = widget;
}

void ZrIntputDialog::updateOkButton()
{
    QPushButton *ok = okButton();
    if (!ok)
        return;
    if (!m_validate) {
        ok->setEnabled(true);
        return;
    }
    // The function may change its arguments; these are copies, so the line edit keeps what the
    // user typed.
    QString text = m_textEdit->text();
    int position = m_textEdit->cursorPosition();
    // Intermediate disables OK just like Invalid.
    ok->setEnabled(m_validate(text, position) == QValidator::Acceptable);
}
