#pragma once

#include "ZrCoreExport.h"

#include <QString>

// Opens the help for a window's help context: the help browser on the right, its content
// hidden, started from the program's folder.
class ZRCORE_EXPORT ZrContextualHelp
{
public:
    void open(const QString &helpContext) const;
};
