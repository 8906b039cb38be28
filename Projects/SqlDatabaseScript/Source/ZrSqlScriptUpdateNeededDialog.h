#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrDatabaseConnectionSettings.h"
#include "ZrSqlScriptFile.h"
#include "ZrVersion.h"

#include <QDialog>
#include <QList>

class QLabel;
class QProgressBar;
class QPushButton;
class ZrConcurrentSqlScriptUpdaterViewModel;

// "Database Update needed": tells the user which update scripts the database lacks. The
// controls that run them (warning about other users, progress, "&Update") stay hidden until
// the hidden shortcut Ctrl+Shift+U reveals them. Accepted only after a successful update.
class ZRSQLDATABASESCRIPT_EXPORT ZrSqlScriptUpdateNeededDialog : public QDialog
{
    Q_OBJECT

public:
    ZrSqlScriptUpdateNeededDialog(const ZrVersion &applicationVersion, const QList<ZrSqlScriptFile> &scripts,
                                  const ZrDatabaseConnectionSettings &settings, QWidget *parent = nullptr);
    ~ZrSqlScriptUpdateNeededDialog() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void enableUpdateControlls();
    void notifyAboutUpdateError(QString aError);
    void notifyAboutUpdateFinished();
    void updateActiveSessionsWarning();
    void updateButtonsState();

private:
    ZrConcurrentSqlScriptUpdaterViewModel *m_viewModel;
    bool m_shownOnce = false;
    QWidget *m_updateControls;
    QLabel *m_activeUsersLabel;
    QPushButton *m_updateButton;
    QProgressBar *m_progressBar;
};
