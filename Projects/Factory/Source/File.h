#pragma once

#include "ZrFactoryExport.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QVariant>

// Whole-file reading and writing in one call. Nothing throws or logs: a failed read gives an
// empty result, a failed write false.
class ZRFACTORY_EXPORT File
{
public:
    File() = delete;

    // The whole content; empty when the file cannot be opened.
    static QByteArray ReadAll(const QString &path);
    // The whole content decoded as UTF-8.
    static QString ReadAllText(const QString &path);
    // A QVariantMap for an object document, a QVariantList for an array document, an invalid
    // variant for anything else (a missing or empty file, text that is not a JSON document).
    static QVariant ReadJson(const QString &path);

    // Replaces the file with exactly these bytes, creating missing folders first. The bytes go
    // to a temporary file beside the target that is renamed over it: on false the previous file
    // is left as it was.
    static bool Write(const QString &path, const QByteArray &data);
    // The object's indented JSON text, written as above.
    static bool Write(const QString &path, const QJsonObject &object);
};
