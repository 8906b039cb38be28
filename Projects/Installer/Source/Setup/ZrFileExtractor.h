#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// An archive of the setup data: its name and the size of its tar stream.
struct ZrArchiveInfo
{
    QString name;
    std::optional<quint32> size;
};

// Reads the archives of the setup data file and extracts them.
class CORVELLAINSTALLERLIB_EXPORT ZrFileExtractor : public QObject
{
    Q_OBJECT

public:
    enum ErrorCode {
        ecNoError = 0,
        ecReadError = 1,
        ecUnsupportedType = 2,
        ecInvalidSize = 3,
        ecCannotCreate = 4,
        ecWriteError = 5,
        ecCannotCreateDirectory = 7,
        ecInvalidChecksum = 8,
    };
    Q_ENUM(ErrorCode)

    using QObject::QObject;

    // False on success; on failure emits error and returns true.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual int archiveCount() const = 0;
    virtual QList<ZrArchiveInfo> archiveList() const = 0;
    virtual ErrorCode extract(const QString &archiveName, const QString &targetDirectory) = 0;
    // 0 installation, 1 update, 2 upgrade.
    virtual void setMode(int mode) = 0;
    virtual void addExcludedPrefix(const QString &prefix) = 0;
    virtual void clearExcludedPrefixes() = 0;
    virtual int calculateLimit(const QStringList &archiveNames) = 0;

signals:
    // Progress maximum in 512-byte blocks.
    void setLimit(int nLimit);
    // Blocks processed since the previous report.
    void progMeter(int value);
    // state 0: about to write the file; 1: removed by a ".del" entry; 2: ini update merged.
    void extracting(const QString &sFilename, int state);
    void error(const QString &sErrorMessage);
};
