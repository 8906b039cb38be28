/*
 * Copies header and rows in without comparing their lengths.
 */
#include "ZrCsvHeaderAndRows.h"

ZrCsvHeaderAndRows::ZrCsvHeaderAndRows(const QStringList &header, const QList<QStringList> &rows)
    : m_header(header)
    , m_rows(rows)
{
}
