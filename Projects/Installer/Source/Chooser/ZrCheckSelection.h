#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QObject>
#include <QString>
#include <QStringList>

class ZrInstallLog;

namespace Setup {
class ZrSettings;
}

// Checks, on the chooser page's worker thread, that the chosen installation matches its install
// log and may be updated or upgraded by this setup, and takes its recorded values over into the
// wizard state. Every run of start ends with exactly one of the four signals.
class CORVELLAINSTALLERLIB_EXPORT ZrCheckSelection : public QObject
{
    Q_OBJECT

public:
    ZrCheckSelection(Setup::ZrSettings *settings, ZrInstallLog *installLog, QObject *parent = nullptr);
    ~ZrCheckSelection() override;

    // The paths were set by hand: the run takes the install log as it is.
    void setSkipInstallLog(bool skip) { m_skipInstallLog = skip; }
    bool skipInstallLog() const { return m_skipInstallLog; }

    // The version of this setup: 7.4, build 9.
    static constexpr int SetupMajor = 7;
    static constexpr int SetupMinor = 4;
    static constexpr int SetupBuild = 9;

public slots:
    void start();

signals:
    void emitCriticalError(QString aMessage, int aButton = 0x400);
    void modifiedInstallation(QString aMessage);
    void finished(bool aState);
    void failed();

private:
    void run();
    bool checkConsistency();
    bool checkDatabaseFiles();
    bool checkServices();
    bool checkVersion(bool upgrade);
    void takeRecordedValues();
    void chooseUpgradeSuffix();

    QString m_message;
    bool m_skipInstallLog = false;
    Setup::ZrSettings *m_settings;
    ZrInstallLog *m_installLog;
    QStringList m_serviceNames;
};
