#pragma once

#include "CorvellaInstallerLibExport.h"

#include "ZrWidget.h"

#include <QString>

class ZrGridLayout;
class ZrLabel;
class ZrLineEdit;
class ZrVBoxLayout;

// User name, old password, new password and its repetition. Mode 0 sets a password, mode 1
// changes one, any other mode shows no password row. Rows 0, 1 and 3 are addressed by their
// number, any other number means row 2.
class CORVELLAINSTALLERLIB_EXPORT ZrPasswordWidget : public ZrWidget
{
    Q_OBJECT

public:
    explicit ZrPasswordWidget(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ZrPasswordWidget() override;

    bool validate(bool showMessages);
    void setMode(int mode);
    int mode() const { return m_mode; }
    void setOldPassword(const QString &password);
    void setUserName(const QString &text);
    QString userName() const;
    bool isUserNameUnchanged() const;
    void setUserNameVisible(bool visible);
    bool isUserNameVisible() const;
    void setAllowEmptyPassword(bool allow);
    bool allowEmptyPassword() const { return m_allowEmptyPassword; }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }

    ZrLabel *label(int row) const;
    ZrLineEdit *edit(int row) const;
    QString labelText(int row) const;
    void setLabelText(int row, const QString &text);
    QString text(int row) const;
    void setText(int row, const QString &text);

private:
    static int rowIndex(int row);
    bool checkOldPassword(bool showMessages);
    bool checkNewPassword(bool showMessages);

    ZrVBoxLayout *m_outerLayout;
    ZrLabel *m_hiddenLabel;
    ZrGridLayout *m_grid;
    ZrLabel *m_labels[4];
    ZrLineEdit *m_edits[4];
    QString m_expectedOldPassword;
    QString m_userName;
    int m_mode = 1;
    bool m_allowEmptyPassword = false;
    bool m_readOnly = false;
};
