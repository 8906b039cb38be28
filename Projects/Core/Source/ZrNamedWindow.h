/*
 * An abstract interface through which callers ask a window for its name without knowing its
 * concrete type.
 */
#pragma once

#include "ZrCoreExport.h"

#include <QString>

// A window that has a name.
class ZRCORE_EXPORT ZrNamedWindow
{
public:
    ZrNamedWindow() = default;
    ZrNamedWindow(const ZrNamedWindow &) = default;
    ZrNamedWindow &operator=(const ZrNamedWindow &) = default;
    virtual ~ZrNamedWindow() = default;

    virtual QString name() = 0;
};
