/*
 * Declares one object that is both the sending and the receiving end of the window commands.
 * QObject has to stay the first base class, because Qt's meta-object compiler requires it. The
 * slots are private to C++ callers but can still be invoked by signature through the meta-object
 * system, so their names and parameter types are part of the protocol between programs.
 */
#pragma once

#include "ZrCoreExport.h"

#include "ZrClassInfo.h"
#include "ZrIIpcObject.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The IPC object: its slots serve other programs through the installed handlers; its Call
// operations send the same commands to the object targetName of the program kind targetType.
class ZRCORE_EXPORT ZrIpcObject : public QObject, public ZrIIpcObject
{
    Q_OBJECT
    ZR_DECLARE_CLASSINFO(ZrIpcObject)

public:
    ZrIpcObject();
    ~ZrIpcObject() override;

    void deleteObject() override;
    void setName(const char *name, ZrAppType targetType, const char *targetName) override;
    void setActivateWindowHandler(ZrIpcActivateWindowHandler handler) override;
    void setCountWindowsHandler(ZrIpcCountWindowsHandler handler) override;
    void setWindowListHandler(ZrIpcWindowListHandler handler) override;
    void setCloseWindowHandler(ZrIpcCloseWindowHandler handler) override;
    void setExecuteFunctionHandler(ZrIpcExecuteFunctionHandler handler) override;
    int CallActivateWindow(int winId) override;
    int CallCountWindows(int *count) override;
    int CallWindowList(char **names, int *winIds, int *types, int maxnum) override;
    int CallCloseWindow(int winId) override;
    int CallExecuteFunction(const char *name, int intParam, const char *strParam) override;
    void name(ZrString &name) override;
    int CallRefreshFunction(const char *name, int intParam, const char *strParam) override;
    void setRefreshFunctionHandler(ZrIpcExecuteFunctionHandler handler) override;

private slots:
    void slotActivateWindow(int winId);
    // Returns id, name and type as three strings per window, or an empty list when the request
    // cannot be served.
    QStringList slotGetWindowList(int maxnum);
    int slotCountWindows();
    void slotCloseWindow(int winId);
    void slotExecuteFunction(const QString &name, int intParam, const QString &strParam);
    void slotRefreshFunction(const QString &name, int intParam, const QString &strParam);

private:
    // The object's own name, read back through name(); outgoing calls use the two target fields
    // instead.
    QString ipcName;
    QString targetName;
    ZrAppType targetType = ZrAppType::None;
    // The handlers are plain function pointers, null until set, and each slot tests its own before
    // calling it.
    ZrIpcActivateWindowHandler activateWindowHandler = nullptr;
    ZrIpcWindowListHandler windowListHandler = nullptr;
    ZrIpcCountWindowsHandler countWindowsHandler = nullptr;
    ZrIpcCloseWindowHandler closeWindowHandler = nullptr;
    ZrIpcExecuteFunctionHandler executeFunctionHandler = nullptr;
    ZrIpcExecuteFunctionHandler refreshFunctionHandler = nullptr;
};

// Creates an IPC object through its class description; null when that fails.
extern "C" ZRCORE_EXPORT ZrIIpcObject *ZrIpcObjectCreate();
