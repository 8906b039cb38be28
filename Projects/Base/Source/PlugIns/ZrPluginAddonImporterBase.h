#pragma once

#include <QString>

class ZrProgMeter;

// What the plug-in and the add-on importers offer their callers.
class ZrPluginAddonImporterBase
{
public:
    // Passed through to the add-on installation; the installer passes 0.
    enum MessageMode { MessageModeDefault = 0 };

    virtual int execute(const QString &fileName, MessageMode mode) = 0;
    virtual void setProgMeter(ZrProgMeter *meter) = 0;
    virtual void setAbortPtr(bool *abort) = 0;
    virtual ~ZrPluginAddonImporterBase() = default;
};
