#include "File.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

QByteArray File::ReadAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString File::ReadAllText(const QString &path)
{
    return QString::fromUtf8(ReadAll(path));
}

QVariant File::ReadJson(const QString &path)
{
    return QJsonDocument::fromJson(ReadAll(path)).toVariant();
}

bool File::Write(const QString &path, const QByteArray &data)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool File::Write(const QString &path, const QJsonObject &object)
{
    return Write(path, QJsonDocument(object).toJson(QJsonDocument::Indented));
}
