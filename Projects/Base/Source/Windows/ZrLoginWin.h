#pragma once

#include "ZrBaseExport.h"
#include "ZrDialog.h"

#include <QSharedPointer>
#include <QString>

class ZrComboBox;
class ZrIsDemoDatabaseQuery;
class ZrLabel;
class ZrLineEdit;
class ZrSqlDatabase;
class ZrToolBarButton;
class ZrTranslationService;
class ZrTranslationSettingsService;
class ZrWidgetToolBar;

// The login window: sign and password checked against sys_users, the client's configuration
// file shown and, when enabled, the interface language chosen. The checks also run without
// showing the window. The database is opened in the constructor and closed in the destructor.
class ZRBASE_EXPORT ZrLoginWin : public ZrDialog
{
    Q_OBJECT

public:
    ZrLoginWin(QWidget *parent, ZrSqlDatabase *database, QSharedPointer<ZrIsDemoDatabaseQuery> query,
               QSharedPointer<ZrTranslationService> translationService,
               QSharedPointer<ZrTranslationSettingsService> translationSettingsService);
    ~ZrLoginWin() override;

    void setup(const QString &directory, const QString &fileName, const QString &sign);

    QString configFilePath() const;
    QString sign() const;
    int userId() const { return m_userId; }

    // Warnings only with showErrors; a database error is always shown. On success the user id
    // is set (0 when the user directory could not be made).
    bool checkUserLogin(const QString &sign, const QString &password, const QString &appDataPath,
                        bool showErrors);
    // True when exactly one user is active and has the empty password.
    bool checkSilentAdminLogin(int &userId);
    bool loginWithCommandLine(const QString &sign, const QString &password, int *userId);

    void retranslateUi() override;

signals:
    void delayedOkRequested(bool hideErrors);

public slots:
    void btnOkClicked(bool hideErrors);
    void btnOkClicked();
    void btnCancelClicked();
    void btnHelpClicked();
    void applyCurrentLanguage();

protected:
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillLanguages();
    void updateCapsLockHint();
    bool isSampleDatabase() const;

    ZrWidgetToolBar *m_toolBar;
    ZrLineEdit *m_signEdit;
    ZrLineEdit *m_passwordEdit;
    ZrLineEdit *m_clientEdit;
    ZrComboBox *m_languageBox;
    ZrLabel *m_signLabel;
    ZrLabel *m_passwordLabel;
    ZrLabel *m_clientLabel;
    ZrLabel *m_languageLabel;
    ZrToolBarButton *m_okButton;
    ZrToolBarButton *m_cancelButton;
    QString m_directory;
    QString m_fileName;
    int m_userId = 0;
    ZrSqlDatabase *m_database;
    QSharedPointer<ZrIsDemoDatabaseQuery> m_query;
    QSharedPointer<ZrTranslationService> m_translationService;
    QSharedPointer<ZrTranslationSettingsService> m_translationSettingsService;
    bool m_noTitle = false;
    bool m_languageSelection = false;
};

// Makes "<appDataPath>/UserData/<sign>" from the template folder "default" there when it is
// missing and makes it the environment's user path. False, after a warning, when it cannot be
// made or the sign is no plain folder name.
ZRBASE_EXPORT bool EnsureUserDirectory(const QString &sign, const QString &appDataPath);

// True when the web runtime of the greeting page is there, after trying to install it.
ZRBASE_EXPORT bool EnsureGreetingDialogRuntimeAvailable(QWidget *parent);
// The greeting as a plain warning; the button chosen (OK or Cancel).
ZRBASE_EXPORT int ShowGreetingDialogRuntimeFallback(QWidget *parent);

extern "C" {
// With *hashSize 40, writes the stored form of the Windows-1252 password and a zero byte into
// hash (41 bytes); any other size is set to 40 and nothing is written.
ZRBASE_EXPORT void HashPassword(int userId, const char *password, char *hash, int *hashSize);
// Stores the user's new password (Windows-1252) on the data connection.
ZRBASE_EXPORT void HashPasswordOfUser(int userId, const char *password);
// Replaces clear-text passwords by their stored form in one transaction; values already in
// that form (40 lower-case hexadecimal characters) stay.
ZRBASE_EXPORT void ConvertPasswordToHash(ZrSqlDatabase &database);
}
