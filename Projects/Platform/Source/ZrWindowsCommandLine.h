#pragma once

#include "ZrPlatformExport.h"

#include <QString>
#include <QStringList>

#include <optional>

// Command lines in the Windows form: one text whose program name and arguments are split the
// way the C runtime of a Windows program splits them.
namespace ZrWindowsCommandLine {

// The program name and the arguments of a command line; empty for an empty text.
// The program name ends at its closing quote or at the first blank and knows no escapes; in
// the arguments 2n backslashes before a quote give n and a quote that opens or closes quoting,
// 2n + 1 give n and a literal quote, and a doubled quote inside quotes is a literal quote.
ZRPLATFORM_EXPORT std::optional<QStringList> split(const QString &commandLine);

} // namespace ZrWindowsCommandLine
