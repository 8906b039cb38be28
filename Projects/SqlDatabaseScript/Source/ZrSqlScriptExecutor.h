#pragma once

#include "ZrSqlDatabaseScriptExport.h"

#include "ZrDatabaseConnectionSettings.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QProcess>
#include <QString>

// Runs one update script through one process of Firebird's command-line SQL tool and reports
// the outcome by exit code: finished() for code 0 and a normal exit, error() otherwise. The
// user and password reach the tool through its environment (ISC_USER, ISC_PASSWORD), never
// its command line. A script, or a script folder, that users other than its owner may write
// is refused before the tool starts, since scripts run with the database administrator's
// rights. Nothing blocks; everything runs on the owning thread.
class ZRSQLDATABASESCRIPT_EXPORT ZrSqlScriptExecutor : public QObject
{
    Q_OBJECT

public:
    ZrSqlScriptExecutor(const QString &scriptPath, const QString &toolPath,
                        const ZrDatabaseConnectionSettings &settings, QObject *parent = nullptr);
    ~ZrSqlScriptExecutor() override;

    // True once the tool has ended (also by a crash); false when it never started.
    bool isFinished() const;

public slots:
    void start();

signals:
    void finished();
    // All standard output and all standard error of the run.
    void error(QByteArray standardOutput, QByteArray standardError);

private slots:
    void finished(int exitCode, QProcess::ExitStatus exitStatus);
    void error(QProcess::ProcessError processError);
    void readyReadStandardOutput();
    void readyReadStandardError();

private:
    QString unsafeScriptLocation() const;

    QProcess m_process;
    QList<QByteArray> m_standardOutput;
    QList<QByteArray> m_standardError;
    QString m_scriptPath;
    QString m_toolPath;
    ZrDatabaseConnectionSettings m_settings;
    bool m_finished = false;
};
