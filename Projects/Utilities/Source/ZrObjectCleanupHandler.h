#pragma once

#include "ZrUtilitiesExport.h"

#include <memory>

class ZrISingleton;
class ZrObjectCleanupHandlerPrivate;

// The registry of singletons; destroys them, the first registered first, when the Qt
// application object is destroyed. Not synchronised.
class ZRUTILITIES_EXPORT ZrObjectCleanupHandler
{
public:
    static ZrObjectCleanupHandler *instance();

    void add(ZrISingleton *singleton);
    void remove(ZrISingleton *singleton);
    void cleanUp();

    ~ZrObjectCleanupHandler();

private:
    ZrObjectCleanupHandler();
    ZrObjectCleanupHandlerPrivate *d_func() { return d.get(); }
    const ZrObjectCleanupHandlerPrivate *d_func() const { return d.get(); }

    std::unique_ptr<ZrObjectCleanupHandlerPrivate> d;
};
