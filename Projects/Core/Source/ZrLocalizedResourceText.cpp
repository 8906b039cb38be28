#include "ZrLocalizedResourceText.h"

#include "ZrLogger.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextCodec>

#include <limits>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

QString ZrLocaleLanguageCode()
{
    const QStringList parts = QLocale().name().split(QLatin1Char('_'), Qt::KeepEmptyParts);
    return parts.isEmpty() ? QString() : parts.first();
}

QString ZrLoadResourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrLoadResourceText", "Cannot open, Path: %1, Error: %2",
               path, file.errorString());
        return QString();
    }
    // The texts are stored in the Windows 8-bit code page, whatever the process's locale.
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    return codec->toUnicode(file.readAll());
}

QString ZrLoadLocalizedResourceText(const QString &path)
{
    const QFileInfo info(path);
    const QString candidate
        = QStringLiteral("%1/%2_%3.%4")
              .arg(info.absolutePath(), info.baseName(), ZrLocaleLanguageCode(), info.suffix());
    return ZrLoadResourceText(QFileInfo(candidate).isReadable() ? candidate : path);
}

int32_t ZrLoadResourceText(const char *path, char *buffer, int32_t bufferSize)
{
    if (!path)
        return -1;
    QFile file(QString::fromUtf8(path)); // file names are UTF-8
    if (!file.open(QIODevice::ReadOnly)) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrLoadResourceText", "Cannot open, Path: %1, Error: %2",
               file.fileName(), file.errorString());
        return -1;
    }
    const qint64 size = file.size();
    // A size the result cannot carry is not reported as some other size.
    if (size > std::numeric_limits<int32_t>::max()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrLoadResourceText",
               "File too large, Path: %1, Size: %2", file.fileName(), size);
        return -1;
    }
    if (bufferSize < size)
        return static_cast<int32_t>(size);
    if (size == 0)
        return 0;
    if (!buffer)
        return -1;
    // Never more than the size measured, so a file that grows meanwhile cannot overrun.
    return static_cast<int32_t>(file.read(buffer, size));
}
