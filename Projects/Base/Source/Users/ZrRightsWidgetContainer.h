#pragma once

#include "ZrBaseExport.h"
#include "ZrClassInfo.h"
#include "ZrIWinWidget.h"
#include "ZrWin32WidgetHost.h"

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
class ZRBASE_EXPORT ZrRightsWidgetContainer : public ZrWin32WidgetHost<ZrIRightsWidgetContainer>
{
public:
    static ZrClassInfo g_desc;
    static ZrClassInfo *desc();
    // A new container through the class registration, as its interface; null without the Qt
    // application object or off its thread.
    static ZrIRightsWidgetContainer *createObject();

    ZrRightsWidgetContainer();
    ~ZrRightsWidgetContainer() override;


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
