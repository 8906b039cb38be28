#pragma once

#include "ZrControlsExport.h"
#include "ZrWebView.h"
#include "ZrWinBaseInterface.h"

// An embedded web view for a host not built on Qt; texts as in ZrEditInterface.
class ZRCONTROLS_EXPORT ZrWebViewInterface : public ZrWinBaseInterface
{
public:
    ZrWebViewInterface();
    ~ZrWebViewInterface() override;

    // Loads the HTML with an empty base URL.
    virtual void setHtml(const char *html);
    // Runs the script in the view's page without waiting for its result.
    virtual void evaluateJavaScript(const char *script);

    ZrWebView *webView();

private:
    ZrWebView m_view;
};
