#pragma once

#include "ZrCoreExport.h"

// Root of the objects that hosts create through a class descriptor and destroy through their
// virtual table alone, without knowing the object's real type.
class ZRCORE_EXPORT ZrObject
{
public:
    ZrObject() = default;
    // Deliberately copies nothing: the root has no state of its own.
    ZrObject(const ZrObject &) {}
    ZrObject &operator=(const ZrObject &) { return *this; }

    // Destroys this object; the host's way of freeing what a descriptor created.
    virtual void deleteObject();
    virtual ~ZrObject();
};
