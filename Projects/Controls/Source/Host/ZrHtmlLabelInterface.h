#pragma once

#include "ZrControlsExport.h"
#include "ZrLabel.h"
#include "ZrWinBaseInterface.h"

// A rich-text label for a host not built on Qt; texts as in ZrEditInterface. A click calls the
// host's click callback with the pointer given to setSelf.
class ZRCONTROLS_EXPORT ZrHtmlLabelInterface : public ZrWinBaseInterface
{
public:
    ZrHtmlLabelInterface();
    ~ZrHtmlLabelInterface() override;

    virtual int html(char *buffer, int size);
    virtual void setHtml(const char *html);
    virtual int styleSheet(char *buffer, int size);
    virtual void setStyleSheet(const char *styleSheet);
    virtual void setDelphiClickedCallback(ZrInterfaceEventForwarder::ClickCallback callback);

private:
    ZrLabel m_label;
};
