#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrTcpPortChecker.h"
#include "ZrWidget.h"

#include <QString>

class ZrHBoxLayout;
class ZrLabel;
class ZrLineEdit;
class ZrVBoxLayout;

// The state of a port field.
enum ZrPortAvailable : int {
    portAvailable = 0,
    portReserved = 1,
    portCheckRunning = 2,
};

// One port field: caption, the typed port and an icon for its state. A change of the port
// starts a check after a pause.
class CORVELLAINSTALLERLIB_EXPORT ZrTcpPortCheckerWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrTcpPortCheckerWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrTcpPortCheckerWidget() override;

    void retranslateUi() override;

    // own: the port the configured server already uses, which counts as available.
    void setPort(int port, bool own);
    int port(bool own) const;
    void setPortState(ZrPortAvailable state);
    ZrPortAvailable state() const { return m_state; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setDelayedCheck(bool delayed);
    bool isDelayedCheck() const { return m_delayedCheck; }
    void setCaption(const QString &text);
    int captionWidth() const;
    void setCaptionMinimumWidth(int width);
    ZrLineEdit *portEdit() const { return m_portEdit; }

signals:
    void finishedCheckPort(ZrPortAvailable state);

private slots:
    void setState(bool aSuccess);
    void checkPort();
    void loadState();

private:
    void applyEditFlags();

    QString m_caption;
    ZrVBoxLayout *m_outerLayout;
    ZrHBoxLayout *m_rowLayout;
    ZrLabel *m_captionLabel;
    ZrLineEdit *m_portEdit;
    ZrPortAvailable m_state = portReserved;
    ZrLabel *m_stateLabel;
    ZrTcpPortChecker m_checker;
    int m_ownPort = -1;
    bool m_readOnly = false;
    bool m_delayedCheck = true;
};
