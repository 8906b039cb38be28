#include "ZrScopedFile.h"

#include <QFile>
#include <QFileInfo>

ZrScopedFile::ZrScopedFile(const QString &filePath)
    : m_filePath(filePath)
{
}

ZrScopedFile::~ZrScopedFile()
{
    if (m_filePath.isEmpty())
        return;
    const QFileInfo info(m_filePath);
    // A link goes by itself; its target's permissions are none of our business.
    if (info.isSymLink()) {
        QFile::remove(m_filePath);
        return;
    }
    if (!info.exists())
        return;
    QFile::setPermissions(m_filePath, QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QFile::remove(m_filePath);
}

QString ZrScopedFile::release()
{
    QString path = m_filePath;
    m_filePath.clear();
    return path;
}
