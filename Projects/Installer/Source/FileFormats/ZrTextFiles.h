#pragma once

#include "CorvellaInstallerLibExport.h"

#include <QString>

// The whole file (a path or a Qt resource) as text: Windows-1252 unless a byte-order mark
// names a Unicode encoding; empty when it cannot be opened.
CORVELLAINSTALLERLIB_EXPORT QString ReadTextFile(const QString &fileName);
