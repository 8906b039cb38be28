/*
 * Shows two port fields in one titled group and settles the case where both hold the same number.
 * Each field checks its own port and signals when it is done; validatePorts then compares the two
 * and, on a clash, overwrites both states so that exactly one field is marked reserved. The
 * read-only and delayed-check flags are kept here and passed down to both fields by applyFlags.
 */
#include "ZrFirebirdPortWidget.h"

#include "ZrGroupBox.h"
#include "ZrLabel.h"
#include "ZrVBoxLayout.h"

#include <algorithm>

ZrFirebirdPortWidget::ZrFirebirdPortWidget(QWidget *parent, Qt::WindowFlags flags)
    : ZrWidget(parent, flags)
    , m_outerLayout(new ZrVBoxLayout(this))
    , m_groupBox(new ZrGroupBox(this))
    , m_groupLayout(new ZrVBoxLayout(m_groupBox))
    , m_note(new ZrLabel(m_groupBox))
    , m_portField(new ZrTcpPortCheckerWidget(m_groupBox))
    , m_eventPortField(new ZrTcpPortCheckerWidget(m_groupBox))
{
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_outerLayout->addWidget(m_groupBox);
    m_groupBox->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    m_note->setWordWrap(true);
    m_groupLayout->addWidget(m_note);
    m_groupLayout->addWidget(m_portField);
    m_groupLayout->addWidget(m_eventPortField);

    connect(m_portField, &ZrTcpPortCheckerWidget::finishedCheckPort, this, &ZrFirebirdPortWidget::validatePorts);
    connect(m_eventPortField, &ZrTcpPortCheckerWidget::finishedCheckPort, this, &ZrFirebirdPortWidget::validatePorts);
    // The setters return early on an unchanged value, so the initial flags must be pushed here;
    // otherwise setPortCheckDelayed(true) on a new widget would never reach the fields.
    applyFlags();
    retranslateUi();
}

ZrFirebirdPortWidget::~ZrFirebirdPortWidget() = default;

void ZrFirebirdPortWidget::retranslateUi()
{
    m_groupBox->setTitle(tr("Port-Settings"));
    m_note->setText(tr("Note: These ports (for details see the documentation) must have free access in your firewall."));
    m_portField->setCaption(tr("Port:"));
    m_eventPortField->setCaption(tr("Event port:"));
    // Both captions must be set before they are measured; the wider one then gives the minimum
    // width for both, so the inputs line up.
    const int width = std::max(m_portField->captionWidth(), m_eventPortField->captionWidth());
    m_portField->setCaptionMinimumWidth(width);
    m_eventPortField->setCaptionMinimumWidth(width);
    ZrWidget::retranslateUi();
}

int ZrFirebirdPortWidget::port() const
{
    return m_portField->port(false);
}

int ZrFirebirdPortWidget::eventPort() const
{
    return m_eventPortField->port(false);
}

ZrPortAvailable ZrFirebirdPortWidget::portState() const
{
    return m_portField->state();
}

ZrPortAvailable ZrFirebirdPortWidget::eventPortState() const
{
    return m_eventPortField->state();
}

void ZrFirebirdPortWidget::setReadOnly(bool readOnly)
{
    if (m_readOnly == readOnly)
        return;
    m_readOnly = readOnly;
    applyFlags();
}

void ZrFirebirdPortWidget::setPortCheckDelayed(bool delayed)
{
    if (m_portCheckDelayed == delayed)
        return;
    m_portCheckDelayed = delayed;
    applyFlags();
}

// With different numbers the states stay as the fields' own checks left them.
void ZrFirebirdPortWidget::validatePorts()
{
    const int a = m_portField->port(false);
    const int b = m_eventPortField->port(false);
    if (a != b)
        return;
    // Say port(true) gives 3050 and 3051. If both fields show 3051, the port field is marked
    // reserved; if both show 3050, the event port field is.
    const int pa = m_portField->port(true);
    const int pb = m_eventPortField->port(true);
    // The event port's own number typed into the port field: the port field gives way.
    const bool portTakesEventPort = pb == b && pb != pa && pa != a;
    m_portField->setPortState(portTakesEventPort ? portReserved : portAvailable);
    m_eventPortField->setPortState(portTakesEventPort ? portAvailable : portReserved);
}

void ZrFirebirdPortWidget::applyFlags()
{
    for (ZrTcpPortCheckerWidget *field : {m_portField, m_eventPortField}) {
        field->setReadOnly(m_readOnly);
        field->setDelayedCheck(m_portCheckDelayed);
    }
}
