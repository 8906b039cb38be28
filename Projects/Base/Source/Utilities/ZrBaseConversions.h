#pragma once

#include "ZrBaseExport.h"

#include "ZrString.h"

#include <QByteArray>

class ZrSqlDatabase;

// The clipboard's HTML with its links made absolute: 1 when the clipboard holds HTML (result
// set), else 0 (result untouched).
extern "C" ZRBASE_EXPORT int ExtractClipboardHtmlFragment(ZrString &result);
ZRBASE_EXPORT QString ClipboardHtmlFragment();

// A new array with the conversion icon's bitmap for a system id, owned by the caller; null for
// an id without one.
ZRBASE_EXPORT QByteArray *GetIconForSystemId(int systemId);

// One-off conversions of a product database, each in one write transaction committed at its
// end; SQL errors throw ZrSqlException and leave the transaction uncommitted.
ZRBASE_EXPORT void ConvertIcons(ZrSqlDatabase &database);
ZRBASE_EXPORT void ConvertWrongAttachmentNames(ZrSqlDatabase &database);
ZRBASE_EXPORT void SetPrintOptionsEntries(ZrSqlDatabase &database);

namespace ZrBaseConversions {
// Exposed for tests: the parts of the clipboard conversion.
ZRBASE_EXPORT int htmlHeaderOffset(const QString &raw, const QString &key);
ZRBASE_EXPORT QString resolveClipboardHtmlLinks(const QString &raw, const QString &html);
} // namespace ZrBaseConversions
