#pragma once

#include "ZrBaseExport.h"
#include "ZrIWinWidget.h"
#include "ZrWin32WidgetHost.h"

#include <memory>

class ZrConfirmationAndFinalWindowsSettingsView;

// The confirmation and final windows settings page as a host not built on Qt drives it.
class ZRBASE_EXPORT ZrIConfirmationAndFinalWindowsSettingsViewContainer : public ZrIWinWidget
{
public:
    ~ZrIConfirmationAndFinalWindowsSettingsViewContainer() override;

    // Modal windows opened from the page belong to this host window.
    virtual void setParentWindowForModalChilds(HWND window) = 0;
};

// Hosts the page made by CreateView.
class ZRBASE_EXPORT ZrConfirmationAndFinalWindowsSettingsViewContainer
    : public ZrWin32WidgetHost<ZrIConfirmationAndFinalWindowsSettingsViewContainer>
{
public:
    explicit ZrConfirmationAndFinalWindowsSettingsViewContainer(ZrConfirmationAndFinalWindowsSettingsView *view);
    ~ZrConfirmationAndFinalWindowsSettingsViewContainer() override;

    void setParentWindowForModalChilds(HWND window) override;

    // Null once the page is gone.
    ZrConfirmationAndFinalWindowsSettingsView *view() const;

private:
    std::shared_ptr<QWidget> m_modalParent;
};

extern "C" {
// A new container made through the class's descriptor, as its
// ZrIConfirmationAndFinalWindowsSettingsViewContainer; null without a Qt application object, off
// its thread or when the page cannot be made. The host frees it by deleteObject.
ZRBASE_EXPORT ZrObject *ZrConfirmationAndFinalWindowsSettingsViewContainerCreate();
}
