/*
 * Creates the one QApplication the web view tests share and turns the engine's asynchronous work
 * into blocking calls. The waits run a nested event loop, so the HTTP server, which works in the
 * same thread, goes on answering meanwhile. Its sockets' bytes gather in a buffer per connection,
 * are cut into requests, recorded, and then answered from the routes. A route must be set before a
 * page asks for it.
 */
#include "ZrWebTestSupport.h"

#include "ZrHighDpi.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebEnginePage>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

// The engine's environment, then the one application object of the run. Without the software
// backend the engine finds no OpenGL context offscreen; as root its sandbox refuses to start.
class WebEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // With 0 as its last argument setenv leaves a value that is already set, so the caller's
        // environment wins.
        setenv("QT_QUICK_BACKEND", "software", 0);
        if (geteuid() == 0)
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        // Takes effect only when set before the application object exists.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        m_application = std::make_unique<QApplication>(m_argc, m_argv);
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_application.reset();
    }

private:
    // QApplication refers to argc and argv for as long as it lives, so they are members declared
    // ahead of it and destroyed after it.
    int m_argc = 1;
    char m_name[8] = "webtest";
    char *m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QApplication> m_application;
};

// Registered during static initialisation, before the tests run; gtest owns the object and deletes
// it.
const ::testing::Environment *const webEnvironment =
    ::testing::AddGlobalTestEnvironment(new WebEnvironment);

} // namespace

void ZrWebTest::TearDown()
{
    ZrHighDpi::setDpiCorrectionEnabled(false, 0, 0);
    // Widgets a test deleted later go now, before the next test starts.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage ZrWebTest::grab(QWidget &widget, const char *name)
{
    const QImage image = widget.grab().toImage();
    const QString folder = QString::fromUtf8(ZR_SCREENSHOT_DIR) + QStringLiteral("/Web");
    QDir().mkpath(folder);
    image.save(folder + "/" + name + ".png");
    return image;
}

// The spy sees only signals sent after it is made. Call this straight after starting a load, with
// no event loop run in between; a load that ended earlier would be waited for until the time-out.
bool ZrWebTestSupport::waitForLoad(QWebEnginePage &page, int timeoutMs)
{
    QSignalSpy finished(&page, &QWebEnginePage::loadFinished);
    if (!finished.wait(timeoutMs))
        return false;
    return finished.constLast().constFirst().toBool();
}

QVariant ZrWebTestSupport::runJavaScript(QWebEnginePage &page, const QString &script, int timeoutMs)
{
    QEventLoop loop;
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    page.runJavaScript(script, [result, done, &loop](const QVariant &value) {
        *result = value;
        *done = true;
        loop.quit();
    });
    // If the callback has already run, its quit() came before exec() and had no effect; entering
    // the loop then would sit out the whole time-out.
    if (!*done) {
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return *result;
}

bool ZrWebTestSupport::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

ZrTestHttpServer::ZrTestHttpServer()
    : m_server(new QTcpServer(this))
{
    // Port 0 lets the system choose a free one, which baseUrl() reads back.
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_pending.remove(socket);
                socket->deleteLater();
            });
        }
    });
}

ZrTestHttpServer::~ZrTestHttpServer() = default;

void ZrTestHttpServer::setRoute(const QByteArray &path, const Response &response)
{
    m_routes.insert(path, response);
}

QString ZrTestHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server->serverPort());
}

QList<QByteArray> ZrTestHttpServer::requestedPaths() const
{
    QList<QByteArray> paths;
    for (const Request &request : m_requests)
        paths.append(request.path);
    return paths;
}

void ZrTestHttpServer::readFrom(QTcpSocket *socket)
{
    // Data may arrive in pieces, so an incomplete request stays buffered until the next readyRead.
    // For "GET /a HTTP/1.1", "Host: x" and the blank line, headerEnd is 24; without a
    // Content-Length the body length is 0 and 24 + 4 = 28 bytes are removed.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    // One connection may carry several requests one after another (keep-alive).
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        Request request;
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        request.path = requestLine.value(1);
        for (int i = 1; i < lines.size(); ++i) {
            const int colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                       lines[i].mid(colon + 1).trimmed());
        }
        const int length = request.headers.value("content-length").toInt();
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);
        answer(socket, request);
    }
}

void ZrTestHttpServer::answer(QTcpSocket *socket, const Request &request)
{
    // A route that names the query wins over the bare path: "/fast?again" is answered by "/fast"
    // unless it has a route of its own.
    const QByteArray path = request.path.split('?').constFirst();
    Response response;
    if (m_routes.contains(request.path))
        response = m_routes.value(request.path);
    else if (m_routes.contains(path))
        response = m_routes.value(path);
    else
        response = Response {404, "text/plain", "not found", {}, 0};

    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(response.status) + " Test\r\n";
    if (!response.contentType.isEmpty())
        bytes += "Content-Type: " + response.contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    bytes += "Cache-Control: no-store\r\n";
    bytes += response.extraHeaders;
    bytes += "\r\n" + response.body;
    // A delayed answer may find its socket already deleted, so it holds a guarded pointer. The
    // bytes are fixed here; changing the route during the delay does not alter them.
    QPointer<QTcpSocket> target(socket);
    auto send = [target, bytes] {
        if (target)
            target->write(bytes);
    };
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, this, send);
    else
        send();
}
