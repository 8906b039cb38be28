#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrWidget.h"

#include <QString>

class ZrFirebirdPortWidget;
class ZrGroupBox;
class ZrPasswordWidget;
class ZrVBoxLayout;

// The server's two ports and the group that sets or changes its administrator password,
// validated together.
class CORVELLAINSTALLERLIB_EXPORT ZrFirebirdConfigWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrFirebirdConfigWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrFirebirdConfigWidget() override;

    void retranslateUi() override;

    bool validate(bool showMessages);
    int port() const;
    int eventPort() const;
    void setPort(int port, bool own);
    void setEventPort(int port, bool own);
    // 1 makes the password group checkable and unchecked: a change is offered.
    void setMode(int mode);
    int mode() const { return m_mode; }
    void hidePasswordSettings();
    void hidePortSettings();
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    bool isPasswordChangeChecked() const;
    void setPasswordChangeChecked(bool checked);
    void setPortCheckDelayed(bool delayed);

    void setOldPassword(const QString &password);
    void setUserName(const QString &text);
    QString userName() const;
    bool isUserNameUnchanged() const;
    void setUserNameVisible(bool visible);
    bool isUserNameVisible() const;
    void setAllowEmptyPassword(bool allow);
    QString text(int row) const;
    // The password widget's mode alone, the group left as it is.
    void setPasswordMode(int mode);
    int passwordMode() const;

    ZrFirebirdPortWidget *portWidget() const { return m_portWidget; }
    ZrPasswordWidget *passwordWidget() const { return m_passwordWidget; }

private:
    QString passwordGroupTitle() const;

    ZrVBoxLayout *m_outerLayout;
    ZrFirebirdPortWidget *m_portWidget;
    ZrGroupBox *m_passwordGroup;
    ZrVBoxLayout *m_passwordLayout;
    ZrPasswordWidget *m_passwordWidget;
    int m_mode = 1;
    bool m_readOnly = false;
    bool m_passwordSettingsHidden = false;
};
