/*
 * Builds the paths of the setup data files from the application's folder or, while one is set,
 * from a test folder that a mutex guards against concurrent access.
 */
#include "ZrSetupDataLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>

namespace {
QMutex s_mutex;
QString s_testFolder;
} // namespace

QString setupDataFolder()
{
    {
        QMutexLocker lock(&s_mutex);
        if (!s_testFolder.isEmpty())
            return s_testFolder;
    }
    return QCoreApplication::applicationDirPath();
}

QString setupDataFilePath(const QString &extension)
{
    return QDir::cleanPath(setupDataFolder() + QStringLiteral("/Setup")) + extension;
}

void setSetupDataFolderForTests(const QString &folder)
{
    QMutexLocker lock(&s_mutex);
    s_testFolder = folder;
}
