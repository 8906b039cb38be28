/*
 * Appends time-stamped lines to dated, numbered text files and deletes the oldest ones. A line
 * enters through operator<<, and post() does the work: it removes surplus files, takes the time,
 * checks the size under the current number, then writes. Date and number form the file name, which
 * is used when the first line opens the file; later lines go to that same open file. The
 * constructor looks up today's highest number, so a restarted program carries on from it.
 */
#include "ZrLog.h"

#include <ZrLogger.h>

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextCodec>

#include <algorithm>
#include <stdexcept>

static const ZrLogger s_logger = ZrLogger::create("ZrCore", __FILE__);

namespace {

const QString dateFormat = QStringLiteral("yyyy-MM-dd");

QString defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Logs");
}

} // namespace

ZrLog::ZrLog(const QString &name, const QString &directory)
    : m_lastTime(QDateTime::currentDateTime())
{
    m_fileInfo = QFileInfo(QDir(directory.isEmpty() ? defaultDirectory() : directory), name);
    m_directory = m_fileInfo.dir();
    m_directory.setFilter(QDir::Files);
    m_directory.setSorting(QDir::Name);

    const QDate today = m_lastTime.date();
    // With today's files -1 and -2 present the number becomes 2; files of other days do not count,
    // so a new day begins at 1.
    for (const LogFile &file : logFiles()) {
        if (file.date == today)
            m_currentNumber = std::max(m_currentNumber, file.number);
    }
}

// A copy made before the first line has no open file to share and opens its own; time and number
// are separate in each copy.
ZrLog::ZrLog(const ZrLog &other) = default;
ZrLog &ZrLog::operator=(const ZrLog &other) = default;
ZrLog::~ZrLog() = default;

ZrLog &ZrLog::operator<<(const QString &message)
{
    post(message);
    return *this;
}

QString ZrLog::fullPath() const
{
    return QDir::toNativeSeparators(m_fileInfo.absoluteFilePath());
}

QList<ZrLog::LogFile> ZrLog::logFiles() const
{
    static const QString pattern = QStringLiteral("^%1-(\\d{4}-\\d{2}-\\d{2})-(\\d+)\\.txt$");
    // Escaping keeps a dot in the name literal, and the anchors keep out a log whose name merely
    // begins the same way.
    const QRegularExpression expression(pattern.arg(QRegularExpression::escape(m_fileInfo.fileName())));

    QList<LogFile> files;
    QDir directory(m_directory);
    // QDir caches its listing, so without the refresh files added or removed since would be
    // missed.
    directory.refresh();
    for (const QString &entry : directory.entryList()) {
        const QRegularExpressionMatch match = expression.match(entry);
        if (!match.hasMatch())
            continue;
        // The pattern checks digits only: a month 13 or a number too large for int is dropped
        // here.
        bool ok = false;
        const int number = match.captured(2).toInt(&ok);
        const QDate date = QDate::fromString(match.captured(1), dateFormat);
        if (ok && date.isValid())
            files.append({directory.filePath(entry), date, number});
    }
    // By date and number, not by name: "-10" must come after "-9".
    std::sort(files.begin(), files.end(), [](const LogFile &a, const LogFile &b) {
        return a.date != b.date ? a.date < b.date : a.number < b.number;
    });
    return files;
}

QString ZrLog::fileName() const
{
    return QStringLiteral("%1-%2-%3.txt")
        .arg(m_fileInfo.filePath(), m_lastTime.date().toString(dateFormat))
        .arg(m_currentNumber);
}

void ZrLog::cleanUpOldFiles()
{
    if (m_keptFiles < 0)
        return;
    const QList<LogFile> files = logFiles();
    const QString openFile = m_file ? QFileInfo(m_file->fileName()).absoluteFilePath() : QString();
    // With 10 files and 7 to keep, indexes 0 to 2 go, the oldest; with fewer files than that the
    // loop does not run.
    for (int i = 0; i < files.size() - m_keptFiles; ++i) {
        // The file this log writes to stays, even when nothing is to be kept.
        if (!openFile.isEmpty() && QFileInfo(files.at(i).path).absoluteFilePath() == openFile)
            continue;
        if (!QFile::remove(files.at(i).path))
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrLog::cleanUpOldFiles", "Old log file not removed. File: %1",
                   files.at(i).path);
    }
}

void ZrLog::checkDateTime()
{
    m_lastTime = QDateTime::currentDateTime();
}

void ZrLog::checkLastFileNumber()
{
    if (m_maxFileSize != 0 && QFileInfo(fileName()).size() >= m_maxFileSize)
        ++m_currentNumber;
}

void ZrLog::post(const QString &message)
{
    cleanUpOldFiles();
    // One reading of the clock serves both the file name and the stamp of the line.
    checkDateTime();
    checkLastFileNumber();

    const QString line =
        QStringLiteral("(%1) %2\r\n").arg(m_lastTime.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), message);

    if (!m_file) {
        // The pointer is set before opening, so after a failed open only the first line throws and
        // later ones are dropped below.
        m_file = std::make_shared<QFile>(fileName());
        if (!m_file->open(QIODevice::Append | QIODevice::Text)) {
            ZR_LOG(s_logger, ZrLogger::Warning, "ZrLog::post", "Log file not opened. File: %1, Error: %2",
                   m_file->fileName(), m_file->errorString());
            throw std::runtime_error("Could not open log file!");
        }
    }
    if (!m_file->isOpen()) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrLog::post", "Line dropped, the log file did not open. File: %1",
               m_file->fileName());
        return;
    }
    static QTextCodec *const codec = QTextCodec::codecForName("Windows-1252");
    m_file->write(codec->fromUnicode(line));
    // Hands each line to the system at once instead of leaving it in the buffer of QFile.
    m_file->flush();
}
