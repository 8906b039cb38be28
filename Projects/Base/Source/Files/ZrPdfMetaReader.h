#pragma once

#include "ZrBaseExport.h"

#include <QFile>
#include <QString>

// The document title of a PDF file of version 1.4 or lower, split at its last "/" into path and
// title (print drivers often put the source document's path there). Only regular files are read,
// and only the file opened when the reader was made.
class ZRBASE_EXPORT ZrPdfMetaReader : public QFile
{
    Q_OBJECT

public:
    // Larger files are not read: a damaged one would be scanned whole for its objects.
    static constexpr qint64 MaximumFileSize = 256 * 1024 * 1024;

    explicit ZrPdfMetaReader(const QString &fileName);

    // The name given, though the file is read through the descriptor opened then.
    QString fileName() const override { return m_fileName; }

    // True when the document has an information dictionary; a newer version is announced in a
    // message box and gives false.
    bool readInformations();
    const QString &title() const { return m_title; }
    const QString &path() const { return m_path; }

private:
    bool readPdfVersion();

    QString m_fileName;
    QString m_title;
    QString m_path;
    float m_version = 0;
};
