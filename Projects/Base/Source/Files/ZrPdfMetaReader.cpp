#include "ZrPdfMetaReader.h"

#include "ZrLogger.h"

#include <QMessageBox>
#include <QRegularExpression>

#include <poppler-qt5.h>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

static const ZrLogger s_logger = ZrLogger::create("ZrBase", __FILE__);

namespace {

void logPopplerMessage(const QString &message, const QVariant &)
{
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPdfMetaReader", QStringLiteral("Poppler: %1").arg(message));
}

} // namespace

ZrPdfMetaReader::ZrPdfMetaReader(const QString &fileName)
    : QFile(fileName)
    , m_fileName(fileName)
{
    // Opened without waiting (a FIFO would block the open until a writer comes) and kept only
    // when it is a regular file: a FIFO or a device would block or never end. Everything is read
    // through this descriptor, so a file put in the name's place afterwards is never read.
    const int descriptor = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return;
    struct stat status;
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || !open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        ::close(descriptor);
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
    if (!readPdfVersion())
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

    if (size() > MaximumFileSize) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPdfMetaReader::readInformations",
               QStringLiteral("PDF file too large to read its title, FileName: %1, FileSize: %2, Limit: %3"),
               m_fileName, size(), MaximumFileSize);
        return false;
    }
    // Poppler reads what it needs through the open file, not the whole file into memory.
    if (!seek(0))
        return false;
    const std::unique_ptr<Poppler::Document> document(Poppler::Document::load(this));
    if (!document || document->isLocked() || document->infoKeys().isEmpty())
        return false;
    const QString text = document->info(QStringLiteral("Title"));
    const int slash = text.lastIndexOf(QLatin1Char('/'));
    m_title = text.mid(slash + 1);
    m_path = slash < 0 ? QString() : text.left(slash);
    return true;
}
