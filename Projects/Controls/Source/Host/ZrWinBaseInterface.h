#pragma once

#include "ZrControlsExport.h"
#include "ZrHBoxLayout.h"
#include "ZrInterfaceEventForwarder.h"
#include "ZrWidget.h"
#include "ZrWindowTypes.h"

#include <QPointer>

class QKeyEvent;
class ZrWinWidget;

// Common base of the controls that a host not built on Qt embeds in its own windows. The host
// calls the virtual operations through the virtual table, whose order is the binary contract:
// destructor, then the operations below in declaration order; the concrete controls append
// theirs. Booleans are ints 0/1. No operation lets an exception out. GUI thread only.
class ZRCONTROLS_EXPORT ZrWinBaseInterface
{
public:
    using KeyDownCallback = void (*)(ZrWinBaseInterface *sender, void *userData, int *key, int modifiers);

    ZrWinBaseInterface();
    ZrWinBaseInterface(const ZrWinBaseInterface &) = delete;
    ZrWinBaseInterface &operator=(const ZrWinBaseInterface &) = delete;

    virtual ~ZrWinBaseInterface();
    // Retranslates the ZrWidgets of the content layout.
    virtual void retranslateUi();
    // Wraps the host's windows (again on every call) and puts the content into the control window.
    virtual void setNativeParent(HWND parentWindow, HWND controlWindow, int width, int height);
    // At least the content's minimum size hint; nothing before setNativeParent.
    virtual void resize(int width, int height);
    virtual KeyDownCallback onKeyDown();
    virtual void setOnKeyDown(KeyDownCallback callback, void *userData);
    virtual int updatesEnabled();
    virtual void setUpdatesEnabled(int enabled);
    // Null pointers are skipped.
    virtual void minimumSizeHint(int *width, int *height);
    virtual void setSelf(void *self);
    virtual void paint();
    virtual int isCtrlVisible();
    virtual void setIsCtrlVisible(int visible);

    // Calls the key-down callback; a key it sets to 0 leaves the event ignored.
    void callOnKeyDown(QKeyEvent *event);
    void *self() const;

protected:
    // Set by callOnKeyDown when the host zeroed the key.
    bool keyZeroed() const;
    void clearKeyZeroed();

    ZrInterfaceEventForwarder m_forwarder;
    KeyDownCallback m_onKeyDown = nullptr;
    void *m_onKeyDownUserData = nullptr;
    // Held weakly: a host window of this process deletes the wrappers with its own widgets.
    QPointer<ZrWinWidget> m_hostWindow;
    QPointer<ZrWinWidget> m_container;
    QPointer<ZrHBoxLayout> m_containerLayout;
    ZrWidget m_content;
    ZrHBoxLayout m_contentLayout;
    void *m_self = nullptr;

private:
    void releaseContainer();

    bool m_keyZeroed = false;
};
