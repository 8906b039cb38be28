/*
 * Joins the Firebird port fields and the user name and password fields into one form. Most methods
 * just forward to the port widget or the password widget; the form itself keeps the mode, the
 * read-only state and whether the password part was hidden. The mode decides whether the password
 * group is an optional change behind a check box (1) or directly visible. validate() checks both
 * ports first and then the password.
 */
#include "ZrFirebirdConfigWidget.h"

#include "ZrFirebirdPortWidget.h"
#include "ZrGroupBox.h"
#include "ZrLineEdit.h"
#include "ZrMessageBox.h"
#include "ZrPasswordWidget.h"
#include "ZrTcpPortCheckerWidget.h"
#include "ZrVBoxLayout.h"

namespace {

// Passes a field in state 0; otherwise names the port in the reason it cannot be used.
bool checkPortField(QWidget *parent, const ZrTcpPortCheckerWidget *field, bool showMessages)
{
    // A port whose check is still running is refused as well, because its result is not known yet;
    // calling again after the check can succeed. Any other state is reported as reserved.
    QString text;
    switch (field->state()) {
    case portAvailable:
        return true;
    case portCheckRunning:
        text = ZrFirebirdConfigWidget::tr("The validity of port '%1' is in process!").arg(field->port(false));
        break;
    default:
        text = ZrFirebirdConfigWidget::tr("The port '%1' is reserved!").arg(field->port(false));
        break;
    }
    // Without messages the caller gets the same result but no box, which suits a silent check.
    if (showMessages)
        ZrWarning(parent, QString(), text + QLatin1Char(' ') + ZrFirebirdConfigWidget::tr("Please choose another port."),
                  Zr::Ok, Zr::Ok);
    return false;
}

} // namespace

ZrFirebirdConfigWidget::ZrFirebirdConfigWidget(QWidget *parent, Qt::WindowFlags flags)
    : ZrWidget(parent, flags)
    , m_outerLayout(new ZrVBoxLayout(this))
    , m_portWidget(new ZrFirebirdPortWidget(this))
    , m_passwordGroup(new ZrGroupBox(this))
    , m_passwordLayout(new ZrVBoxLayout(m_passwordGroup))
    , m_passwordWidget(new ZrPasswordWidget(m_passwordGroup))
{
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addWidget(m_portWidget);
    m_outerLayout->addWidget(m_passwordGroup);
    // Maximum in the vertical direction keeps the group at the height of its content, so spare
    // space in the form does not stretch it.
    m_passwordGroup->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_passwordLayout->addWidget(m_passwordWidget);
    // The form starts by offering a password change. setMode() needs the group and the password
    // widget, so it follows their creation.
    setMode(1);
    retranslateUi();
}

// Nothing to delete: the layouts and widgets made in the constructor have this widget or the
// password group as parent, and Qt deletes them with it.
ZrFirebirdConfigWidget::~ZrFirebirdConfigWidget() = default;

// Used by both setMode() and retranslateUi(), so the title stays right whether the mode or the
// language changes. Mode 0 gives a plain heading, any other mode the question.
QString ZrFirebirdConfigWidget::passwordGroupTitle() const
{
    return m_mode == 0 ? tr("Firebird Password settings") : tr("Do you want do change the Firebird password?");
}

void ZrFirebirdConfigWidget::retranslateUi()
{
    // The password widget addresses its labels by row, so these numbers must match its rows.
    m_passwordWidget->setLabelText(0, tr("Username:"));
    m_passwordWidget->setLabelText(1, tr("Old password:"));
    m_passwordWidget->setLabelText(2, tr("New password:"));
    m_passwordWidget->setLabelText(3, tr("Re-enter password:"));
    m_passwordGroup->setTitle(passwordGroupTitle());
    ZrWidget::retranslateUi();
    m_passwordWidget->retranslateUi();
}

// Stops at the first failure, so one call shows at most one port message. If both ports are
// reserved, only the first is named, and the event port is reported once the first one passes.
bool ZrFirebirdConfigWidget::validate(bool showMessages)
{
    return checkPortField(this, m_portWidget->portField(), showMessages)
           && checkPortField(this, m_portWidget->eventPortField(), showMessages)
           && m_passwordWidget->validate(showMessages);
}

int ZrFirebirdConfigWidget::port() const
{
    return m_portWidget->port();
}

int ZrFirebirdConfigWidget::eventPort() const
{
    return m_portWidget->eventPort();
}

void ZrFirebirdConfigWidget::setPort(int port, bool own)
{
    m_portWidget->portField()->setPort(port, own);
}

void ZrFirebirdConfigWidget::setEventPort(int port, bool own)
{
    m_portWidget->eventPortField()->setPort(port, own);
}

void ZrFirebirdConfigWidget::setMode(int mode)
{
    // Stored first because passwordGroupTitle() below reads it.
    m_mode = mode;
    // Checkable only to offer a change; its content shows while it is checked.
    m_passwordGroup->setExpandOnChecking(mode == 1);
    if (mode != 1) {
        // The group leaves what an unchecked group hid.
        m_passwordGroup->setStyleSheet(QString());
        // Without the check box nothing else would show the fields again after an unchecked group
        // hid them. The flag keeps an earlier hidePasswordSettings() in force: after it,
        // setMode(0) leaves the fields hidden.
        m_passwordWidget->setVisible(!m_passwordSettingsHidden);
    }
    m_passwordWidget->setMode(mode);
    m_passwordGroup->setTitle(passwordGroupTitle());
}

void ZrFirebirdConfigWidget::hidePasswordSettings()
{
    // Remembered because a later setMode() sets the visibility of the fields anew. No method here
    // resets it.
    m_passwordSettingsHidden = true;
    m_passwordWidget->hide();
    m_passwordGroup->hide();
    // validate() still asks the password widget, so an empty password has to be accepted once the
    // user can no longer enter one.
    m_passwordWidget->setAllowEmptyPassword(true);
}

// Only hides the fields: both ports are still read by port() and eventPort() and still checked by
// validate().
void ZrFirebirdConfigWidget::hidePortSettings()
{
    m_portWidget->hide();
    m_portWidget->setPortCheckDelayed(false);
}

void ZrFirebirdConfigWidget::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    m_portWidget->setReadOnly(readOnly);
    m_passwordWidget->setReadOnly(readOnly);
}

bool ZrFirebirdConfigWidget::isPasswordChangeChecked() const
{
    return m_passwordGroup->isChecked();
}

void ZrFirebirdConfigWidget::setPasswordChangeChecked(bool checked)
{
    m_passwordGroup->setChecked(checked);
}

// hidePortSettings() switches the delay off, so a call with true after it switches the delay on
// again.
void ZrFirebirdConfigWidget::setPortCheckDelayed(bool delayed)
{
    m_portWidget->setPortCheckDelayed(delayed);
}

void ZrFirebirdConfigWidget::setOldPassword(const QString &password)
{
    m_passwordWidget->setOldPassword(password);
}

void ZrFirebirdConfigWidget::setUserName(const QString &text)
{
    m_passwordWidget->setUserName(text);
}

QString ZrFirebirdConfigWidget::userName() const
{
    return m_passwordWidget->userName();
}

bool ZrFirebirdConfigWidget::isUserNameUnchanged() const
{
    return m_passwordWidget->isUserNameUnchanged();
}

void ZrFirebirdConfigWidget::setUserNameVisible(bool visible)
{
    m_passwordWidget->setUserNameVisible(visible);
}

bool ZrFirebirdConfigWidget::isUserNameVisible() const
{
    return m_passwordWidget->isUserNameVisible();
}

// Sets the same switch as hidePasswordSettings(), so the later of the two calls wins.
void ZrFirebirdConfigWidget::setAllowEmptyPassword(bool allow)
{
    m_passwordWidget->setAllowEmptyPassword(allow);
}

QString ZrFirebirdConfigWidget::text(int row) const
{
    return m_passwordWidget->text(row);
}

// Changes the password widget alone; m_mode, the title and the check box of the group stay as they
// are. Use setMode() to switch the whole form.
void ZrFirebirdConfigWidget::setPasswordMode(int mode)
{
    m_passwordWidget->setMode(mode);
}

// Can differ from the mode of the form after setPasswordMode(), as it is read from the password
// widget.
int ZrFirebirdConfigWidget::passwordMode() const
{
    return m_passwordWidget->mode();
}
