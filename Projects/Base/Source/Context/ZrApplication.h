#pragma once

#include "ZrBaseExport.h"

#include "ZrApplicationImpl.h"
#include "ZrClassInfo.h"
#include "ZrICoreApplication.h"
#include "ZrWindowTypes.h"

// The application object programs construct: the implementation behind the interface that
// hosts outside Qt use. Deleting either part deletes the whole object.
class ZRBASE_EXPORT ZrApplication : public ZrICoreApplication, public ZrApplicationImpl
{
    ZR_DECLARE_CLASSINFO(ZrApplication)

public:
    ZrApplication(int &argc, char **argv, ZrAppType type);
    ~ZrApplication() override;

    void deleteObject() override;
    ZrIEnvironment *environment() override;
    ZrICommandLine *commandLine() override;
    ZrAppType applicationType() const override;
    int exec() override;
    void processEvents() override;
    int ipcCall(ZrAppType target, const char *objectName, const char *function, char *result, const char *p1,
                const char *p2, const char *p3, const char *p4, const char *p5) override;
    void addUrlHandler(void *context, ZrICoreApplication::UrlCallback callback) override;
    int connectDatabase(int userId, int checkVersion) override;
    int login(int parentWindow) override;
    int logout() override;
    ZrISession *session() override;
    void setApplicationName(const ZrString &name) override;
    void registerIpcObject(ZrIIpcObject *object) override;
    void setIpcObject() override;
    ZrISettings *settings() override;
    void showSplashscreen() override;
    void hideSplashscreen() override;

    // Writes an exception that escapes an event's delivery to the debug output; the event then
    // counts as not handled.
    bool notify(QObject *receiver, QEvent *event) override;
};

class QWidget;

extern "C" {
// A new application object (the caller owns it). The first call keeps a copy of the arguments
// for the life of the process; later calls reuse it.
ZRBASE_EXPORT ZrICoreApplication *ZrApplicationCreate(int argc, char **argv, ZrAppType type);
ZRBASE_EXPORT int ZrGetUserId();
ZRBASE_EXPORT int ZrGetWorkstationId();
// The about window, modal over the parent (a window-table id for the native handle; null or an
// unknown one: no parent).
ZRBASE_EXPORT void ShowAboutProgram(QWidget *parent);
ZRBASE_EXPORT void ShowAboutProgramWin(HWND parent);
// Over the CAD program's main window, when this process has one.
ZRBASE_EXPORT void ShowAboutProgramWinFromCad();
}
