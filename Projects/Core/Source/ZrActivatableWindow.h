#pragma once

#include "ZrCoreExport.h"

// A window that can be asked whether it is active and be activated.
class ZRCORE_EXPORT ZrActivatableWindow
{
public:
    ZrActivatableWindow() = default;
    ZrActivatableWindow(const ZrActivatableWindow &) = default;
    ZrActivatableWindow &operator=(const ZrActivatableWindow &) = default;
    virtual ~ZrActivatableWindow() = default;

    virtual bool isActive() const = 0;
    virtual void activate() = 0;
};
