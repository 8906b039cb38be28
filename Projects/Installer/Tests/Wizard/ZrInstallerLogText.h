#pragma once

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

// The text of every log file below the folder (the installer's runs under a TMPDIR of their own).
inline QString installerLogText(const QString &folder)
{
    QString text;
    QDirIterator it(folder, {QStringLiteral("*.log")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}
