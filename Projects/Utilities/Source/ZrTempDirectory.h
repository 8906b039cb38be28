#pragma once

#include "ZrUtilitiesExport.h"

#include "ZrSingleton.h"

#include <QByteArray>
#include <QString>

class ZrTempDirectory;

// One instance and one registration for the whole process, whichever library asks.
extern template class ZRUTILITIES_EXPORT ZrSingleton<ZrTempDirectory>;

// The process's private folder for temporary files: "<base>/Corvella/session_<uuid>", made
// on first use (mode 0700, owned by the user), locked by a lock file inside for as long as
// the process lives and removed when the singleton goes. Session folders of processes that
// died are removed by the next process of the same user that makes its own.
class ZRUTILITIES_EXPORT ZrTempDirectory : public ZrSingleton<ZrTempDirectory>
{
    friend class ZrSingleton<ZrTempDirectory>;

public:
    ~ZrTempDirectory() override;

    // The session folder; empty when none could be made (the next call tries again).
    QString getTemporaryDirectoryPath();
    // "<session folder>/<name>.<suffix>" (a new UUID for an empty name); empty for a name or
    // suffix that would leave the folder ("/" or "..").
    QString getTemporaryFilePath(const QString &name, const QString &suffix);
    // Writes the data there and returns the path; empty on failure.
    QString saveTemporaryFile(const QByteArray &data, const QString &name, const QString &suffix);

private:
    ZrTempDirectory();

    static QString GetWindowsAppDataDir();
    static QString GetWindowsTemporaryDir();
    static QString GetTemporaryCorvellaDirectory(QString baseFolder);
    static QString GetTemporaryCorvellaDirectoryInWindowsAppDataDir();
    static QString GetTemporaryCorvellaDirectoryInWindowsTemporaryDir();
    static QString CreateAndLockTemporaryCorvellaSessionDirectory(QString baseFolder, const QString &sessionId,
                                                                  int *lockHandle);
    static QString CreateAndLockTemporaryCorvellaSessionDirectoryInWindowsAppDataDir(const QString &sessionId,
                                                                                     int *lockHandle);
    static QString CreateAndLockTemporaryCorvellaSessionDirectoryInWindowsTemporaryDir(const QString &sessionId,
                                                                                       int *lockHandle);
    static void DeleteTemporarySessionDirectoriesAndLockFiles(QString productFolder);

    QString m_path;
    int m_lockHandle = -1; // descriptor of the locked lock file
};
