#pragma once

#include "ZrPlatformExport.h"

#include <QString>
#include <QStringList>

// Launchers as freedesktop desktop entries, the Linux stand-in for shell link files.
namespace ZrDesktopEntry {

struct ZrLink
{
    QString target;           // the program or document the entry opens
    QStringList arguments;    // the program's arguments, one piece each
    QString workingDirectory; // the program's working directory; ignored for a document
    QString comment;          // empty: no Comment key
    QString icon;             // empty: no Icon key
};

// The file written for a link path: a trailing ".lnk" (any case) becomes ".desktop".
ZRPLATFORM_EXPORT QString linkFilePath(const QString &linkPath);

// The Exec value of a program and its arguments, each piece quoted and escaped as the Desktop
// Entry specification asks ("%" doubled, then the string escapes of the value).
ZRPLATFORM_EXPORT QString execValue(const QString &program, const QStringList &arguments);

// Writes the entry to linkFilePath(linkPath), replacing an existing file atomically. An
// executable file gives an application entry, anything else a link entry with a file URL.
// Name is the link file's name without its extension. False when the file could not be written
// (a missing folder among others), with the Windows error code left as the last error.
ZRPLATFORM_EXPORT bool writeLink(const QString &linkPath, const ZrLink &link);

} // namespace ZrDesktopEntry
