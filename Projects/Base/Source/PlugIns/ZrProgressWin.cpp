/*
 * Gives long operations a window with a bar and a running text log. Callers set the limit, start
 * with a text and value, then alternate log lines with single steps of the bar. Each notify and
 * step also processes pending events, so the window repaints while the caller keeps working. The
 * log's plain text can be written to a file the user picks.
 */
#include "ZrProgressWin.h"

#include "ZrProgressBar.h"
#include "ZrStockIcon.h"
#include "ZrTextEdit.h"
#include "ZrVBoxLayout.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTextCodec>
#include <QTextStream>

namespace {

QString decoded(const char *text)
{
    // A null text becomes an empty string, so notify and start accept null.
    if (!text)
        return QString();
    static const QTextCodec *codec = QTextCodec::codecForName("windows-1252");
    // Latin-1 is the fallback when the codec is unavailable; it differs for bytes 0x80 to 0x9F, so
    // 0x80 would no longer give the euro sign.
    return codec ? codec->toUnicode(text) : QString::fromLatin1(text);
}

} // namespace

ZrProgressWin::ZrProgressWin(QWidget *parent)
    : QWidget(parent)
    , m_log(new ZrTextEdit(this))
    , m_bar(new ZrProgressBar(this))
{
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_log->setReadOnly(true);
    QFont font = m_log->font();
    font.setFamily(QStringLiteral("courier"));
    m_log->setFont(font);

    auto *layout = new ZrVBoxLayout(this);
    layout->setContentsMargins(7, 7, 7, 7);
    layout->addWidget(m_bar);
    layout->addWidget(m_log, 1);

    setMinimumSize(650, 60);
    setWindowTitle(tr("Please wait..."));
    setWindowIcon(ZrStockIcon::logo_corvella(32));
}

ZrProgressWin::~ZrProgressWin() = default;

void ZrProgressWin::notify(const char *text)
{
    m_log->append(decoded(text));
    QCoreApplication::processEvents();
}

void ZrProgressWin::setLimit(int limit)
{
    m_bar->setRange(0, limit);
}

void ZrProgressWin::start(const char *text, int value)
{
    m_log->append(decoded(text));
    m_bar->setValue(value);
}

void ZrProgressWin::progMeter()
{
    // The bar itself holds the count: after setLimit(3) and a start at 0, three calls fill it.
    m_bar->setValue(m_bar->value() + 1);
    QCoreApplication::processEvents();
}

void ZrProgressWin::clear()
{
    m_log->clear();
}

bool ZrProgressWin::saveAs()
{
    const QString fileName = QFileDialog::getSaveFileName(this, QString(), QString(), QString());
    // Cancelling the file dialog returns false just as a failed write does, but without a warning.
    if (fileName.isEmpty())
        return false;
    return saveFile(fileName);
}

bool ZrProgressWin::saveFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QFile::WriteOnly | QFile::Text)) {
        QMessageBox::warning(this, tr("Application"),
                             tr("Cannot write file %1:\n%2.").arg(fileName, file.errorString()),
                             QMessageBox::Ok);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QTextStream out(&file);
    out.setCodec("UTF-8");
    out << m_log->toPlainText();
    out.flush();
    // Buffered data may fail only when flushed, so the stream is emptied into the file first and
    // the file is flushed before its error is read.
    const bool written
        = out.status() == QTextStream::Ok && file.flush() && file.error() == QFileDevice::NoError;
    QApplication::restoreOverrideCursor();
    // A full disk shows the same warning instead of passing for a saved log.
    if (!written) {
        QMessageBox::warning(this, tr("Application"),
                             tr("Cannot write file %1:\n%2.").arg(fileName, file.errorString()),
                             QMessageBox::Ok);
        return false;
    }
    return true;
}
