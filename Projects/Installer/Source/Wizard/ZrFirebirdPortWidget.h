/*
 * Joins two port checkers in one group box and keeps them from claiming the same number. Callers
 * should set the read-only and delay flags here and not on a field taken from portField() or
 * eventPortField(): the setters compare with the value kept here and skip a repeated one.
 */
#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrTcpPortCheckerWidget.h"
#include "ZrWidget.h"

class ZrGroupBox;
class ZrLabel;
class ZrVBoxLayout;

// The group "Port-Settings": the server's port and its event port, which must differ.
class CORVELLAINSTALLERLIB_EXPORT ZrFirebirdPortWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrFirebirdPortWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrFirebirdPortWidget() override;

    void retranslateUi() override;

    int port() const;
    int eventPort() const;
    ZrPortAvailable portState() const;
    ZrPortAvailable eventPortState() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setPortCheckDelayed(bool delayed);
    bool isPortCheckDelayed() const { return m_portCheckDelayed; }
    ZrTcpPortCheckerWidget *portField() const { return m_portField; }
    ZrTcpPortCheckerWidget *eventPortField() const { return m_eventPortField; }

private slots:
    // Runs when either field has finished its check, and may replace the states of both.
    void validatePorts();

private:
    void applyFlags();

    ZrVBoxLayout *m_outerLayout;
    ZrGroupBox *m_groupBox;
    ZrVBoxLayout *m_groupLayout;
    ZrLabel *m_note;
    ZrTcpPortCheckerWidget *m_portField;
    ZrTcpPortCheckerWidget *m_eventPortField;
    bool m_readOnly = false;
    // Starts as true and is handed to the fields by the constructor.
    bool m_portCheckDelayed = true;
};
