#pragma once

#include "ZrCoreExport.h"
#include "ZrGlobalWindowHandle.h"
#include "ZrWindowManagerWindowConfig.h"

#include <QObject>

#include <functional>
#include <memory>

class ZrWindowManagerWindowListModel;
class ZrWindowManagerWindowListSortFilterModel;
class ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel;
class ZrWindowSwitcherShowOnlyMainWindowFilterModel;

// The process-wide registry of the windows a program shows in its window list and window
// switcher: one shared window list model, a configuration record per registered handle,
// proxies over the model, and the handlers that delete saved dialog settings. Native window
// handles are not registered (their overloads answer 0). GUI thread only; nothing here logs
// or throws.
class ZRCORE_EXPORT ZrWindowManager : public QObject
{
    Q_OBJECT
public:
    using DeleteDialogSettingsForKeyHandler = std::function<int(const char *key)>;
    using DeleteAllDialogSettingsHandler = std::function<int(QWidget *parent)>;

    ~ZrWindowManager() override;

    static std::shared_ptr<ZrWindowManager> Instance();

    void registerWindow(const ZrGlobalWindowHandle::Pointer &handle);
    ZrGlobalWindowHandle::Pointer registerWindow(QWidget *window,
                                                 const ZrGlobalWindowHandle::Pointer &parent,
                                                 ZrWindowType type,
                                                 std::function<void()> activateCallback);
    // A null parent registers the window without a logical parent.
    ZrGlobalWindowHandle::Pointer registerWindow(QWidget *window, QWidget *parent,
                                                 ZrWindowType type,
                                                 std::function<void()> activateCallback);
    ZrGlobalWindowHandle::Pointer registerWindow(QWidget *window, ZrWindowType type,
                                                 std::function<void()> activateCallback);
    unsigned int registerWindow(unsigned int *form);
    unsigned int registerWindow(HWND window);

    void unregisterWindow(const ZrGlobalWindowHandle::Pointer &handle);
    void unregisterWindow(unsigned int handleId);
    void unregisterWindow(QWidget *window);

    bool isWindowRegistred(const ZrGlobalWindowHandle::Pointer &handle);
    bool isWindowRegistred(unsigned int handleId);
    bool isWindowRegistred(QWidget *window);

    ZrGlobalWindowHandle::Pointer getGlobalWindowHandle(unsigned int handleId);
    unsigned int getGlobalWindowHandleId(QWidget *window);
    unsigned int getGlobalWindowHandleId(HWND window);

    ZrWindowManagerWindowConfig &getConfigForHandle(unsigned int handleId);
    ZrWindowManagerWindowConfig &getConfigForHandle(const ZrGlobalWindowHandle::Pointer &handle);

    ZrWindowManagerWindowListSortFilterModel *createWindowListModel(QObject *parent);
    ZrWindowSwitcherShowOnlyDocksAndTabsFilterModel *
    createWindowSwitcherDocksAndTabsModel(QObject *parent);
    ZrWindowSwitcherShowOnlyMainWindowFilterModel *
    createWindowSwitcherMainWindowModel(QObject *parent);

    void setDeleteDialogSettingsForKeyHandler(DeleteDialogSettingsForKeyHandler handler);
    void setDeleteAllDialogSettingsAfterConfirmationHandler(DeleteAllDialogSettingsHandler handler);
    // -1 (one dialog) or -2 (all dialogs) while no handler is installed.
    int deleteDialogSettingsForKey(const char *key);
    int deleteAllDialogSettingsAfterConfirmation(QWidget *parent);

private:
    ZrWindowManager();
    bool handleExists(unsigned int handleId) const;

    std::shared_ptr<ZrWindowManagerWindowListModel> m_model;
    DeleteDialogSettingsForKeyHandler m_deleteDialogSettingsForKey;
    DeleteAllDialogSettingsHandler m_deleteAllDialogSettings;
};

// For a foreign host: its forms enter and leave the window list by these, and it is called
// back with the handle id when one of its forms is to be activated.
extern "C" {
ZRCORE_EXPORT unsigned int
WindowManagerRegisterDelphiFormAsWindow(unsigned int *form,
                                        void (*activateCallback)(unsigned int handleId));
ZRCORE_EXPORT void WindowManagerUnregisterDelphiForm(unsigned int handleId);
ZRCORE_EXPORT unsigned int *WindowManagerGetDelphiFormForHandleId(unsigned int handleId);
ZRCORE_EXPORT int WindowManagerDeleteDialogSettingsForKey(const char *key);
ZRCORE_EXPORT int WindowManagerDeleteAllDialogSettingsAfterConfirmation();
}
