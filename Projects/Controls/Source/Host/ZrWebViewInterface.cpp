/*
 * Puts a web view into the content widget of ZrWinBaseInterface and hands it the host's HTML and
 * scripts as converted text.
 */
#include "ZrWebViewInterface.h"

#include "ZrWinWidget_p.h"

#include <QUrl>

ZrWebViewInterface::ZrWebViewInterface()
    : m_view(&m_content)
{
    m_contentLayout.addWidget(&m_view);
}

ZrWebViewInterface::~ZrWebViewInterface() = default;

void ZrWebViewInterface::setHtml(const char *html)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWebViewInterface::setHtml", [&] { m_view.setHtml(ZrFromHostText(html), QUrl()); });
}

void ZrWebViewInterface::evaluateJavaScript(const char *script)
{
    ZrHostCall(ZrWinWidgetLogger(), "ZrWebViewInterface::evaluateJavaScript",
               [&] { m_view.page()->runJavaScript(ZrFromHostText(script)); });
}

ZrWebView *ZrWebViewInterface::webView()
{
    // Points to a member: valid only while this object lives, and not to be deleted.
    return &m_view;
}
