#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QTcpServer;
class QTcpSocket;
class QWebEnginePage;
class QWidget;

// Web view tests share one application object for the whole run: the web engine starts once per
// process. The program sets the engine's environment before that object exists.
class ZrWebTest : public ::testing::Test
{
protected:
    void TearDown() override;

    // What the widget shows, also saved under the screenshots' "Web" folder. Page contents grab
    // black offscreen: look at tool bars, tabs and status texts, not at pixels of a page.
    static QImage grab(QWidget &widget, const char *name);
};

namespace ZrWebTestSupport {

// Waits for the page's next loadFinished and gives its result (false also on a timeout).
bool waitForLoad(QWebEnginePage &page, int timeoutMs = 30000);

// The script's result, waited for; an invalid variant on a timeout.
QVariant runJavaScript(QWebEnginePage &page, const QString &script, int timeoutMs = 30000);

// Writes the file whole, making its folder first.
bool writeFile(const QString &path, const QByteArray &content);

} // namespace ZrWebTestSupport

// A small HTTP/1.1 server on 127.0.0.1 that stands for the network: it answers the routes a test
// gives it (404 for the rest) and records every request it receives.
class ZrTestHttpServer : public QObject
{
public:
    struct Request
    {
        QByteArray method;
        QByteArray path;                          // with its query
        QMap<QByteArray, QByteArray> headers;     // names in lower case
        QByteArray body;
    };

    struct Response
    {
        int status = 200;
        QByteArray contentType = "text/html";
        QByteArray body;
        QByteArray extraHeaders;                  // whole lines, each ending in CR LF
        int delayMs = 0;                          // answer only after this time
    };

    ZrTestHttpServer();
    ~ZrTestHttpServer() override;

    void setRoute(const QByteArray &path, const Response &response);
    QString baseUrl() const; // "http://127.0.0.1:<port>"
    const QList<Request> &requests() const { return m_requests; }
    QList<QByteArray> requestedPaths() const;

private:
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const Request &request);

    QTcpServer *m_server;
    QHash<QByteArray, Response> m_routes;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<Request> m_requests;
};
