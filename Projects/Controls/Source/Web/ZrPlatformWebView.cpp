/*
 * Shows web pages in a Qt widget through a Qt WebEngine view that is created late, on the first
 * paint or by an explicit initialize(). Until then, calls that need the engine are queued as
 * closures that repeat them; a successful start replays them in order, a failed one drops them.
 * Page scripts reach native functions over a web channel: the injected script attaches with a
 * token, receives a key and posts JSON calls, dispatch hands each to its bound callback on a later
 * event-loop turn, and resolve settles the page's promise. The private object holds the state that
 * all of this shares.
 */
#include "ZrPlatformWebView.h"

#include "ZrLogger.h"
#include "ZrWebResourceHost.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSaveFile>
#include <QTimer>
#include <QUuid>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <qtwebenginecoreversion.h>

#include <cmath>
#include <exception>
#include <memory>
#include <vector>

static const ZrLogger s_logger = ZrLogger::create("ZrControls", __FILE__);

namespace {

using State = ZrPlatformWebViewInitializationState;
using Binding = std::function<void(const std::string &id, const std::string &request)>;

// Both names reach the user through the messages that ask for a manual installation, so they must
// be names the package manager accepts.
const char kProcessPackage[] = "libqt5webenginecore5";
const char kResourcesPackage[] = "libqt5webengine-data";

// Where Qt looks for its web engine process: only the environment's path when that is set.
QString webEngineProcessPath()
{
    const QString fromEnvironment = qEnvironmentVariable("QTWEBENGINEPROCESS_PATH");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return QLibraryInfo::location(QLibraryInfo::LibraryExecutablesPath) + QStringLiteral("/QtWebEngineProcess");
}

// The packages whose files the engine misses; empty when the runtime is complete.
QStringList missingRuntimePackages()
{
    // The files are looked up anew on each call, so the answer can change while the program runs.
    // Both packages can be listed at once, the process package first.
    QStringList packages;
    const QFileInfo process(webEngineProcessPath());
    if (!process.isFile() || !process.isExecutable())
        packages << QString::fromLatin1(kProcessPackage);
    if (!QFileInfo(QLibraryInfo::location(QLibraryInfo::DataPath)
                   + QStringLiteral("/resources/qtwebengine_resources.pak"))
             .isFile())
        packages << QString::fromLatin1(kResourcesPackage);
    return packages;
}

// Turns text into a quoted JavaScript string literal. A QJsonDocument holds an array or an object
// at its top level, so the text travels in a one-element array whose brackets are cut off again:
// say "hi" becomes ["say \"hi\""] and then "say \"hi\"", with the outer quotes kept. Callers must
// not add quotes of their own.
QString jsString(const QString &text)
{
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

// Documents the view serves itself may call bound functions: its hosted resources, Qt resources
// and its own HTML (setHtml loads a data URL, which pages cannot navigate the main frame to).
bool isServedByView(const QUrl &url)
{
    static const QStringList schemes{QStringLiteral("zrhosted"), QStringLiteral("qrc"), QStringLiteral("data")};
    return schemes.contains(url.scheme().toLower());
}

// Places the snippet right behind the first opening head tag, else behind the html tag, else in
// front of everything. With two insertions in a row the later snippet therefore ends up ahead of
// the earlier one.
QString insertIntoHtml(const QString &html, const QString &snippet)
{
    static const QRegularExpression head(QStringLiteral("<head[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression htmlTag(QStringLiteral("<html[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    QString result = html;
    QRegularExpressionMatch match = head.match(result);
    if (!match.hasMatch())
        match = htmlTag.match(result);
    if (match.hasMatch())
        result.insert(match.capturedEnd(), snippet);
    else
        result.prepend(snippet);
    return result;
}

// The page side of bound functions: window.__webview__ and the calls queued until the channel
// is connected.
const char kBridgeScript[] = R"JS(
(function () {
    if (window.__webview__)
        return;
    var pending = {};
    var queued = [];
    var bridge = null;
    function newId() {
        var bytes = new Uint8Array(16);
        window.crypto.getRandomValues(bytes);
        return Array.prototype.map.call(bytes, function (b) {
            return ('0' + b.toString(16)).slice(-2);
        }).join('');
    }
    var token = '%1';
    var key = null;
    function post(message) {
        if (key !== null)
            bridge.post(key, message);
        else
            queued.push(message);
    }
    window.__webview__ = {
        onBind: function (name) {
            if (Object.prototype.hasOwnProperty.call(window, name) || name in window)
                throw new Error('Property "' + name + '" already exists on window');
            window[name] = function () {
                var params = Array.prototype.slice.call(arguments);
                var id = newId();
                return new Promise(function (resolve, reject) {
                    pending[id] = {resolve: resolve, reject: reject};
                    post(JSON.stringify({id: id, method: name, params: params}));
                });
            };
        },
        onReply: function (id, status, result) {
            var call = pending[id];
            if (!call)
                return;
            delete pending[id];
            if (result !== undefined) {
                try {
                    result = JSON.parse(result);
                } catch (e) {
                    call.reject(new Error('Failed to parse binding result as JSON'));
                    return;
                }
            }
            if (status === 0)
                call.resolve(result);
            else
                call.reject(result);
        }
    };
    new QWebChannel(qt.webChannelTransport, function (channel) {
        bridge = channel.objects.zrBridge;
        bridge.attach(token, function (documentKey) {
            key = documentKey;
            var waiting = queued;
            queued = [];
            waiting.forEach(function (message) { bridge.post(key, message); });
        });
    });
})();
)JS";

} // namespace

// The native end of the page's calls, published on the page's web channel.
class ZrPlatformWebViewBridge : public QObject
{
    Q_OBJECT

public:
    ZrPlatformWebViewBridge(ZrPlatformWebViewPrivate *d, QObject *parent)
        : QObject(parent)
        , m_d(d)
    {
    }

    // Binds the calling document to the bridge; its key, empty for a wrong token.
    Q_INVOKABLE QString attach(const QString &token);
    // Takes one call as the JSON text built by the page script, with id, method and params, and
    // passes it on only with the key that attach handed to the current document.
    Q_INVOKABLE void post(const QString &key, const QString &message);

private:
    // Not owned. The bridge hangs below the channel, which hangs below the page, and destroyEngine
    // deletes that page before the private object goes.
    ZrPlatformWebViewPrivate *m_d;
};

// Sends the page's console output to the application log at debug level, whatever level the page
// used; that level becomes part of the text.
class ZrPlatformWebViewPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int lineNumber,
                                  const QString &sourceID) override
    {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebViewPage::javaScriptConsoleMessage",
               QStringLiteral("Console, Level: %1, Source: %2, Line: %3, Message: %4"), static_cast<int>(level),
               sourceID, lineNumber, message);
    }
};

// State and engine parts behind the widget. The bridge and the lambdas connected in createEngine
// keep plain pointers to this object, so it has to outlive the engine.
class ZrPlatformWebViewPrivate
{
public:
    ZrPlatformWebViewPrivate(ZrPlatformWebView *view, bool devTools)
        : q(view)
        , devToolsEnabled(devTools)
    {
    }

    // True when the call is done with: dropped after a failed start, or held back before it.
    bool holdBack(std::function<void()> command)
    {
        // Commands replayed after a failed start come through here again and are dropped at this
        // point.
        if (state == State::Failed)
            return true;
        // The caller goes on and does the work itself, for a fresh call and for a replayed one
        // alike.
        if (state == State::Ready)
            return false;
        // Covers NotStarted and Initializing. The command calls the same public method again, so
        // it must hold copies of its arguments: the caller's references are gone by the time it
        // runs.
        deferredCommands.push_back(std::move(command));
        return true;
    }

    void createEngine();
    void destroyEngine();
    void showDevTools();
    void dispatch(const QString &message);
    void addPageScript(const QString &source);

    ZrPlatformWebView *q;
    // The engine: a child view over the whole widget, its page on a profile of its own that keeps
    // nothing between runs.
    QWebEngineProfile *profile = nullptr;
    // Child of the widget, and the parent of the page, so deleting it takes the page along.
    QWebEngineView *engine = nullptr;
    QWebEnginePage *page = nullptr;
    // Null until the tools are first asked for; afterwards the same window is shown again.
    QWebEngineView *devTools = nullptr;
    // Works on the page and is released before it in destroyEngine.
    std::unique_ptr<ZrWebResourceHost> resourceHost;
    // Callbacks by the name the page calls. The first one registered under a name stays; a later
    // bind or bindAsync with that name is ignored.
    QHash<QString, Binding> bindings;
    // Kept equal to the copy in the page's script collection, because addPageScript has to name
    // that copy to remove it before putting in a longer one.
    QWebEngineScript pageScript;
    // Random text of 32 hex digits, made once per view and written into the bridge script in place
    // of %1.
    QString bridgeToken = QUuid::createUuid().toString(QUuid::Id128);
    // The document the bridge was last attached for: its key and its address, which follows its
    // moves within itself; between a load's start and the next document no call is taken.
    QString documentKey;
    QUrl documentUrl;
    bool navigating = false;
    // Tells the first part, which sets up pageScript, from the later ones appended to it.
    int scriptCount = 0;

    // These two flags turn true once their handler is in place, so repeated ensure calls do not
    // connect it a second time.
    bool navigationCompletedHandlerRegistered = false;
    bool webResourceRequestedHandlerRegistered = false;
    // Moves from NotStarted through Initializing to Ready or Failed and stays there; no path leads
    // back.
    State state = State::NotStarted;
    bool devToolsEnabled;
    // True while a start is waiting in the event loop, so that several paints in a row queue only
    // one.
    bool initializationScheduled = false;
    bool showInitializationStatusMessage = true;
    // The last factor asked for, after clamping. It is valid before the engine exists and after a
    // failed start too.
    double zoomFactor = 1.0;
    QString statusText;
    // Calls made before the engine was ready, in the order they were made.
    std::vector<std::function<void()>> deferredCommands;
};

// Only the main frame's own script knows the token: the transport reaches other frames too. Each
// document attaches once; the newest one's key is the only one accepted.
QString ZrPlatformWebViewBridge::attach(const QString &token)
{
    if (token != m_d->bridgeToken || !m_d->page) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebViewBridge::attach",
               QStringLiteral("Bound function call refused, no valid token"));
        // The page script takes the empty key as its answer and sends its queued calls with it;
        // post then refuses each of them.
        return QString();
    }
    // Overwriting the key shuts out the document attached before. The address is taken now because
    // dispatch compares it with the page's current one, and clearing navigating lets the new
    // document call native code while the rest of it is still loading.
    m_d->documentKey = QUuid::createUuid().toString(QUuid::Id128);
    m_d->documentUrl = m_d->page->url();
    m_d->navigating = false;
    return m_d->documentKey;
}

void ZrPlatformWebViewBridge::post(const QString &key, const QString &message)
{
    // The test for an empty key is needed on its own: documentKey is empty before the first attach
    // and after a navigation has cleared it, so an empty key would otherwise count as a match.
    if (key.isEmpty() || key != m_d->documentKey || m_d->navigating) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebViewBridge::post",
               QStringLiteral("Bound function call refused, no valid token"));
        return;
    }
    m_d->dispatch(message);
}

// Builds profile, view, page, resource host and channel, then installs the scripts. If it throws
// halfway, initialize calls destroyEngine, so each part must be stored in its member or have a
// parent among them as soon as it exists.
void ZrPlatformWebViewPrivate::createEngine()
{
    profile = new QWebEngineProfile(q);
    engine = new QWebEngineView(q);
    page = new ZrPlatformWebViewPage(profile, engine);
    engine->setPage(page);
    resourceHost = std::make_unique<ZrWebResourceHost>(page);

    // The channel is a child of the page and the bridge a child of the channel, so neither needs
    // deleting by hand.
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("zrBridge"), new ZrPlatformWebViewBridge(this, channel));
    page->setWebChannel(channel);
    // Calls of a document still on its way out are refused from the navigation on. The engine
    // starts no load when a document moves within itself (a fragment, the history API), and a
    // load that ends without a new address or an attached document (an answer without content, a
    // download) leaves the document shown its key.
    QObject::connect(page, &QWebEnginePage::loadStarted, q, [this] { navigating = true; });
    QObject::connect(page, &QWebEnginePage::urlChanged, q, [this](const QUrl &url) {
        if (navigating)
            documentKey.clear();
        else
            documentUrl = url;
    });
    QObject::connect(page, &QWebEnginePage::loadFinished, q, [this] { navigating = false; });
    // The library defines QWebChannel, which the bridge script uses as soon as it runs, so it has
    // to come first in the same script. Only the bridge text goes through arg; a percent sign
    // followed by a digit in the library is left alone.
    QFile channelScript(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    channelScript.open(QIODevice::ReadOnly);
    addPageScript(QString::fromUtf8(channelScript.readAll()) + QLatin1Char('\n') + QString::fromLatin1(kBridgeScript).arg(bridgeToken));

    // With the tools disabled the action is hidden, so the page's context menu offers no way to
    // them.
    QAction *inspect = page->action(QWebEnginePage::InspectElement);
    if (devToolsEnabled)
        QObject::connect(inspect, &QAction::triggered, q, [this] { showDevTools(); });
    else
        inspect->setVisible(false);

    // Gives the view its size at once. syncNativeWidgetBounds does nothing while the widget is
    // hidden, which is possible when initialize is called directly.
    engine->setGeometry(q->rect());
    engine->show();
}

// The order matters: the resource host and the tools window depend on the page, and the page
// depends on its profile, so the profile goes last. Parts that were never created are null, which
// delete accepts, so this also clears up after a start that broke off.
void ZrPlatformWebViewPrivate::destroyEngine()
{
    resourceHost.reset();
    delete devTools;
    devTools = nullptr;
    delete engine; // with its page and channel
    engine = nullptr;
    page = nullptr;
    delete profile;
    profile = nullptr;
}

// The developer tools get a window of their own the first time they are asked for.
void ZrPlatformWebViewPrivate::showDevTools()
{
    if (!devTools) {
        devTools = new QWebEngineView(q);
        devTools->setWindowFlag(Qt::Window);
        // Closing the window only hides it. Were it deleted, devTools would dangle and the next
        // request would use it.
        devTools->setAttribute(Qt::WA_DeleteOnClose, false);
        devTools->resize(900, 600);
        page->setDevToolsPage(devTools->page());
        // The first request reached the page before it had its tools.
        page->triggerAction(QWebEnginePage::InspectElement);
    }
    devTools->show();
    devTools->raise();
}

// The engine does not keep the order of a page's scripts: everything runs as one script, the
// parts in call order, each kept from stopping the next.
void ZrPlatformWebViewPrivate::addPageScript(const QString &source)
{
    // The first part is the channel library with the bridge, added by createEngine, and it goes in
    // unwrapped so that its top-level functions stay visible to everything behind it.
    if (scriptCount++ == 0) {
        pageScript.setName(QStringLiteral("zr-page"));
        pageScript.setInjectionPoint(QWebEngineScript::DocumentCreation);
        pageScript.setWorldId(QWebEngineScript::MainWorld);
        pageScript.setRunsOnSubFrames(false);
        pageScript.setSourceCode(source);
    } else {
        page->scripts().remove(pageScript);
        // Each further part sits in its own try block. An exception ends that part alone and shows
        // up in the console; names a part declares with let or const are not visible to the parts
        // after it.
        pageScript.setSourceCode(pageScript.sourceCode() + QStringLiteral("\ntry {\n") + source
                                 + QStringLiteral("\n} catch (e) { console.error(String(e)); }\n"));
    }
    // The collection stores a copy, so the new source counts only after this insert, and only for
    // documents created from now on. The one on display is left as it is, which is why bind runs
    // its definition there separately.
    page->scripts().insert(pageScript);
}

// Last check and decoding of a page's call. Whatever is refused here gets no reply, so the promise
// on the page stays open.
void ZrPlatformWebViewPrivate::dispatch(const QString &message)
{
    if (!page)
        return;
    // The document attached must still be the one shown and one the view serves itself.
    if (page->url() != documentUrl || !isServedByView(documentUrl)) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::dispatch",
               QStringLiteral("Bound function call refused, Page: %1"), documentUrl.toString());
        return;
    }
    // Text that is not a JSON object gives an empty object and with it an empty method name, so
    // broken messages end at the lookup below.
    const QJsonObject call = QJsonDocument::fromJson(message.toUtf8()).object();
    const auto binding = bindings.constFind(call.value(QStringLiteral("method")).toString());
    if (binding == bindings.constEnd())
        return;
    // The arguments travel on as JSON text: a page call save(1, "a") gives the request [1,"a"],
    // and a call without arguments gives []. The id is passed back unchanged in the answer to find
    // the waiting promise.
    const std::string id = call.value(QStringLiteral("id")).toString().toStdString();
    const std::string request =
        QJsonDocument(call.value(QStringLiteral("params")).toArray()).toJson(QJsonDocument::Compact).toStdString();
    // Never inside the channel's delivery: a callback may navigate or destroy the view.
    QTimer::singleShot(0, q, [function = binding.value(), id, request] { function(id, request); });
}

// Creates no engine, so building the widget stays cheap. The white background is what shows behind
// the status text until the engine covers the widget.
ZrPlatformWebView::ZrPlatformWebView(bool devToolsEnabled, QWidget *parent)
    : ZrWidget(parent)
    , d(new ZrPlatformWebViewPrivate(this, devToolsEnabled))
{
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
}

// Waiting commands are discarded without being run. The engine must go explicitly before d is
// deleted: left to the QObject base, it would be destroyed as a child later, when the handlers and
// the bridge already point at freed memory.
ZrPlatformWebView::~ZrPlatformWebView()
{
    d->deferredCommands.clear();
    d->destroyEngine();
    delete d;
}

static QString initializingMessage()
{
    return ZrPlatformWebView::tr("Initializing Microsoft Edge WebView2...");
}

static QString shortFailureMessage()
{
    return ZrPlatformWebView::tr("Failed to initialize Microsoft Edge WebView2.");
}

// Looks for the files of Qt WebEngine, whatever its name and log text say. The logged version is
// the one of the headers this was compiled against, not one read from the installed files.
bool ZrPlatformWebView::IsWebView2RuntimeInstalled()
{
    if (missingRuntimePackages().isEmpty()) {
        ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::IsWebView2RuntimeInstalled",
               QStringLiteral("WebView2 runtime detected, Version: %1"), QStringLiteral(QTWEBENGINECORE_VERSION_STR));
        return true;
    }
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::IsWebView2RuntimeInstalled",
           QStringLiteral("WebView2 runtime not found"));
    return false;
}

// Installs nothing itself: it repeats the file check and, if something is missing, names the
// packages to install. The message box is modal and appears only when a parent is given, even if
// showErrorMessage is true.
bool ZrPlatformWebView::InstallWebView2Runtime(QWidget *parent, bool showErrorMessage)
{
    if (IsWebView2RuntimeInstalled())
        return true;
    const QString packages = missingRuntimePackages().join(QStringLiteral(", "));
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::InstallWebView2Runtime",
           QStringLiteral("WebView2 runtime files missing, Process: %1, Package: %2"), webEngineProcessPath(),
           packages);
    ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::InstallWebView2Runtime",
           QStringLiteral("WebView2 runtime installation failed"));
    if (showErrorMessage && parent) {
        QMessageBox::critical(parent, tr("Failed to install WebView2 Runtime"),
                              tr("Microsoft Edge WebView2 Runtime is required to use this feature.\n\n"
                                 "Please install it manually from the package %1.")
                                  .arg(packages),
                              QMessageBox::Ok);
    }
    return false;
}

// Runs the whole start synchronously and returns true only when the engine is ready. A nested call
// during the start returns false instead of building a second engine, and after a failure the
// message is merely repainted, without another attempt.
bool ZrPlatformWebView::initialize()
{
    switch (d->state) {
    case State::Ready:
        return true;
    case State::Failed:
        if (d->statusText.isEmpty())
            d->statusText = shortFailureMessage();
        update();
        return false;
    case State::Initializing:
        return false;
    case State::NotStarted:
        break;
    }
    d->state = State::Initializing;
    d->statusText = d->showInitializationStatusMessage ? initializingMessage() : QString();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::initialize", QStringLiteral("Initializing WebView2"));

    // Without a parent no message box opens; the reason is painted in the widget by setInitFailed
    // instead.
    if (!InstallWebView2Runtime(nullptr, true)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::initialize",
               QStringLiteral("WebView2 initialization failed, runtime not available"));
        setInitFailed(tr("Failed to initialize Microsoft Edge WebView2.\n"
                         "Please install it manually from the package %1.")
                          .arg(missingRuntimePackages().join(QStringLiteral(", "))));
        return false;
    }
    try {
        d->createEngine();
    } catch (const std::exception &error) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::initialize",
               QStringLiteral("Exception while initializing WebView2, Error: %1"), QString::fromLocal8Bit(error.what()));
        // Takes down whatever createEngine had finished, so that no half-built view stays on top
        // of the failure text.
        d->destroyEngine();
        setInitFailed(shortFailureMessage());
        return false;
    } catch (...) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::initialize",
               QStringLiteral("Exception while initializing WebView2, Error: Unknown"));
        d->destroyEngine();
        setInitFailed(shortFailureMessage());
        return false;
    }
    // The order of these steps counts. The load handler is connected before any deferred navigate
    // can run, and the state is Ready before the replay, or holdBack would queue the same commands
    // again.
    ensureNavigationCompletedHandler();
    d->state = State::Ready;
    d->statusText.clear();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::initialize",
           QStringLiteral("WebView2 initialized successfully"));
    syncNativeWidgetBounds();
    applyDeferredCommands();
    return true;
}

bool ZrPlatformWebView::isReady() const
{
    return d->state == State::Ready;
}

// Governs only the text shown while starting. A failure message is left alone in both directions.
void ZrPlatformWebView::setShowInitializationStatusMessage(bool show)
{
    if (show == d->showInitializationStatusMessage)
        return;
    d->showInitializationStatusMessage = show;
    if (show && (d->state == State::NotStarted || d->state == State::Initializing))
        d->statusText = initializingMessage();
    // The text itself serves as the marker: only when it equals the starting message is it
    // removed.
    if (!show && d->statusText == initializingMessage())
        d->statusText.clear();
    update();
}

// The state is set before the replay on purpose: the waiting commands now find Failed and are
// dropped, while a waiting printToPdf reports false to its callback.
void ZrPlatformWebView::setInitFailed(const QString &message)
{
    d->state = State::Failed;
    d->statusText = message;
    update();
    applyDeferredCommands();
}

// Returns false when there was nothing to do, because the widget is hidden or has no engine. A
// size change missed while hidden is made up for in showEvent.
bool ZrPlatformWebView::syncNativeWidgetBounds()
{
    if (!isVisible() || !d->engine)
        return false;
    d->engine->setGeometry(rect());
    return true;
}

// Relays the page's result as the widget's own signal, but only for loads that succeeded; a failed
// load emits nothing.
bool ZrPlatformWebView::ensureNavigationCompletedHandler()
{
    if (d->navigationCompletedHandlerRegistered)
        return true;
    if (!d->page)
        return false;
    connect(d->page, &QWebEnginePage::loadFinished, this, [this](bool ok) {
        if (ok)
            emit loadFinished();
    });
    d->navigationCompletedHandlerRegistered = true;
    return true;
}

// Called on demand by addResourceInterceptor. A failed registration leaves the flag false, so the
// next interceptor tries again.
bool ZrPlatformWebView::ensureWebResourceRequestedHandler()
{
    if (d->webResourceRequestedHandlerRegistered)
        return true;
    if (!d->resourceHost)
        return false;
    d->webResourceRequestedHandlerRegistered = d->resourceHost->ensureRequestHandler();
    if (!d->webResourceRequestedHandlerRegistered)
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::ensureWebResourceRequestedHandler",
               QStringLiteral("Failed to register WebResourceRequested handler"));
    return d->webResourceRequestedHandlerRegistered;
}

// The commands are moved out first, so the member list is empty while they run and none of them
// can be replayed twice. Each calls its public method again, where the state now decides between
// carrying it out and dropping it.
void ZrPlatformWebView::applyDeferredCommands()
{
    const std::vector<std::function<void()>> commands = std::move(d->deferredCommands);
    d->deferredCommands.clear();
    if (commands.empty())
        return;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::applyDeferredCommands",
           QStringLiteral("Applying %1 deferred command(s)"), static_cast<qulonglong>(commands.size()));
    for (const auto &command : commands)
        command();
}

// Also starts the engine: a view that is never painted never pays for one unless initialize is
// called. The start goes through the event loop because it creates and shows child widgets, which
// does not belong inside a paint.
void ZrPlatformWebView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (d->state == State::Ready)
        return;
    if (!d->statusText.isEmpty()) {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect().adjusted(14, 14, -14, -14), Qt::AlignCenter | Qt::TextWordWrap, d->statusText);
    }
    if (d->state == State::NotStarted && !d->initializationScheduled && isVisible()) {
        d->initializationScheduled = true;
        QTimer::singleShot(0, this, [this] {
            // Reset before the check, so that a start skipped because the view was hidden
            // meanwhile is scheduled again by the next paint. The state is tested again since
            // initialize may have been called directly in between.
            d->initializationScheduled = false;
            if (isVisible() && d->state == State::NotStarted)
                initialize();
        });
    }
}

void ZrPlatformWebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    syncNativeWidgetBounds();
}

void ZrPlatformWebView::showEvent(QShowEvent *event)
{
    ZrWidget::showEvent(event);
    if (d->state == State::Ready) {
        syncNativeWidgetBounds();
        return;
    }
    if (d->state == State::NotStarted && d->showInitializationStatusMessage)
        d->statusText = initializingMessage();
    // The paint requested here is what sets off the start when the view is first shown.
    update();
}

void ZrPlatformWebView::navigate(const QUrl &url)
{
    if (d->holdBack([this, url] { navigate(url); }))
        return;
    const QString text = url.toString();
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::navigate", QStringLiteral("Navigating to: %1"), text);
    // An empty address loads about:blank. Its scheme is not among those isServedByView accepts, so
    // bound functions are refused there.
    d->page->load(text.isEmpty() ? QUrl(QStringLiteral("about:blank")) : url);
}

void ZrPlatformWebView::setHtml(const QString &html)
{
    if (d->holdBack([this, html] { setHtml(html); }))
        return;
    d->page->setHtml(html);
}

// Writes colour and base address into the HTML text itself and leaves the rest to the other
// overload. An invalid colour or an empty base address adds nothing.
void ZrPlatformWebView::setHtml(const QString &html, const QUrl &baseUrl, const QColor &backgroundColor)
{
    QString text = html;
    if (backgroundColor.isValid()) {
        // CSS wants the alpha value last, and each part padded to two hex digits: red 255, green
        // 128, blue 0 and alpha 255 give #ff8000ff.
        const QString colour = QStringLiteral("#%1%2%3%4")
                                   .arg(backgroundColor.red(), 2, 16, QLatin1Char('0'))
                                   .arg(backgroundColor.green(), 2, 16, QLatin1Char('0'))
                                   .arg(backgroundColor.blue(), 2, 16, QLatin1Char('0'))
                                   .arg(backgroundColor.alpha(), 2, 16, QLatin1Char('0'));
        text = insertIntoHtml(
            text, QStringLiteral("<style>html{background-color:%1 !important;}</style>").arg(colour));
    }
    // Inserted after the style and at the same spot, so the base tag ends up in front of it and
    // ahead of the page's own links.
    if (!baseUrl.isEmpty())
        text = insertIntoHtml(text, QStringLiteral("<base href=\"%1\">").arg(baseUrl.toString()));
    setHtml(text);
}

// Runs once, in the document shown at that moment, and discards the result. Code that later
// documents need as well goes through addInitScript.
void ZrPlatformWebView::evaluateJs(const QString &script)
{
    if (d->holdBack([this, script] { evaluateJs(script); }))
        return;
    d->page->runJavaScript(script);
}

// Takes effect with the next document and for all main-frame documents after it; there is no way
// to take a script out again.
void ZrPlatformWebView::addInitScript(const QString &script)
{
    if (d->holdBack([this, script] { addInitScript(script); }))
        return;
    d->addPageScript(script);
}

// For callbacks that return nothing to the page: once the callback is done, the call is answered
// with status 0 and no result, so the promise resolves with undefined.
void ZrPlatformWebView::bind(const QString &name, const std::function<void(const std::string &)> &callback)
{
    if (d->holdBack([this, name, callback] { bind(name, callback); }))
        return;
    if (d->bindings.contains(name))
        return;
    // The callback may destroy the view (a dialog accepted from the page).
    d->bindings.insert(name, [view = QPointer<ZrPlatformWebView>(this), callback](const std::string &id,
                                                                                  const std::string &request) {
        // The view may be gone after this line; only the guarded pointer tells, so nothing here
        // may touch it unchecked.
        callback(request);
        if (view)
            view->resolve(id, 0, std::string());
    });
    const QString define = QStringLiteral("window.__webview__.onBind(%1);").arg(jsString(name));
    // The name has to be defined twice: this part covers documents still to come, the line after
    // it the one already shown. The test for __webview__ there skips a document in which the
    // bridge script has not run.
    d->addPageScript(define);
    d->page->runJavaScript(QStringLiteral("if (window.__webview__) ") + define);
}

// Unlike bind, this sends no answer by itself. The callback gets the call's id and must see to it
// that resolve is called with it, at once or later; until then the page's promise stays pending.
void ZrPlatformWebView::bindAsync(const QString &name,
                                  const std::function<void(const std::string &, const std::string &)> &callback)
{
    if (d->holdBack([this, name, callback] { bindAsync(name, callback); }))
        return;
    if (d->bindings.contains(name))
        return;
    d->bindings.insert(name, callback);
    const QString define = QStringLiteral("window.__webview__.onBind(%1);").arg(jsString(name));
    d->addPageScript(define);
    d->page->runJavaScript(QStringLiteral("if (window.__webview__) ") + define);
}

// Expects result to be JSON text, or empty for no value. It is sent as a string that onReply
// parses: the result {"n":1} with status 0 resolves the promise with an object whose n is 1, while
// any other status rejects it with that object. An id the current document does not know, such as
// one from a page since left, is ignored there.
void ZrPlatformWebView::resolve(const std::string &id, int status, const std::string &result)
{
    if (!d->page)
        return;
    const QString resultText = result.empty() ? QStringLiteral("undefined") : jsString(QString::fromStdString(result));
    const QString script = QStringLiteral("window.__webview__ && window.__webview__.onReply(%1, %2, %3);")
                               .arg(jsString(QString::fromStdString(id)))
                               .arg(status)
                               .arg(resultText);
    // Answers reach the page later, never inside the call that gave them.
    QTimer::singleShot(0, d->page, [page = QPointer<QWebEnginePage>(d->page), script] {
        if (page)
            page->runJavaScript(script);
    });
}

void ZrPlatformWebView::printToPdf(const QString &filePath, const std::function<void(bool)> &callback)
{
    if (!callback)
        return;
    // Tested ahead of holdBack, which would drop the call silently after a failed start. This way
    // the callback hears false, also when the request had been waiting in the queue.
    if (filePath.isEmpty() || d->state == State::Failed) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::printToPdf",
               QStringLiteral("printToPdf skipped, FilePath: %1, Failed: %2"), filePath,
               d->state == State::Failed ? 1 : 0);
        callback(false);
        return;
    }
    if (d->holdBack([this, filePath, callback] { printToPdf(filePath, callback); }))
        return;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::printToPdf", QStringLiteral("Printing to PDF: %1"),
           filePath);
    // The page's default layout; the answer holds nothing of the widget.
    d->page->printToPdf([filePath, callback](const QByteArray &pdf) {
        // Empty data counts as a failed print. QSaveFile replaces the target only on commit, so
        // after a short write or an error an existing file keeps its old content and the callback
        // gets false.
        bool written = false;
        if (!pdf.isEmpty()) {
            QSaveFile file(filePath);
            written = file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
        }
        callback(written);
    });
}

void ZrPlatformWebView::setZoomFactor(double factor)
{
    // Limits the factor to the range from 0.25 to 5.0. The second test is negated so that it
    // catches NaN as well: NaN fails both comparisons and ends up as 0.25.
    if (factor > 5.0)
        factor = 5.0;
    if (!(factor > 0.25))
        factor = 0.25;
    // Stored before the call may be held back, so that steps add up without an engine: two zoomIn
    // calls before the start store 1.1 and then 1.21, and the replay applies both in that order,
    // ending at 1.21.
    d->zoomFactor = factor;
    if (d->holdBack([this, factor] { setZoomFactor(factor); }))
        return;
    d->engine->setZoomFactor(factor);
}

double ZrPlatformWebView::zoomFactor() const
{
    return d->zoomFactor;
}

void ZrPlatformWebView::zoomIn()
{
    setZoomFactor(d->zoomFactor * 1.1);
}

// Undoes one zoomIn, apart from rounding, unless a limit stepped in: from 4.8 one step up is cut
// to 5.0, and the step back gives about 4.55.
void ZrPlatformWebView::zoomOut()
{
    setZoomFactor(d->zoomFactor / 1.1);
}

void ZrPlatformWebView::zoomReset()
{
    setZoomFactor(1.0);
}

void ZrPlatformWebView::setVirtualHostNameToFolderMapping(const QString &hostName, const QString &folderPath,
                                                          ZrPlatformWebViewHostResourceAccessKind accessKind)
{
    if (d->holdBack([this, hostName, folderPath, accessKind] {
            setVirtualHostNameToFolderMapping(hostName, folderPath, accessKind);
        }))
        return;
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::setVirtualHostNameToFolderMapping",
           QStringLiteral("Mapping virtual host: %1 -> %2"), hostName, folderPath);
    d->resourceHost->setVirtualHostNameToFolderMapping(hostName, folderPath, accessKind);
}

// Held back like the mapping itself, so a mapping and its removal requested before the start are
// replayed in the order they were made.
void ZrPlatformWebView::clearVirtualHostNameToFolderMapping(const QString &hostName)
{
    if (d->holdBack([this, hostName] { clearVirtualHostNameToFolderMapping(hostName); }))
        return;
    d->resourceHost->clearVirtualHostNameToFolderMapping(hostName);
}

void ZrPlatformWebView::addResourceInterceptor(const QString &pattern, const ZrPlatformWebViewResourceHandler &handler)
{
    // Checked before holding back, so an unusable request is never queued.
    if (pattern.isEmpty() || !handler)
        return;
    if (d->holdBack([this, pattern, handler] { addResourceInterceptor(pattern, handler); }))
        return;
    // The request handler is registered with the first interceptor rather than at start-up.
    // Without it the pattern could not take effect, so nothing is added.
    if (!ensureWebResourceRequestedHandler()) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::addResourceInterceptor",
               QStringLiteral("Failed to register WebResourceRequested handler for pattern: %1"), pattern);
        return;
    }
    if (!d->resourceHost->addResourceInterceptor(pattern, handler)) {
        ZR_LOG(s_logger, ZrLogger::Warning, "ZrPlatformWebView::addResourceInterceptor",
               QStringLiteral("Failed to add WebResourceRequested filter for pattern: %1"), pattern);
        return;
    }
    ZR_LOG(s_logger, ZrLogger::Debug, "ZrPlatformWebView::addResourceInterceptor",
           QStringLiteral("Registered resource interceptor for pattern: %1"), pattern);
}

// Only the interceptors go. The request handler stays registered, and a later
// addResourceInterceptor builds on it.
void ZrPlatformWebView::clearResourceInterceptors()
{
    if (d->holdBack([this] { clearResourceInterceptors(); }))
        return;
    d->resourceHost->clearResourceInterceptors();
}

void ZrPlatformWebView::addQtResourceInterceptor(const QString &hostName, const QString &rootPrefix,
                                                 const QString &scheme)
{
    const QString root = ZrWebResources::normalizeQtResourceRoot(rootPrefix);
    if (hostName.isEmpty() || root.isEmpty() || scheme.isEmpty())
        return;
    addResourceInterceptor(QStringLiteral("%1://%2/*").arg(scheme, hostName),
                           ZrWebResources::qtResourceHandler(hostName, root, scheme));
}

QUrl ZrPlatformWebView::GetHostedResourceUrl(const QString &hostName, const QString &path, const QString &scheme)
{
    QUrl url;
    url.setScheme(scheme);
    url.setHost(hostName, QUrl::DecodedMode);
    url.setPath(path.isEmpty() || path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path,
                QUrl::DecodedMode);
    return url;
}

#include "ZrPlatformWebView.moc"
