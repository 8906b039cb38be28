/*
 * Declares the abstract application interface through which a host starts, drives and queries the
 * program without Qt types in the signatures. Adding, removing or reordering virtual functions
 * changes the vtable layout, so hosts built against this header must then be rebuilt.
 */
#pragma once

#include "ZrBaseExport.h"

#include "ZrAppType.h"
#include "ZrObject.h"

// Forward declarations are enough because these types appear only as pointers or references.
class ZrICommandLine;
class ZrIEnvironment;
class ZrIIpcObject;
class ZrISession;
class ZrISettings;
class ZrString;

// The application object as hosts outside Qt see it: plain values, C strings, ZrString and
// interface pointers only.
class ZRBASE_EXPORT ZrICoreApplication : public ZrObject
{
public:
    using UrlCallback = void (*)(void *context, const char *url);

    ~ZrICoreApplication() override;

    virtual ZrIEnvironment *environment() = 0;
    virtual ZrICommandLine *commandLine() = 0;
    virtual ZrAppType applicationType() const = 0;
    virtual int exec() = 0;
    virtual void processEvents() = 0;
    virtual int ipcCall(ZrAppType target, const char *objectName, const char *function, char *result,
                        const char *p1, const char *p2, const char *p3, const char *p4, const char *p5) = 0;
    // A plain function pointer carries no state of its own, hence the separate context argument.
    virtual void addUrlHandler(void *context, UrlCallback callback) = 0;
    virtual int connectDatabase(int userId, int checkVersion) = 0;
    virtual int login(int parentWindow) = 0;
    virtual int logout() = 0;
    virtual ZrISession *session() = 0;
    virtual void setApplicationName(const ZrString &name) = 0;
    virtual void registerIpcObject(ZrIIpcObject *object) = 0;
    virtual void setIpcObject() = 0;
    virtual ZrISettings *settings() = 0;
    virtual void showSplashscreen() = 0;
    virtual void hideSplashscreen() = 0;
};
