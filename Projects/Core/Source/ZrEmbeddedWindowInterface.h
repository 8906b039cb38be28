#pragma once

#include "ZrActivatableWindow.h"
#include "ZrCoreExport.h"

// A window embedded in another top-level window that can be activated.
class ZRCORE_EXPORT ZrEmbeddedWindowInterface : public ZrActivatableWindow
{
public:
    ZrEmbeddedWindowInterface() = default;
    ZrEmbeddedWindowInterface(const ZrEmbeddedWindowInterface &) = default;
    ZrEmbeddedWindowInterface &operator=(const ZrEmbeddedWindowInterface &) = default;
    virtual ~ZrEmbeddedWindowInterface() = default;
};
