#pragma once

#include "ZrCoreExport.h"

#include "ZrAppType.h"
#include "ZrObject.h"

class ZrString;

// Handlers a host installs to serve the window commands of an IPC object. Name buffers of the
// window list hold 256 bytes each.
using ZrIpcActivateWindowHandler = int (*)(int winId);
using ZrIpcCountWindowsHandler = int (*)(int *count);
using ZrIpcWindowListHandler = int (*)(char **names, int *winIds, int *types, int maxnum);
using ZrIpcCloseWindowHandler = int (*)(int winId);
using ZrIpcExecuteFunctionHandler = int (*)(const char *name, int intParam, const char *strParam);

// A named object of the local IPC with a fixed set of window commands: served through the
// handlers in its own program, sent as Call operations to its target in another program.
class ZRCORE_EXPORT ZrIIpcObject : public ZrObject
{
public:
    // The size of one name buffer of the window list, terminating zero included.
    static constexpr int kNameBufferSize = 256;
    // The most windows one window list holds; a larger count is answered with an empty list.
    static constexpr int kMaxWindows = 31;

    ~ZrIIpcObject() override;

    virtual void setName(const char *name, ZrAppType targetType, const char *targetName) = 0;
    virtual void setActivateWindowHandler(ZrIpcActivateWindowHandler handler) = 0;
    virtual void setCountWindowsHandler(ZrIpcCountWindowsHandler handler) = 0;
    virtual void setWindowListHandler(ZrIpcWindowListHandler handler) = 0;
    virtual void setCloseWindowHandler(ZrIpcCloseWindowHandler handler) = 0;
    virtual void setExecuteFunctionHandler(ZrIpcExecuteFunctionHandler handler) = 0;
    virtual int CallActivateWindow(int winId) = 0;
    virtual int CallCountWindows(int *count) = 0;
    // names holds maxnum buffers of kNameBufferSize bytes.
    virtual int CallWindowList(char **names, int *winIds, int *types, int maxnum) = 0;
    virtual int CallCloseWindow(int winId) = 0;
    virtual int CallExecuteFunction(const char *name, int intParam, const char *strParam) = 0;
    virtual void name(ZrString &name) = 0;
    virtual int CallRefreshFunction(const char *name, int intParam, const char *strParam) = 0;
    virtual void setRefreshFunctionHandler(ZrIpcExecuteFunctionHandler handler) = 0;
};
