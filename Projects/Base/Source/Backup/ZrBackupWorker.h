#pragma once

#include "ZrBaseExport.h"

#include "ZrString.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ZrSqlService;

enum ZrBackupMode { bmBackup = 0, bmRestore = 1 };

// Backs up or restores the Data1 and the Files database through the server's services manager,
// on the thread it lives on. Results of a run (finished): 0 both done, 1 no services manager,
// 2 Data1 failed (Files not attempted), 3 Files failed, 4 an exception ended the run.
//
// A backup is written beside its destination under a temporary name and renamed over the
// destination only once it (and its validation) succeeded, so a failed backup never destroys
// the previous one. A failed restore moves the original database back to its path.
class ZRBASE_EXPORT ZrBackupWorker : public QObject
{
    Q_OBJECT

public:
    ZrBackupWorker(ZrBackupMode mode, const QString &server, bool unloadClientLibrary);
    ~ZrBackupWorker() override;

    void setMode(ZrBackupMode mode);
    ZrBackupMode mode() const;
    void setServer(const QString &server);
    const QString &server() const;
    // Backup: the database and its backup file; restore: the backup file and the database.
    void setDataDbInformation(const QString &source, const QString &destination);
    void setFilesDbInformation(const QString &source, const QString &destination);
    // With any of them empty a run takes all of them, and the server, from the application.
    void setLoginData(const ZrString &user, const ZrString &password, const ZrString &characterSet);
    void setValidateBackup(bool validate);

    // The temporary database name of a path: "<folder>/<name up to its first dot>-ddMMyyyy-hhmmss.fdb".
    static QString temporaryDatabaseName(const QString &path);

public slots:
    void execute();

signals:
    void logMessage(QString message);
    void failed(QString message);
    void finished(int result);
    void data1FbkPathChanged(QString path);
    void filesFbkPathChanged(QString path);

protected:
    bool backup(ZrSqlService *service, const QString &database, const QString &backupFile);
    bool restore(ZrSqlService *service, const QString &backupFile, const QString &database);

private:
    void writeToOutput(const QString &line);
    void writeLastToOutput();
    // Reads the task's output; throws when the task did not reach gbak's closing line.
    void readOutput(ZrSqlService *service, const QString &closingLine);
    void fail(const QString &text);
    bool hasSpaceFor(const QString &database, qint64 needed, const QString &text);
    // The mount point holding the path, or empty (a UNC path, or no mount found).
    static QString driveRoot(const QString &path);

    ZrBackupMode m_mode;
    QString m_server;
    QString m_dataSource;
    QString m_dataDestination;
    QString m_filesSource;
    QString m_filesDestination;
    ZrString m_user;
    ZrString m_password;
    ZrString m_characterSet;
    QStringList m_outputBuffer;
    bool m_unloadClientLibrary;
    bool m_validateBackup = true;
};
