#include "ZrPdfMetaReader.h"

#include "ZrLogger.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include <poppler-qt5.h>

#include <memory>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

void logPopplerMessage(const QString &message, const QVariant &)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPdfMetaReader", QStringLiteral("Poppler: %1").arg(message));
}

// A FIFO or a device would block or never end.
bool isRegularFile(const QString &fileName)
{
    return QFileInfo(fileName).isFile();
}

} // namespace

ZrPdfMetaReader::ZrPdfMetaReader(const QString &fileName)
    : QFile(fileName)
{
    if (isRegularFile(fileName))
        open(QIODevice::ReadOnly);
}

bool ZrPdfMetaReader::readPdfVersion()
{
    if (!isOpen() || !seek(0))
        return false;
    const QByteArray header = read(8);
    const int end = header.indexOf('\0');
    const QString text = QString::fromLatin1(end < 0 ? header : header.left(end));
    if (text.isEmpty())
        return false;
    static const QRegularExpression number(QStringLiteral("(\\d\\.\\d)"));
    bool converted = false;
    m_version = number.match(text).captured(1).toFloat(&converted);
    return converted;
}

bool ZrPdfMetaReader::readInformations()
{
    if (!isRegularFile(fileName()) || !readPdfVersion())
        return false;
    if (m_version > 1.4f) {
        QMessageBox::information(nullptr, QStringLiteral("Information"),
                                 QStringLiteral("PDF-Dokumente über der Version 1.4 werden zur Zeit leider nicht "
                                                "unterstützt."),
                                 QMessageBox::Ok);
        return false;
    }

    static const bool routed = [] {
        Poppler::setDebugErrorFunction(logPopplerMessage, QVariant());
        return true;
    }();
    Q_UNUSED(routed)

    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(fileName()));
    if (!document || document->isLocked() || document->infoKeys().isEmpty())
        return false;
    const QString text = document->info(QStringLiteral("Title"));
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    m_title = text.mid(slash + 1);
    m_path = slash < 0 ? QString() : text.left(slash);
    return true;
}
