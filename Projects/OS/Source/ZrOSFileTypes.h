#pragma once

#include "ZrOSExport.h"

#include <QString>

class QPixmap;

// Files as the desktop shell sees them: MIME types, showing a file in the file manager,
// program icons and the user's default web browser.
namespace ZrOS {

// The MIME type of a file name (the file need not exist): the registry's "Content Type" of
// HKEY_CLASSES_ROOT\<suffix>, else the built-in tables, else "application/unknown". The two
// halves go to mediaType and subType when given ("application" and "unknown" for a type
// that is not exactly two halves).
ZROS_EXPORT QString GetMimeType(const QString &filePath, QString *mediaType = nullptr, QString *subType = nullptr);

// Opens the file manager on the folder of the path with the file selected.
ZROS_EXPORT void ShowInExplorer(const QString &path);

// Program files on this platform carry no icons: always false, the pixmaps keep what they held.
ZROS_EXPORT bool ZrExtractIconExW(const QString &file, QPixmap &smallIcon, QPixmap &largeIcon);

// The executable of the user's default browser, from the file-type entries of the registry.
ZROS_EXPORT bool ZrGetDefaultInternetBrowserPath(QString &path);
ZROS_EXPORT bool ZrGetDefaultInternetBrowserPixmap(QPixmap &smallIcon, QPixmap &largeIcon);

} // namespace ZrOS
