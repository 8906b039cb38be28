#pragma once

#include "ZrCoreExport.h"
#include "ZrObject.h"
#include "ZrString.h"

// A program's command line as other libraries and hosts see it, without knowing the class.
class ZRCORE_EXPORT ZrICommandLine : public ZrObject
{
public:
    virtual void currentProgram(ZrString &program) const = 0;
    virtual void setProgram(const ZrString &program) = 0;
    // 1 when an argument was appended, 0 for an empty name.
    virtual int addValue(const ZrString &name, const ZrString &value) = 0;
    virtual int addParameter(const ZrString &name) = 0;
    virtual int parameterCount() const = 0;
    // 0, leaving the reference untouched, for an index outside the arguments.
    virtual int parameter(int index, ZrString &argument) const = 0;
    // 1 when the switch has a non-empty value.
    virtual int parameterValue(const ZrString &name, ZrString &value) const = 0;
    virtual int hasParameter(const ZrString &name) const = 0;
};
