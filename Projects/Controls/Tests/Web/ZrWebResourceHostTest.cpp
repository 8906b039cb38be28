/*
 * Checks how web addresses are answered from Qt resources, interceptor functions and mapped
 * folders, first on the plain helper functions and then through a real engine page. A load goes to
 * the host, which asks its interceptors in the order they were added if one of the patterns
 * matches. An answer reaches the page by a redirect to the zrhosted scheme, while a declined
 * request goes on to the network. HostedBrowser gives each test its own profile, page and host, so
 * registered interceptors do not carry over between tests. Interceptors are added before the load
 * that needs them.
 */
#include "ZrWebResourceHost.h"
#include "ZrTestSupport.h"
#include "ZrWebTestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <memory>

namespace {

const QString kSiteRoot = QStringLiteral(":/hosted/site");

// A view whose page has an off-the-record profile of its own, served by one resource host, as
// in the platform web view.
struct HostedBrowser
{
    // The order of the members matters. They are destroyed from last to first, so the host and the
    // view go before the page, and the page goes before its profile, as the engine requires. The
    // host also takes the page pointer when it is built, so the page has to come earlier.
    QWebEngineProfile profile;
    std::unique_ptr<QWebEnginePage> page = std::make_unique<QWebEnginePage>(&profile);
    QWebEngineView view;
    ZrWebResourceHost host{page.get()};

    HostedBrowser()
    {
        view.setPage(page.get());
        view.resize(320, 200);
        view.show();
    }

    // Blocks until the load has ended and returns whether it succeeded, so a script run afterwards
    // sees the finished page.
    bool load(const QString &url)
    {
        view.load(QUrl(url));
        return ZrWebTestSupport::waitForLoad(*page);
    }

    QVariant js(const QString &script) { return ZrWebTestSupport::runJavaScript(*page, script); }
};


} // namespace

// Adds nothing to ZrWebTest but a suite name, under which these tests can be selected on their
// own.
class ZrWebResourceHostTest : public ZrWebTest
{
};

TEST_F(ZrWebResourceHostTest, ResourceRootsFileNamesAndContentTypes)
{
    // All spellings end up as a path starting with :/ and without trailing slashes. The bare root
    // keeps its slash, and an empty root stays empty, which the functions below take as having no
    // root.
    const QList<QPair<QString, QString>> roots = {
        {"", ""}, {"html", ":/html"}, {"/html", ":/html"}, {":/html/", ":/html"},
        {"html//", ":/html"}, {"/", ":/"}, {":/", ":/"},
    };
    for (const auto &[root, normal] : roots)
        EXPECT_EQ(ZrWebResources::normalizeQtResourceRoot(root), normal) << root.toStdString();

    // An address without a file stands for index.html. Dot segments and doubled slashes are folded
    // away, query and fragment are dropped, and %20 is decoded to a space. A path with two dots in
    // a row gives an empty name even inside a file name, as in x..y.js.
    const QList<QPair<QString, QString>> files = {
        {"https://app", ":/web/index.html"},
        {"https://app/", ":/web/index.html"},
        {"https://app/a/./b.css", ":/web/a/b.css"},
        {"https://app//a//b.css?x=1#top", ":/web/a/b.css"},
        {"https://app/my%20file.txt", ":/web/my file.txt"},
        {"https://app/x..y.js", ""},
        // Control characters decoded from the URL name no resource.
        {"https://app/a%00.html", ""},
        {"https://app/a%0A.css", ""},
        {"https://app/a%7F.js", ""},
    };
    for (const auto &[url, file] : files)
        EXPECT_EQ(ZrWebResources::qtResourceFileName(QUrl(url), ":/web"), file) << url.toStdString();
    // Root and path are joined with a slash even where the root already ends in one, hence the
    // doubled slash. An empty root gives no file name.
    EXPECT_EQ(ZrWebResources::qtResourceFileName(QUrl("https://app/x.css"), ":/"), "://x.css");
    EXPECT_EQ(ZrWebResources::qtResourceFileName(QUrl("https://app/x.css"), ""), "");

    // Only the part after the last slash can supply the suffix, so the dot in v1.2 does not count
    // for README. Upper-case suffixes are recognised. An unknown suffix, no suffix, or a NUL
    // anywhere in the name falls back to the general binary type.
    const QList<QPair<QString, QString>> types = {
        {":/web/README", "application/octet-stream"},
        {":/web/v1.2/README", "application/octet-stream"},
        {":/web/a.unknownextension", "application/octet-stream"},
        {":/web/app.css", "text/css"},
        {":/web/PAGE.HTML", "text/html"},
        {":/web/pic.svg", "image/svg+xml"},
        {QStringLiteral(":/web/a") + QChar(0) + QStringLiteral(".html"), "application/octet-stream"},
        {QStringLiteral(":/web/a.ht") + QChar(0) + QStringLiteral("ml"), "application/octet-stream"},
    };
    for (const auto &[file, type] : types) {
        // The database's name first; the built-in table adds a charset where it has the type.
        const QString found = ZrWebResources::contentTypeForFile(file);
        // Either the bare type or the type followed by a semicolon and parameters passes.
        // Comparing with the semicolon included keeps a longer type that merely begins alike from
        // matching.
        EXPECT_TRUE(found == type || found.startsWith(type + ";")) << file.toStdString() << " " << found.toStdString();
    }
}

TEST_F(ZrWebResourceHostTest, ResourceFilterPatternsMatchTheWholeUrl)
{
    struct Case
    {
        const char *pattern;
        const char *url;
        bool matches;
    };
    const Case cases[] = {
        {"https://app/*", "https://app/a/b.css?x=1", true},
        {"https://app/*", "https://app.example/a", false},
        {"https://app/*", "http://app/a", false},
        {"https://APP/*", "https://app/", true},
        {"*.css", "https://any/where/x.css", true},
        {"*.css", "https://any/where/x.css?v=2", false},
        {"https://app/a.b", "https://app/aXb", false},
        {"https://app/a", "https://app/a/b", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZrWebResources::filterPatternExpression(c.pattern).match(QUrl(c.url).toString(QUrl::FullyEncoded)).hasMatch(),
                  c.matches)
            << c.pattern << " " << c.url;
}

// Every character of a pattern but "*" stands for itself, NUL before a digit too; a run of "*"
// matches what one does, however long.
TEST_F(ZrWebResourceHostTest, ResourceFilterPatternsMatchEveryOtherCharacterLiterally)
{
    // The NUL is built from a QChar, since inside a C string literal it would end the text.
    const QString nul(QChar(0));
    // Character 7 is what a regular expression reads if NUL is written as \0 and the digit 7
    // follows, because the digits after \0 are taken as octal. It must not match the pattern of
    // NUL and 7.
    const QString bell(QChar(7));
    // Forty stars turned into forty separate wildcards could make a failing match try an enormous
    // number of ways to split the text. The .js case below needs such a failure to come out as a
    // plain mismatch.
    const QString stars(40, QLatin1Char('*'));
    struct Case
    {
        QString pattern;
        QString text;
        bool matches;
    };
    // The newline case follows the same octal rule: \0 with 12 behind it reads as octal 12, which
    // is 10, the newline. The case with a written backslash and zero checks that these two
    // characters are not taken for an escape either.
    const Case cases[] = {
        {nul + "7", nul + "7", true},
        {nul + "7", bell, false},
        {"a*" + nul + "12", "ab" + nul + "12", true},
        {"a*" + nul + "12", "ab\n", false},
        {"\\0" + nul + "0", "\\0" + nul + "0", true},
        {stars + ".css", "https://app/a/b.css", true},
        {"https://app/" + stars + "/" + stars + ".css", "https://app/a/b.css", true},
        {"https://app/" + stars + ".css", "https://app/a/b.js", false},
    };
    // Failure messages are percent-encoded so that control characters in the pattern and text stay
    // readable.
    for (const Case &c : cases)
        EXPECT_EQ(ZrWebResources::filterPatternExpression(c.pattern).match(c.text).hasMatch(), c.matches)
            << c.pattern.toUtf8().toPercentEncoding().constData() << " "
            << c.text.toUtf8().toPercentEncoding().constData();
}

TEST_F(ZrWebResourceHostTest, QtResourceHandlerAnswersOnlyItsOwnSchemeAndHost)
{
    // With an empty host, root or scheme there is nothing to serve, and an empty function comes
    // back. The caller can test for that before registering it.
    EXPECT_FALSE(ZrWebResources::qtResourceHandler("", kSiteRoot, "https"));
    EXPECT_FALSE(ZrWebResources::qtResourceHandler("app", "", "https"));
    EXPECT_FALSE(ZrWebResources::qtResourceHandler("app", kSiteRoot, ""));

    // Host and root are given in a loose form on purpose: App has to match app, and hosted/site/
    // has to be normalised to the same root as the constant.
    const ZrPlatformWebViewResourceHandler handler = ZrWebResources::qtResourceHandler("App", "hosted/site/", "https");
    ASSERT_TRUE(handler);
    const auto index = handler({QUrl("https://app/"), "GET"});
    ASSERT_TRUE(index);
    EXPECT_EQ(index->statusCode, 200);
    EXPECT_EQ(index->reasonPhrase, "OK");
    EXPECT_TRUE(index->body.contains("<p id=\"root\">site</p>"));
    EXPECT_TRUE(index->contentType.startsWith("text/html"));

    // A foreign scheme or host gets no answer at all, which leaves the request to others. The
    // request method is not looked at, so a POST for an existing file is answered like a GET.
    EXPECT_FALSE(handler({QUrl("http://app/"), "GET"}));
    EXPECT_FALSE(handler({QUrl("https://other/"), "GET"}));
    EXPECT_TRUE(handler({QUrl("HTTPS://APP/app.js"), "POST"}));

    // A folder of the resources is no file to serve.
    for (const char *missing : {"https://app/missing.txt", "https://app/x..y.js", "https://app/styles"}) {
        const auto response = handler({QUrl(missing), "GET"});
        ASSERT_TRUE(response) << missing;
        EXPECT_EQ(response->statusCode, 404) << missing;
        EXPECT_EQ(response->body, QByteArray("Not found"));
        EXPECT_EQ(response->contentType, "text/plain; charset=utf-8");
        EXPECT_EQ(response->reasonPhrase, "Not Found");
    }
}

TEST_F(ZrWebResourceHostTest, AddResourceInterceptorKeepsOnlyUsableEntries)
{
    HostedBrowser browser;
    // An entry needs both a pattern and a function. A refused one returns false and leaves the
    // count at zero.
    EXPECT_FALSE(browser.host.addResourceInterceptor("", [](const ZrPlatformWebViewResourceRequest &) {
        return std::optional<ZrPlatformWebViewResourceResponse>();
    }));
    EXPECT_FALSE(browser.host.addResourceInterceptor("https://app/*", {}));
    EXPECT_EQ(browser.host.resourceInterceptorCount(), 0);

    const auto handler = ZrWebResources::qtResourceHandler("app", kSiteRoot, "https");
    EXPECT_TRUE(browser.host.addResourceInterceptor("https://app/*", handler));
    // Equal patterns are not merged: the same pair added twice counts as two entries.
    EXPECT_TRUE(browser.host.addResourceInterceptor("https://app/*", handler));
    EXPECT_EQ(browser.host.resourceInterceptorCount(), 2);
    browser.host.clearResourceInterceptors();
    EXPECT_EQ(browser.host.resourceInterceptorCount(), 0);
    // Clearing the interceptors does not take the request handler away from the host, so it is
    // still ready for new entries.
    EXPECT_TRUE(browser.host.ensureRequestHandler());

    // A second host on the same profile cannot serve the scheme too.
    ZrWebResourceHost second(browser.page.get());
    EXPECT_FALSE(second.ensureRequestHandler());
    EXPECT_FALSE(second.addResourceInterceptor("https://app/*", handler));
}

// A hosted page keeps the hosted address, so its relative links come back to the host; each file
// arrives with its content type.
TEST_F(ZrWebResourceHostTest, HostedPageServesItsLinksWithTheirContentTypes)
{
    HostedBrowser browser;
    QStringList methods;
    const auto files = ZrWebResources::qtResourceHandler("app", kSiteRoot, "https");
    // The wrapper notes what the host asks for and then passes the request on to the resource
    // handler, so the files are served as usual.
    ASSERT_TRUE(browser.host.addResourceInterceptor(
        "https://app/*", [&](const ZrPlatformWebViewResourceRequest &request) {
            methods << request.method + " " + request.url.path();
            return files(request);
        }));

    ASSERT_TRUE(browser.load("https://app/"));
    // The page sees the zrhosted address, yet the handler was made for https and still answers, so
    // the host translates addresses back before asking. A relative link such as app.js thereby
    // resolves to zrhosted and finds its way to the same handler.
    EXPECT_EQ(browser.js("location.href").toString(), "zrhosted://app/");
    EXPECT_EQ(browser.js("document.contentType").toString(), "text/html");
    // The script flag and the computed colour prove that the linked files were run and applied,
    // not just requested.
    EXPECT_EQ(browser.js("window.appScriptLoaded === true").toBool(), true);
    EXPECT_EQ(browser.js("getComputedStyle(document.getElementById('root')).color").toString(), "rgb(1, 2, 3)");
    EXPECT_TRUE(methods.contains("GET /")) << methods.join(", ").toStdString();
    EXPECT_TRUE(methods.contains("GET /styles/app.css")) << methods.join(", ").toStdString();
    EXPECT_TRUE(methods.contains("GET /app.js")) << methods.join(", ").toStdString();

    // The type is read from the loaded document, which gives it without a charset. The last
    // address also checks that an upper-case host and a dot segment lead to the right file.
    const QList<QPair<QString, QString>> types = {
        {"https://app/data.json", "application/json"},
        {"https://app/my%20file.txt", "text/plain"},
        {"https://app/pic.svg", "image/svg+xml"},
        {"https://app/styles/app.css", "text/css"},
        {"https://APP/a/../index.html", "text/html"},
    };
    for (const auto &[url, type] : types) {
        EXPECT_TRUE(browser.load(url)) << url.toStdString();
        EXPECT_EQ(browser.js("document.contentType").toString(), type) << url.toStdString();
    }

    // The handler answers both with a 404, and the engine sees that as a failed load.
    EXPECT_FALSE(browser.load("https://app/missing.html"));
    EXPECT_FALSE(browser.load("https://app/x..y.js"));
}

// Each Qt resource interceptor answers its own host only, from its own root.
TEST_F(ZrWebResourceHostTest, TwoHostsAreServedEachFromTheirOwnRoot)
{
    HostedBrowser browser;
    // A handler declines other hosts, so a request for two passes the first entry unanswered and
    // is served by the second. Loading two before one shows that the order of registration does
    // not decide the root.
    ASSERT_TRUE(browser.host.addResourceInterceptor("https://one/*",
                                                    ZrWebResources::qtResourceHandler("one", kSiteRoot, "https")));
    ASSERT_TRUE(browser.host.addResourceInterceptor(
        "https://two/*", ZrWebResources::qtResourceHandler("two", ":/hosted/other", "https")));

    for (const auto &[url, text] : QList<QPair<QString, QString>>{{"https://two/", "other"}, {"https://one/", "site"}}) {
        ASSERT_TRUE(browser.load(url)) << url.toStdString();
        EXPECT_EQ(browser.js("document.getElementById('root').textContent").toString(), text) << url.toStdString();
    }
}

// Once any pattern matches, the interceptors are asked in order until one answers; a request
// nobody answers reaches the network as it was.
TEST_F(ZrWebResourceHostTest, InterceptorsAreAskedInOrderAndUnansweredRequestsGoOn)
{
    ZrTestHttpServer server;
    server.setRoute("/page?x=1", {200, "text/html", "<html><body><p id='p'>network</p></body></html>", {}, 0});
    HostedBrowser browser;
    QStringList asked;
    // Makes an interceptor that notes its name and the request and then returns an empty optional,
    // which means no answer. The name is kept as a pointer, which is fine for the string literals
    // passed here.
    const auto decline = [&asked](const char *name) {
        return [&asked, name](const ZrPlatformWebViewResourceRequest &request) {
            asked << QString::fromLatin1(name) + " " + request.method + " " + request.url.toString();
            return std::optional<ZrPlatformWebViewResourceResponse>();
        };
    };
    ASSERT_TRUE(browser.host.addResourceInterceptor("https://api/*", decline("first")));
    // The pattern leaves the port open because the test server's port is known only at run time.
    // It is the one pattern that matches the network page, and so the one that gets all three
    // interceptors asked.
    ASSERT_TRUE(browser.host.addResourceInterceptor("http://127.0.0.1:*", decline("second")));
    ASSERT_TRUE(browser.host.addResourceInterceptor("https://api/*", [&asked](const ZrPlatformWebViewResourceRequest &request) {
        asked << "third " + request.url.toString();
        // The check is needed because this function is called for the network page too, which does
        // not fit its own pattern.
        if (request.url.host() != "api")
            return std::optional<ZrPlatformWebViewResourceResponse>();
        ZrPlatformWebViewResourceResponse response;
        response.body = "<html><body><p id='p'>answered</p></body></html>";
        response.contentType = "text/html";
        return std::optional<ZrPlatformWebViewResourceResponse>(response);
    }));

    const QString page = server.baseUrl() + "/page?x=1";
    ASSERT_TRUE(browser.load(page));
    EXPECT_EQ(browser.js("document.getElementById('p').textContent").toString(), "network");
    // An unanswered request keeps its address, unlike a hosted one, which would show the zrhosted
    // scheme here.
    EXPECT_EQ(browser.js("location.href").toString(), page);
    // The engine asks for the page's icon too, whenever it likes.
    const auto withoutIcon = [](QStringList lines) {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const QString &line) { return line.contains("favicon.ico"); }),
                    lines.end());
        return lines;
    };
    ASSERT_FALSE(server.requests().isEmpty());
    EXPECT_EQ(server.requests().constFirst().method, "GET");
    EXPECT_EQ(server.requests().constFirst().path, "/page?x=1");
    // The query arrives unchanged, and asking three interceptors does not make the engine fetch
    // the page more than once.
    EXPECT_EQ(server.requestedPaths().count("/page?x=1"), 1);
    // All are asked, whatever their own pattern.
    EXPECT_EQ(withoutIcon(asked), QStringList({"first GET " + page, "second GET " + page, "third " + page}))
        << asked.join(", ").toStdString();

    // The list is emptied so that the next comparison holds only the calls of the second load.
    asked.clear();
    ASSERT_TRUE(browser.load("https://api/start"));
    EXPECT_EQ(browser.js("document.getElementById('p').textContent").toString(), "answered");
    EXPECT_EQ(withoutIcon(asked), QStringList({"first GET https://api/start", "second GET https://api/start",
                                               "third https://api/start"}))
        << asked.join(", ").toStdString();
}

// Status codes the engine can deliver: a body below 400, a redirect for a 3xx with its location,
// a failed load from 400 on.
TEST_F(ZrWebResourceHostTest, HostedAnswersMapTheirStatus)
{
    HostedBrowser browser;
    ASSERT_TRUE(browser.host.addResourceInterceptor("https://api/*", [](const ZrPlatformWebViewResourceRequest &request) {
        // The headers are raw text with lines parted by CR LF. One location is a path and comes
        // first; the other is a full address with a lower-case name and follows another header, so
        // neither position nor case may matter.
        static const QHash<QString, QPair<int, QString>> answers = {
            {"/moved", {302, "Location: /target\r\nX-Extra: 1"}},
            {"/moved-far", {301, "x-other: 2\r\nlocation: https://far/index.html"}},
            {"/plain-302", {302, ""}},
            {"/gone", {404, ""}},
            {"/denied", {403, ""}},
            {"/broken", {500, ""}},
        };
        // Without this the function would also answer for the far host, because it is registered
        // first and is asked once the other pattern matches.
        if (request.url.host() != "api")
            return std::optional<ZrPlatformWebViewResourceResponse>();
        ZrPlatformWebViewResourceResponse response;
        response.contentType = "text/html";
        response.body = QString("<html><body><p id='p'>%1 %2</p></body></html>")
                            .arg(request.url.host(), request.url.path())
                            .toUtf8();
        // Paths that are not in the table get status 200 and no headers. That covers /target, the
        // end of the first redirect.
        const auto answer = answers.value(request.url.path(), {200, ""});
        response.statusCode = answer.first;
        response.headers = answer.second;
        return std::optional<ZrPlatformWebViewResourceResponse>(response);
    }));
    ASSERT_TRUE(browser.host.addResourceInterceptor("https://far/*",
                                                    ZrWebResources::qtResourceHandler("far", kSiteRoot, "https")));

    struct Case
    {
        const char *url;
        bool loads;
        const char *address;
        const char *text;
    };
    const Case cases[] = {
        {"https://api/moved", true, "zrhosted://api/target", "api /target"},
        {"https://api/moved-far", true, "zrhosted://far/index.html", ""},
        {"https://api/plain-302", true, "zrhosted://api/plain-302", "api /plain-302"},
        {"https://api/gone", false, "", ""},
        {"https://api/denied", false, "", ""},
        {"https://api/broken", false, "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(browser.load(c.url), c.loads) << c.url;
        // After a failed load the page is not the hosted one, so its address and text say nothing
        // about the answer.
        if (!c.loads)
            continue;
        EXPECT_EQ(browser.js("location.href").toString(), c.address) << c.url;
        if (*c.text) {
            EXPECT_EQ(browser.js("document.getElementById('p').textContent").toString(), c.text) << c.url;
        }
    }
}

// A mapped folder serves its own files only, to the documents its access kind allows.
TEST_F(ZrWebResourceHostTest, FolderMappingServesOnlyItsFilesToAllowedDocuments)
{
    QTemporaryDir temporary;
    ASSERT_TRUE(temporary.isValid());
    // The mapped folder sits one level below the temporary directory, so secret.txt lies outside
    // it and can be reached only through the link made below.
    const QString folder = temporary.path() + "/www";
    ASSERT_TRUE(ZrWebTestSupport::writeFile(folder + "/index.html",
                          "<html><body><p id='p'>mapped</p><img id='pic' src='pic.svg' "
                          "onload=\"window.pic='loaded'\" onerror=\"window.pic='error'\"></body></html>"));
    QFile svg(":/hosted/site/pic.svg");
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    ASSERT_TRUE(ZrWebTestSupport::writeFile(folder + "/pic.svg", svg.readAll()));
    ASSERT_TRUE(ZrWebTestSupport::writeFile(temporary.path() + "/secret.txt", "secret"));
    ASSERT_TRUE(QFile::link(temporary.path() + "/secret.txt", folder + "/link.txt"));

    ZrTestHttpServer server;
    // This page comes from the test server and is therefore of another origin than the mapped
    // host. Its image handlers store the outcome in window.pic for the test to read.
    server.setRoute("/embed", {200, "text/html",
                               "<html><body><img src='https://files/pic.svg' onload=\"window.pic='loaded'\" "
                               "onerror=\"window.pic='error'\"></body></html>",
                               {}, 0});

    using Kind = ZrPlatformWebViewHostResourceAccessKind;
    struct Case
    {
        Kind kind;
        const char *fromOtherOrigin;
    };
    // Deny keeps the image from the foreign page. DenyCors lets it through, since a plain img
    // element does not make a CORS request, and the kind cast from a bare number is expected to
    // let it through as well.
    for (const Case &c : {Case{Kind::Deny, "error"}, Case{Kind::Allow, "loaded"}, Case{Kind::DenyCors, "loaded"},
                          Case{static_cast<Kind>(7), "loaded"}}) {
        const int kind = static_cast<int>(c.kind);
        // A new browser for each kind means a new profile, so no mapping or cached image from the
        // previous kind can affect the result.
        HostedBrowser browser;
        // The name is registered as Files but requested as files, so host names have to match
        // regardless of case.
        browser.host.setVirtualHostNameToFolderMapping("Files", folder, c.kind);

        ASSERT_TRUE(browser.load("https://files/index.html")) << kind;
        EXPECT_EQ(browser.js("document.getElementById('p').textContent").toString(), "mapped") << kind;
        // The load event of a page waits for its images, so window.pic is already set when load()
        // returns. Pages of the mapped host itself get the image under all the kinds.
        EXPECT_EQ(browser.js("window.pic").toString(), "loaded") << kind;
        // The link lies inside the folder but its target does not, and the target decides: the
        // request fails just like one for a file that does not exist.
        EXPECT_FALSE(browser.load("https://files/link.txt")) << kind;
        EXPECT_FALSE(browser.load("https://files/missing.txt")) << kind;

        ASSERT_TRUE(browser.load(server.baseUrl() + "/embed")) << kind;
        EXPECT_EQ(browser.js("window.pic").toString(), c.fromOtherOrigin) << kind;

    }
}

// An answer whose redirect the engine does not follow is not handed to a later request for the
// same address: it goes after its lifetime, and the oldest go beyond a bounded number.
TEST_F(ZrWebResourceHostTest, UnclaimedAnswersGoAfterTheirLifetimeAndBeyondABound)
{
    // Changes the lifetime for the enclosing block and sets it back to 10000 ms at the end, even
    // when an assertion leaves the test early. The setter is static, so without the reset the
    // short value would reach later tests too.
    struct Lifetime
    {
        explicit Lifetime(int ms) { ZrWebResourceHost::setAnswerLifetimeForTesting(ms); }
        ~Lifetime() { ZrWebResourceHost::setAnswerLifetimeForTesting(10000); }
    };
    ZrTestHttpServer server;
    server.setRoute("/start", {200, "text/html", "<html><body>start</body></html>", {}, 0});
    HostedBrowser browser;
    // Each answer tells how often its path was asked for.
    QHash<QString, int> asked;
    // The pattern covers paths beginning with /c, so /start is left to the network. The body is
    // the running count for the path: a 2 proves that the interceptor was asked again, whereas a
    // stored answer would still say 1.
    ASSERT_TRUE(browser.host.addResourceInterceptor(
        server.baseUrl() + "/c*", [&asked](const ZrPlatformWebViewResourceRequest &request) {
            ZrPlatformWebViewResourceResponse response;
            response.contentType = "text/plain";
            response.body = QByteArray::number(++asked[request.url.path()]);
            return std::optional<ZrPlatformWebViewResourceResponse>(response);
        }));
    // Fetches from a page on the network that refuse redirects leave their answers unclaimed.
    const auto fetchRefused = [&](const QString &paths) {
        if (!browser.load(server.baseUrl() + "/start"))
            return false;
        // Each fetch fails at the redirect that would fetch its answer, and the second function of
        // then() turns that failure into true. Only if all of them fail does window.refused become
        // true; it is cleared first so that an old result cannot count.
        browser.js(QStringLiteral("window.refused = undefined; Promise.all(%1.map(p => fetch(p, {redirect: 'error'})"
                                  ".then(() => false, () => true))).then(r => window.refused = r.every(x => x))")
                       .arg(paths));
        // Running a script does not wait for its promises, so the result is polled until it
        // appears or the time is up.
        return ZrTest::waitUntil([&] { return browser.js("window.refused === true").toBool(); }, 60000);
    };
    // Follows the redirect as an ordinary page load and returns the body, which here is the count.
    // A failed load gives a text that no count can equal.
    const auto loaded = [&](const QString &path) {
        if (!browser.load(server.baseUrl() + path))
            return QString("not loaded");
        return browser.js("document.body.textContent").toString();
    };

    {
        Lifetime lifetime(300);
        ASSERT_TRUE(fetchRefused("['/c-expired']"));
    }
    EXPECT_EQ(asked.value("/c-expired"), 1);
    // The answer's lifetime passes; the next one has the usual lifetime.
    const QDeadlineTimer expired(400);
    ZrTest::waitUntil([&] { return expired.hasExpired(); }, 5000);
    EXPECT_EQ(loaded("/c-expired"), "2");

    // This answer is left first, and the 256 after it, c0 to c255, are enough to push it out.
    // Loading it again then gives 2 and not the stored 1.
    ASSERT_TRUE(fetchRefused("['/c-oldest']"));
    QStringList later;
    for (int i = 0; i < 256; ++i)
        later << QStringLiteral("'/c%1'").arg(i);
    ASSERT_TRUE(fetchRefused("[" + later.join(',') + "]"));
    // Both counts are still 1, so up to here each path was asked for once, and the 2 that follows
    // comes from the reload alone.
    EXPECT_EQ(asked.value("/c-oldest"), 1);
    EXPECT_EQ(asked.value("/c255"), 1);
    EXPECT_EQ(loaded("/c-oldest"), "2");
    // Answers that are followed at once are unaffected.
    EXPECT_EQ(loaded("/c-fresh"), "1");
    // An answer serves one request only, so loading the same address again asks the interceptor
    // anew.
    EXPECT_EQ(loaded("/c-fresh"), "2");
}
