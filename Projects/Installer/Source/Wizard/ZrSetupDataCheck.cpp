/*
 * Looks for the two setup data files, compares a digest supplied by the caller with the stored one
 * and words the failures. The functions hand back a text or a verdict and leave showing it to the
 * caller.
 */
#include "ZrSetupDataCheck.h"

#include "ZrSetupDataLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

namespace ZrSetupDataCheck {

namespace {
// Free functions have no class context for translation, so their texts are looked up under this
// fixed one.
QString tr(const char *text)
{
    return QCoreApplication::translate("ZrInstaller", text);
}
} // namespace

QString missingFileMessage()
{
    const QString checksumFile = setupDataFilePath(QStringLiteral(".md5"));
    if (!QFile::exists(QDir::toNativeSeparators(checksumFile)))
        return tr("Failed to varify checksum! Missing file '%1'.").arg(checksumFile);
    const QString dataFile = setupDataFilePath(QStringLiteral(".dat"));
    if (!QFile::exists(QDir::toNativeSeparators(dataFile)))
        return tr("Failed to read setup data! Missing file '%1'.").arg(dataFile);
    return QString();
}

Verdict compareWithChecksumFile(const QByteArray &hexDigest, QString *message)
{
    QFile file(setupDataFilePath(QStringLiteral(".md5")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        if (message)
            *message = tr("Failed to open '%1'.").arg(file.fileName());
        return ChecksumFileUnreadable;
    }
    // The content is not trimmed, so a line break after the digest already counts as a difference.
    // An empty digest is never valid, even against an empty file.
    const QByteArray expected = file.readAll();
    if (!hexDigest.isEmpty() && expected == hexDigest)
        return Valid;
    // A caller that needs just the verdict may pass null; for a valid digest the message is left
    // untouched.
    if (message)
        *message = tr("This version is corrupt.");
    return Corrupt;
}

QString withHotlineSentence(const QString &message)
{
    return message + QLatin1Char(' ') + tr("Please contact our Hotline and enquire a new volume.");
}

} // namespace ZrSetupDataCheck
