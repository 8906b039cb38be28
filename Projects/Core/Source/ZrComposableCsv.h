#pragma once

#include "ZrCoreExport.h"

#include <QList>
#include <QString>
#include <QStringList>

class ZrCsvHeaderAndRows;

// Rows of strings composed into CSV text: every field in double quotes, fields separated by
// semicolons, every row ended by LF.
class ZRCORE_EXPORT ZrComposableCsv
{
public:
    ZrComposableCsv() = default;
    // A header or row without fields is left out.
    explicit ZrComposableCsv(const QList<QStringList> &rows);
    explicit ZrComposableCsv(const QStringList &header);
    ZrComposableCsv(const QStringList &header, const QList<QStringList> &rows);
    explicit ZrComposableCsv(const ZrCsvHeaderAndRows &headerAndRows);

    // Appends the row as it is; a row without fields becomes an empty line.
    ZrComposableCsv &add(const QStringList &row);

    QString asString() const;

private:
    QList<QStringList> m_rows;
};
