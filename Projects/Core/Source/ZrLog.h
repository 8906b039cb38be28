#pragma once

#include "ZrCoreExport.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <memory>

class QFile;

// A plain text log of dated, numbered files "<name>-yyyy-MM-dd-<number>.txt", one line per
// message with a time stamp. Copies share the open file, which stays open while any of them
// exists.
class ZRCORE_EXPORT ZrLog
{
public:
    // An empty directory means the "Logs" folder of the application's data directory. The
    // directory is not created.
    ZrLog(const QString &name, const QString &directory);
    ZrLog(const ZrLog &other);
    ZrLog &operator=(const ZrLog &other);
    ~ZrLog();

    // Writes one line "(dd.MM.yyyy hh:mm:ss) message". Throws std::runtime_error when the
    // file cannot be opened for the first line.
    ZrLog &operator<<(const QString &message);

    // The base file (directory and name, without date, number or extension), native.
    QString fullPath() const;

    int keptFiles() const { return m_keptFiles; }
    // A negative number keeps every file.
    void setKeptFiles(int keptFiles) { m_keptFiles = keptFiles; }
    // From this size in bytes on the next number is used; 0 means no limit.
    void setMaxFileSize(double bytes) { m_maxFileSize = bytes; }

private:
    struct LogFile
    {
        QString path;
        QDate date;
        int number;
    };

    void post(const QString &message);
    void cleanUpOldFiles();
    void checkDateTime();
    void checkLastFileNumber();
    QString fileName() const;
    // This log's own files, oldest first by date and number.
    QList<LogFile> logFiles() const;

    QFileInfo m_fileInfo;
    std::shared_ptr<QFile> m_file;
    QDir m_directory;
    QDateTime m_lastTime;
    int m_currentNumber = 1;
    int m_keptFiles = 7;
    double m_maxFileSize = 0;
};
