/*
 * Constructs the web classes with and without a parent and checks who owns them, then compares the
 * developer tools entry of a platform view built by default with one built with tools switched on.
 */
#include "ZrWebTestSupport.h"

#include "ZrNewWebView.h"
#include "ZrPlatformWebView.h"
#include "ZrWebContentView.h"

#include <QAction>
#include <QTabWidget>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>

TEST_F(ZrWebTest, WebClassesTakeOnlyTheirParentAndTheViewHidesDeveloperToolsByDefault)
{
    // Both owners are declared outside the block, so the children created with new outlive the
    // parentless objects on the stack and are deleted with their owner when the test ends.
    QWidget window;
    QObject owner;
    {
        ZrNewWebPage page;
        EXPECT_EQ(page.parent(), nullptr);
        EXPECT_EQ((new ZrNewWebPage(&owner))->parent(), &owner);
        ZrWebContentView view;
        EXPECT_EQ(view.parent(), nullptr);
        EXPECT_EQ((new ZrWebContentView(&window))->parent(), &window);
        ZrNewWebView browser;
        EXPECT_EQ(browser.parent(), nullptr);
        EXPECT_EQ((new ZrNewWebView(&window))->parent(), &window);
        ZrWebViewContainer container;
        EXPECT_EQ(container.parent(), nullptr);
        auto *tabs = new QTabWidget(&window);
        EXPECT_EQ((new ZrWebViewContainer(tabs))->parent(), tabs);
    }

    // The inspect entry of the page's menu shows only where developer tools were asked for.
    for (const bool tools : {false, true}) {
        SCOPED_TRACE(tools ? "with tools" : "by default");
        std::unique_ptr<ZrPlatformWebView> view(tools ? new ZrPlatformWebView(true) : new ZrPlatformWebView);
        EXPECT_EQ(view->parent(), nullptr);
        // The engine view is looked up only after initialize(), and its page's own action is what
        // tells whether the inspect entry shows.
        view->initialize();
        auto *engine = view->findChild<QWebEngineView *>();
        ASSERT_NE(engine, nullptr);
        EXPECT_EQ(engine->page()->action(QWebEnginePage::InspectElement)->isVisible(), tools);
    }
}
