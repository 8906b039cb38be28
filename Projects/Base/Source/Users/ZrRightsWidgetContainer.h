#pragma once

#include "ZrBaseExport.h"
#include "ZrClassInfo.h"
#include "ZrIWinWidget.h"
#include "ZrWin32Widget.h"

class ZrRightsView;

// The host's options dialog; only its first operation is called.
class IOptionsDialogInterface
{
public:
    virtual void showOptionsDialog(int what) = 0;

protected:
    ~IOptionsDialogInterface() = default;
};

// The rights view as a host sees it inside one of its windows; the slots keep this order.
class ZRBASE_EXPORT ZrIRightsWidgetContainer : public ZrIWinWidget
{
public:
    virtual int getGroup() = 0;
    virtual void setGroupId(int id) = 0;
    virtual bool isChanged() = 0;
    virtual bool containsCurrentUser() = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual void setOptionsDialogInterface(IOptionsDialogInterface *options) = 0;
};

// A rights view hosted in a host's window; the host releases it with deleteObject.
class ZRBASE_EXPORT ZrRightsWidgetContainer : public ZrWin32Widget, public ZrIRightsWidgetContainer
{
public:
    static ZrClassInfo g_desc;
    static ZrClassInfo *desc();
    // A new container through the class registration, as its interface.
    static ZrIRightsWidgetContainer *createObject();

    ZrRightsWidgetContainer();
    ~ZrRightsWidgetContainer() override;

    void deleteObject() override;
    void setParentWindow(HWND window) override;
    void resize(int width, int height) override;
    void show() override;
    void setFocus(int set, int reason) override;
    int hasFocus() override;
    void move(int x, int y) override;
    void paintWinWidget() override;
    int isVisible() override;
    void setVisible(int visible) override;
    void setParentIsTab(int isTab) override;

    int getGroup() override;
    void setGroupId(int id) override;
    bool isChanged() override;
    bool containsCurrentUser() override;
    void setReadOnly(bool readOnly) override;
    void setOptionsDialogInterface(IOptionsDialogInterface *options) override;

    ZrRightsView *view() const { return m_view; }

private:
    ZrRightsView *m_view = nullptr;
};

extern "C" ZRBASE_EXPORT ZrIRightsWidgetContainer *ZrRightsWidgetContainerCreate();
