/*
 * Declares reads and writes of settings by name for callers that need simple types: bool values
 * travel as int, a text is returned through a reference, and the writes report no result.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrObject.h"
#include "ZrString.h"

// The settings as the application object hands them to hosts outside Qt.
class ZRBASE_EXPORT ZrISettings : public ZrObject
{
public:
    // Defined in ZrSettings.cpp, beside the code that implements the interface.
    ~ZrISettings() override;

    virtual void readStringSetting(const ZrString &name, ZrString &value) = 0;
    virtual int readIntSetting(const ZrString &name) = 0;
    virtual int readBoolSetting(const ZrString &name) = 0;
    virtual double readDoubleSetting(const ZrString &name) = 0;
    virtual void writeStringSetting(const ZrString &name, const ZrString &value) = 0;
    virtual void writeIntSetting(const ZrString &name, int value) = 0;
    virtual void writeBoolSetting(const ZrString &name, int value) = 0;
    virtual void writeDoubleSetting(const ZrString &name, double value) = 0;
};
