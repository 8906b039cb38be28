#pragma once

#include "ZrCoreExport.h"
#include "ZrEnvironmentInfo.h"
#include "ZrObject.h"

class ZrString;

// A program's environment as texts read and set by key.
class ZRCORE_EXPORT ZrIEnvironment : public ZrObject
{
public:
    // Copies the key's text into value; 1 when it is not empty, else 0.
    virtual int attribute(ZrEnvironmentInfo key, ZrString &value) const = 0;
    virtual void setAttribute(ZrEnvironmentInfo key, const ZrString &value) = 0;
};
