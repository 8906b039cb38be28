#include "ZrWebTestSupport.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

// The engine itself in this test program's setting: a page loads, runs scripts and reaches the
// test server. Everything else here builds on that.
TEST_F(ZrWebTest, EngineLoadsPagesRunsScriptsAndReachesTheTestServer)
{
    ZrTestHttpServer server;
    server.setRoute("/page", {200, "text/html", "<html><body><p id='p'>served</p></body></html>", {}, 0});

    QWebEngineView view;
    view.resize(320, 200);
    view.show();
    view.setHtml(QStringLiteral("<html><body>local</body></html>"));
    ASSERT_TRUE(ZrWebTestSupport::waitForLoad(*view.page()));
    EXPECT_EQ(ZrWebTestSupport::runJavaScript(*view.page(), QStringLiteral("6 * 7")).toInt(), 42);

    view.load(QUrl(server.baseUrl() + QStringLiteral("/page")));
    ASSERT_TRUE(ZrWebTestSupport::waitForLoad(*view.page()));
    EXPECT_EQ(ZrWebTestSupport::runJavaScript(*view.page(),
                                              QStringLiteral("document.getElementById('p').textContent"))
                  .toString(),
              QStringLiteral("served"));
    EXPECT_TRUE(server.requestedPaths().contains("/page"));
}
