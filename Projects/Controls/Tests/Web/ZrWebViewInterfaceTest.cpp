/*
 * Drives the view through its host interface: creation, embedding by native handle, 8-bit HTML,
 * scripts and deletion. The order matters, as the script checks need a finished load and the last
 * checks need the host to outlive the view.
 */
#include "ZrWebTestSupport.h"

#include "ZrHostEntryPoints.h"
#include "ZrProcessWindows.h"
#include "ZrWebViewInterface.h"
#include "ZrWinWidget.h"

#include <QPointer>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace ZrWebTestSupport;

namespace {

// Lets unique_ptr release the view through the interface's own delete function, also when an
// ASSERT leaves the test early.
struct ViewDeleter
{
    void operator()(ZrWebViewInterface *view) const { ZrWebViewInterfaceDelete(view); }
};

} // namespace

// A host not built on Qt embeds the view by its window handles, sets HTML given in its 8-bit
// encoding and runs a script in the page; deleting the view leaves the host window alone.
TEST_F(ZrWebTest, HostEmbedsAWebViewSetsHtmlAndRunsScripts)
{
    ZrWebViewInterfaceDelete(nullptr);

    QWidget host;
    host.resize(360, 220);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const HWND handle = GetHWNDForWidget(&host);
    ASSERT_NE(handle, nullptr);

    std::unique_ptr<ZrWebViewInterface, ViewDeleter> view(ZrWebViewInterfaceCreate());
    ASSERT_TRUE(view);
    view->setNativeParent(handle, handle, 300, 180);
    // The web view sits two levels below the ZrWinWidget that is the host's direct child; another
    // layer in between would break this lookup.
    auto *container = qobject_cast<ZrWinWidget *>(view->webView()->parentWidget()->parentWidget());
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->parentWidget(), &host);
    EXPECT_EQ(container->size(), QSize(300, 180));
    EXPECT_EQ(view->isCtrlVisible(), 1);

    QWebEnginePage &page = *view->webView()->page();
    // The letters beyond ASCII make a wrong decoding visible in the text compared below.
    const QByteArray html = QStringLiteral("<html><body><p id='text'>Grüße</p></body></html>").toLocal8Bit();
    view->setHtml(html.constData());
    ASSERT_TRUE(waitForLoad(page));
    EXPECT_EQ(runJavaScript(page, QStringLiteral("document.getElementById('text').textContent")).toString(),
              QStringLiteral("Grüße"));
    EXPECT_TRUE(page.url().isEmpty() || page.url().scheme() == QLatin1String("data")) << page.url().toString().toStdString();

    view->evaluateJavaScript("document.title = 'ran ' + (1 + 1);");
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.title() == QLatin1String("ran 2"); }, 30000)) << page.title().toStdString();
    grab(host, "host-web-view");
    // Null HTML still causes a load, and it leaves a page without text.
    view->setHtml(nullptr);
    ASSERT_TRUE(waitForLoad(page));
    EXPECT_EQ(runJavaScript(page, QStringLiteral("document.body ? document.body.textContent : ''")).toString(), QString());

    QPointer<ZrWinWidget> guard(container);
    view.reset();
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(host.isVisible());
}
