/*
 * Carries CSV content as one value; nothing ties row lengths to the header.
 */
#pragma once

#include "ZrCoreExport.h"

#include <QList>
#include <QStringList>

// A header row together with data rows.
class ZRCORE_EXPORT ZrCsvHeaderAndRows
{
public:
    // With both defaults it is also the default constructor.
    ZrCsvHeaderAndRows(const QStringList &header = QStringList(), const QList<QStringList> &rows = {});

    QStringList header() const { return m_header; }
    QList<QStringList> rows() const { return m_rows; }

private:
    QStringList m_header;
    QList<QStringList> m_rows;
};
