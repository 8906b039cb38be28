/*
 * Reads a file in one go; the Windows-1252 codec applies when Unicode detection finds no
 * byte-order mark.
 */
#include "ZrTextFiles.h"

#include <QFile>
#include <QTextCodec>
#include <QTextStream>

QString ReadTextFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QTextStream stream(&file);
    stream.setCodec(QTextCodec::codecForName("Windows-1252"));
    stream.setAutoDetectUnicode(true);
    return stream.readAll();
}
