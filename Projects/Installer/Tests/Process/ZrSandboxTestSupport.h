#pragma once

#include "ZrRegistryStore.h"
#include "ZrServiceUtilities.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace ZrProcessTest {

// Removes every service of the sandbox when it goes, running ones included.
struct ServicesRemoved
{
    ~ServicesRemoved()
    {
        for (const QString &name : ZrServiceUtilities::getServiceNames()) {
            ZrServiceUtilities::stopService(name, -1, {});
            ZrServiceUtilities::uninstallService(name);
        }
    }
};

// A program that runs until it is stopped; the script's lines run first when given.
inline void writeStandIn(const QString &path, const QByteArray &firstLines = QByteArray())
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("#!/bin/sh\n" + firstLines + "exec sleep 300\n");
    file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

inline bool keyExists(ZrRegistryStore::Key root, const QString &path)
{
    ZrRegistryStore::Key key = 0;
    if (ZrRegistryStore::openKey(root, path, 0, ZrRegistryStore::KeyRead, &key) != 0)
        return false;
    ZrRegistryStore::closeKey(key);
    return true;
}

} // namespace ZrProcessTest
