/*
 * Lets the user type a port and shows by icon whether it can be used. The field's delayed signal
 * starts checkPort(), which marks the check as running and hands the number to the checker's
 * worker thread. The answer comes back to setState(), which settles the state and emits
 * finishedCheckPort; the widget listens to that signal itself to redraw the icon.
 */
#include "ZrTcpPortCheckerWidget.h"

#include "ZrHBoxLayout.h"
#include "ZrLabel.h"
#include "ZrLineEdit.h"
#include "ZrStockIcon.h"
#include "ZrVBoxLayout.h"

#include <QFontMetrics>

ZrTcpPortCheckerWidget::ZrTcpPortCheckerWidget(QWidget *parent, Qt::WindowFlags flags)
    : ZrWidget(parent, flags)
    , m_outerLayout(new ZrVBoxLayout(this))
    , m_rowLayout(new ZrHBoxLayout)
    , m_captionLabel(new ZrLabel(this))
    , m_portEdit(new ZrLineEdit(this))
    , m_stateLabel(new ZrLabel(this))
    , m_checker(this)
{
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addLayout(m_rowLayout);
    m_captionLabel->setBuddy(m_portEdit);
    m_rowLayout->addWidget(m_captionLabel);
    m_rowLayout->addWidget(m_portEdit);
    m_rowLayout->addWidget(m_stateLabel);

    connect(m_portEdit, &ZrLineEdit::delayedEditFinished, this, &ZrTcpPortCheckerWidget::checkPort);
    connect(&m_checker, &ZrTcpPortChecker::finishedCheckPort, this, &ZrTcpPortCheckerWidget::setState);
    connect(this, &ZrTcpPortCheckerWidget::finishedCheckPort, this, &ZrTcpPortCheckerWidget::loadState);
    // Until a first check or setPortState(), the state is portReserved and the red icon shows.
    loadState();
    applyEditFlags();
    retranslateUi();
}

// The checker is a member and also a child of this widget. As a member it is destroyed before the
// base class deletes the children, so it is not deleted twice, and its destructor waits for a
// running check.
ZrTcpPortCheckerWidget::~ZrTcpPortCheckerWidget() = default;

void ZrTcpPortCheckerWidget::retranslateUi()
{
    // A caption that was set replaces the translated default and stays the same in every language.
    m_captionLabel->setText(m_caption.isEmpty() ? tr("Port:") : m_caption);
    ZrWidget::retranslateUi();
}

// The own port is remembered apart from the text and fills the field just when that is empty: with
// 9000 typed, setPort(8080, true) leaves 9000 standing.
void ZrTcpPortCheckerWidget::setPort(int port, bool own)
{
    if (own) {
        m_ownPort = port;
        if (m_portEdit->text().isEmpty())
            m_portEdit->setText(QString::number(m_ownPort));
    } else {
        m_portEdit->setText(QString::number(port));
    }
}

int ZrTcpPortCheckerWidget::port(bool own) const
{
    // Text that is not a number gives 0, and an own port that was never set gives -1.
    return own ? m_ownPort : m_portEdit->text().toInt();
}

// Redraws directly without emitting finishedCheckPort, so listeners do not take a running check
// for a result.
void ZrTcpPortCheckerWidget::setPortState(ZrPortAvailable state)
{
    m_state = state;
    loadState();
}

void ZrTcpPortCheckerWidget::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    applyEditFlags();
}

void ZrTcpPortCheckerWidget::setDelayedCheck(bool delayed)
{
    if (m_delayedCheck == delayed)
        return;
    m_delayedCheck = delayed;
    applyEditFlags();
}

void ZrTcpPortCheckerWidget::setCaption(const QString &text)
{
    if (m_caption == text)
        return;
    m_caption = text;
    retranslateUi();
}

int ZrTcpPortCheckerWidget::captionWidth() const
{
    return QFontMetrics(m_captionLabel->font()).horizontalAdvance(m_captionLabel->text());
}

void ZrTcpPortCheckerWidget::setCaptionMinimumWidth(int width)
{
    m_captionLabel->setMinimumWidth(width);
}

void ZrTcpPortCheckerWidget::setState(bool aSuccess)
{
    // The configured server may itself be holding its port, which makes the listening test fail.
    // With own port 8080 and 8080 typed, a failed test therefore still ends as available.
    const bool sameAsOwn = m_ownPort != -1 && port(false) == m_ownPort;
    m_state = aSuccess || sameAsOwn ? portAvailable : portReserved;
    emit finishedCheckPort(m_state);
}

// The checker narrows the number to 16 bits, so 65616 would be tested as port 80. Unusable text
// skips the thread and goes to setState() as a failure.
void ZrTcpPortCheckerWidget::checkPort()
{
    setPortState(portCheckRunning);
    bool ok = false;
    const int number = m_portEdit->text().toInt(&ok, 10);
    // Only a real port is tried: a number outside 1..65535 would be checked as another port.
    if (ok && number > 0 && number <= 65535)
        m_checker.startCheck(number, QHostAddress::Any);
    else
        setState(false);
}

void ZrTcpPortCheckerWidget::loadState()
{
    ZrIcon icon;
    switch (m_state) {
    case portAvailable:
        icon = ZrStockIcon::action_ok(16);
        break;
    case portCheckRunning:
        icon = ZrStockIcon::action_refresh(16);
        break;
    default:
        icon = ZrStockIcon::bullet_red(16);
        break;
    }
    m_stateLabel->setPixmap(icon.pixmap(16, 16));
}

void ZrTcpPortCheckerWidget::applyEditFlags()
{
    m_portEdit->setDelayedEdit(m_delayedCheck, 500);
    m_portEdit->setReadOnly(m_readOnly);
}
