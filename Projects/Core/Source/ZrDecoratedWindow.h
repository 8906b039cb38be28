/*
 * Lets code ask an object for its icon without knowing its concrete class, and does not itself
 * derive from QWidget.
 */
#pragma once

#include "ZrCoreExport.h"

#include <QIcon>

// A window that has an icon.
class ZRCORE_EXPORT ZrDecoratedWindow
{
public:
    ZrDecoratedWindow() = default;
    ZrDecoratedWindow(const ZrDecoratedWindow &) = default;
    ZrDecoratedWindow &operator=(const ZrDecoratedWindow &) = default;
    virtual ~ZrDecoratedWindow() = default;

    virtual QIcon icon() = 0;
};
