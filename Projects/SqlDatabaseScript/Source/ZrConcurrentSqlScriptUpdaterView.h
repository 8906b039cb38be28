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

// "Database Update": lists the versions the database lacks, warns while other users are
// connected, runs the update and reports its end. Accepted only after a successful update;
// neither a close nor Escape ends it while a script runs.
class ZRSQLDATABASESCRIPT_EXPORT ZrConcurrentSqlScriptUpdaterView : public QDialog
{
    Q_OBJECT

public:
    ZrConcurrentSqlScriptUpdaterView(const ZrVersion &applicationVersion, const QList<ZrSqlScriptFile> &scripts,
                                     const ZrDatabaseConnectionSettings &settings, QWidget *parent = nullptr);
    ~ZrConcurrentSqlScriptUpdaterView() override;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void notifyAboutUpdateError(QString aError);
    void notifyAboutUpdateFinished();
    void updateActiveSessionsWarning();
    void updateButtonsState();
    void openBackupManager();

private:
    ZrConcurrentSqlScriptUpdaterViewModel *m_viewModel;
    bool m_shownOnce = false;
    QLabel *m_activeSessionsLabel;
    QPushButton *m_updateButton;
    QProgressBar *m_progressBar;
};
