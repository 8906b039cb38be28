#pragma once

#include "ZrBaseExport.h"

#include "ZrString.h"
#include "ZrWindow.h"
#include "ZrWindowTypes.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

// Server, port, database, user and password of an external SQL database, each field editable
// or read-only by a mask bit.
class ZRBASE_EXPORT ZrSelectDatabaseWin : public ZrWindow
{
    Q_OBJECT

public:
    enum EditableField : int {
        efServer = 1,
        efDatabase = 2,
        efUser = 4,
        efPassword = 8,
        efPort = 16,
    };

    explicit ZrSelectDatabaseWin(QWidget *parent = nullptr);

    void setValues(const QString &server, int port, const QString &database, const QString &user,
                   const QString &password);
    // A clear bit disables the field and makes it read-only.
    void setEditableMask(int mask);

    QString server() const;
    int port() const;
    QString database() const;
    QString user() const;
    QString password() const;

    void retranslateUi() override;

private:
    QLabel *m_serverLabel = nullptr;
    QLabel *m_portLabel = nullptr;
    QLabel *m_databaseLabel = nullptr;
    QLabel *m_userLabel = nullptr;
    QLabel *m_passwordLabel = nullptr;
    QLineEdit *m_server = nullptr;
    QSpinBox *m_port = nullptr;
    QLineEdit *m_database = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
};

extern "C" {
// Shows the window modally over a host's window (a window of this process, else none). The
// values are written back only when the user accepts; true then.
ZRBASE_EXPORT bool SelectDatabaseDialog(HWND parent, int editableMask, ZrString *server, ZrString *database,
                                        ZrString *user, ZrString *password, int *port);
// Opens the ODBC data source with Qt's ODBC driver under the connection name "SQLServer" and
// closes it again; a failure is shown in a warning box and gives false.
ZRBASE_EXPORT bool TestDatabaseConnection(HWND parent, const ZrString &dataSource, const ZrString &user,
                                          const ZrString &password);
}
