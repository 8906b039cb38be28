/*
 * Reads and writes the JSON file beside a program that stands in for its version resource. Reading
 * checks the program, then the resource file, then its content, and each stage has its own error
 * code; the caller's structure is filled once everything has parsed. Writing goes through a
 * temporary file that replaces the old one on commit.
 */
#include "ZrVersionResource.h"

#include "ZrWindowsError.h"

#include <QFileDevice>
#include <QFileInfo>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>
#include <QStringList>

namespace {

bool parseVersion(const QJsonValue &json, std::array<uint16_t, 4> *version)
{
    if (json.isUndefined()) {
        *version = {};
        return true;
    }
    const QStringList parts = json.toString().split(QLatin1Char('.'));
    if (!json.isString() || parts.size() > 4)
        return false;
    *version = {};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const uint number = parts[i].trimmed().toUInt(&ok);
        if (!ok || number > 0xFFFF)
            return false;
        (*version)[size_t(i)] = uint16_t(number);
    }
    return true;
}

uint32_t writeFailure(const QFileDevice &file)
{
    return file.error() == QFileDevice::PermissionsError ? uint32_t(ZrWindowsError::AccessDenied) : 29u; // write fault
}

QString versionText(const std::array<uint16_t, 4> &version)
{
    return QStringLiteral("%1.%2.%3.%4").arg(version[0]).arg(version[1]).arg(version[2]).arg(version[3]);
}

} // namespace

QString ZrVersionResource::resourceFile(const QString &file)
{
    // The suffix follows the whole name, so "tool.exe" and "tool.dll" in one folder keep separate
    // resources.
    return file + QStringLiteral(".version.json");
}

uint32_t ZrVersionResource::read(const QString &file, ZrVersionResource *resource)
{
    if (file.isEmpty() || !resource)
        return ZrWindowsError::InvalidParameter;
    if (!QFileInfo::exists(file))
        return ZrWindowsError::FileNotFound;
    QFile in(resourceFile(file));
    if (!in.exists())
        return ErrorResourceTypeNotFound;
    if (!in.open(QIODevice::ReadOnly))
        return ZrWindowsError::AccessDenied;
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(in.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return ZrWindowsError::InvalidData;
    const QJsonObject object = json.object();
    // Filled locally first, so a failed read leaves the caller's structure unchanged.
    ZrVersionResource result;
    if (!parseVersion(object.value(QStringLiteral("FileVersion")), &result.fileVersion)
        || !parseVersion(object.value(QStringLiteral("ProductVersion")), &result.productVersion))
        return ZrWindowsError::InvalidData;
    // A missing or wrongly typed table reads as empty, and a value that is no text becomes an
    // empty string; neither makes the read fail.
    const QJsonObject strings = object.value(QStringLiteral("StringFileInfo")).toObject();
    for (auto it = strings.begin(); it != strings.end(); ++it)
        result.strings.insert(it.key(), it.value().toString());
    *resource = result;
    return ZrWindowsError::Success;
}

// Unlike read, this does not ask whether the program itself exists.
uint32_t ZrVersionResource::write(const QString &file, const ZrVersionResource &resource)
{
    if (file.isEmpty())
        return ZrWindowsError::InvalidParameter;
    QJsonObject strings;
    for (auto it = resource.strings.begin(); it != resource.strings.end(); ++it)
        strings.insert(it.key(), it.value());
    const QJsonObject json{{QStringLiteral("FileVersion"), versionText(resource.fileVersion)},
                           {QStringLiteral("ProductVersion"), versionText(resource.productVersion)},
                           {QStringLiteral("StringFileInfo"), strings}};
    QSaveFile out(resourceFile(file));
    if (!out.open(QIODevice::WriteOnly))
        return writeFailure(out);
    out.write(QJsonDocument(json).toJson(QJsonDocument::Indented));
    // commit also fails after an earlier failed write, so the result of write needs no check of
    // its own. On failure the old resource file remains.
    return out.commit() ? uint32_t(ZrWindowsError::Success) : writeFailure(out);
}
