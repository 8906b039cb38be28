/*
 * Holds four label and edit rows for a user name, the old password, the new password and its
 * repetition, and checks what was typed. The mode decides which password rows are shown and
 * whether the old password is checked at all; the user name row is switched separately. Arrays
 * indexed by row tie the parts together, so the row numbers 0 to 3 mean the same in the checks, in
 * setMode and in the accessors.
 */
#include "ZrPasswordWidget.h"

#include "ZrGridLayout.h"
#include "ZrHighDpi.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrMessageBox.h"
#include "ZrVBoxLayout.h"

ZrPasswordWidget::ZrPasswordWidget(QWidget *parent, Qt::WindowFlags flags)
    : ZrWidget(parent, flags)
    , m_outerLayout(new ZrVBoxLayout(this))
    , m_hiddenLabel(new ZrLabel(this))
    , m_grid(new ZrGridLayout)
{
    m_outerLayout->setContentsMargins(ZrHighDpi::getDpiAdjustedMargins(7, 7, 7, 7, this));
    m_hiddenLabel->hide();
    m_outerLayout->addWidget(m_hiddenLabel);
    m_outerLayout->addLayout(m_grid);
    for (int row = 0; row < 4; ++row) {
        m_labels[row] = new ZrLabel(this);
        m_edits[row] = new ZrLineEdit(this);
        // Row 0 is the user name and stays readable; the password rows hide their input. Labels
        // start without text and get it through setLabelText.
        if (row > 0) {
            m_labels[row]->setBuddy(m_edits[row]);
            m_edits[row]->setEchoMode(QLineEdit::Password);
        }
        m_grid->addWidget(m_labels[row], row, 0);
        m_grid->addWidget(m_edits[row], row, 1);
    }
    setUserNameVisible(false);
}

ZrPasswordWidget::~ZrPasswordWidget() = default;

// Any number other than 0, 1 or 3 is mapped to row 2, so -1 or 7 reaches the new password and the
// array access stays in range.
int ZrPasswordWidget::rowIndex(int row)
{
    return row == 0 || row == 1 || row == 3 ? row : 2;
}

bool ZrPasswordWidget::validate(bool showMessages)
{
    // A wrong old password ends the check here, so the user is not warned about the new one at the
    // same time.
    if (m_mode == 1 && !checkOldPassword(showMessages))
        return false;
    return checkNewPassword(showMessages);
}

bool ZrPasswordWidget::checkOldPassword(bool showMessages)
{
    // The stored password is compared with the typed one's UTF-8 bytes read as Latin-1.
    if (QString::fromLatin1(m_edits[1]->text().toUtf8()) == m_expectedOldPassword)
        return true;
    if (showMessages) {
        ZrWarning(this, QString(), tr("The old password is incorrect! Please correct your input."), Zr::Ok, Zr::Ok);
        m_edits[1]->setFocus();
    }
    return false;
}

// The result does not depend on showMessages, which only adds the warnings and the focus. An empty
// new password with a repetition of "abc" breaks both rules and brings up two warnings in turn,
// unless empty passwords are allowed; then only the second appears.
bool ZrPasswordWidget::checkNewPassword(bool showMessages)
{
    const QString newPassword = m_edits[2]->text();
    const bool equal = newPassword == m_edits[3]->text();
    const bool passes = equal && (!newPassword.isEmpty() || m_allowEmptyPassword);
    if (showMessages && newPassword.isEmpty() && !m_allowEmptyPassword) {
        ZrWarning(this, QString(), tr("The new password could not be empty! Please enter a new password."), Zr::Ok,
                  Zr::Ok);
        m_edits[2]->setFocus();
    }
    if (showMessages && !equal) {
        ZrWarning(this, QString(), tr("The passwords are not identical! Please correct your input."), Zr::Ok, Zr::Ok);
        m_edits[2]->setFocus();
    }
    return passes;
}

// Mode 0 shows the new password and its repetition, mode 1 adds the old password, and any other
// mode hides all three rows.
void ZrPasswordWidget::setMode(int mode)
{
    m_mode = mode;
    const bool newRows = mode == 0 || mode == 1;
    for (int row : {2, 3}) {
        m_labels[row]->setVisible(newRows);
        m_edits[row]->setVisible(newRows);
    }
    m_labels[1]->setVisible(mode == 1);
    m_edits[1]->setVisible(mode == 1);
}

void ZrPasswordWidget::setOldPassword(const QString &password)
{
    m_expectedOldPassword = password;
}

// Also sets the name that isUserNameUnchanged compares with; setText(0, ...) changes the field
// alone and so counts as a change.
void ZrPasswordWidget::setUserName(const QString &text)
{
    m_userName = text;
    m_edits[0]->setText(text);
}

QString ZrPasswordWidget::userName() const
{
    return m_edits[0]->text();
}

bool ZrPasswordWidget::isUserNameUnchanged() const
{
    return m_edits[0]->text() == m_userName;
}

void ZrPasswordWidget::setUserNameVisible(bool visible)
{
    m_labels[0]->setVisible(visible);
    m_edits[0]->setVisible(visible);
}

bool ZrPasswordWidget::isUserNameVisible() const
{
    // isVisibleTo gives the row's own setting even while the window is not shown yet, when
    // isVisible would be false.
    return m_labels[0]->isVisibleTo(this) && m_edits[0]->isVisibleTo(this);
}

void ZrPasswordWidget::setAllowEmptyPassword(bool allow)
{
    m_allowEmptyPassword = allow;
}

// Covers all four rows, hidden ones included. It blocks typing only; setText and setUserName still
// change the fields.
void ZrPasswordWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    for (ZrLineEdit *edit : m_edits)
        edit->setReadOnly(readOnly);
}

ZrLabel *ZrPasswordWidget::label(int row) const
{
    return m_labels[rowIndex(row)];
}

ZrLineEdit *ZrPasswordWidget::edit(int row) const
{
    return m_edits[rowIndex(row)];
}

QString ZrPasswordWidget::labelText(int row) const
{
    return label(row)->text();
}

void ZrPasswordWidget::setLabelText(int row, const QString &text)
{
    label(row)->setText(text);
}

// Returns the text as typed, without the conversion that checkOldPassword makes for its
// comparison.
QString ZrPasswordWidget::text(int row) const
{
    return edit(row)->text();
}

void ZrPasswordWidget::setText(int row, const QString &text)
{
    edit(row)->setText(text);
}
