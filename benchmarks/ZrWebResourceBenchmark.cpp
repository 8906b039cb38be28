// A page of 200 small scripts compiled in as Qt resources: served through the Qt resource
// interceptor of the resource host (https://bench/, redirected to the private scheme) against the
// web engine's own qrc: scheme, each on a page with an off-the-record profile of its own.
#include "ZrWebResourceHost.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <cstdlib>
#include <memory>

#include <unistd.h>

namespace {

QApplication &application()
{
    static int argc = 1;
    static char name[] = "ZrWebResourceBenchmark";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        setenv("QT_QUICK_BACKEND", "software", 0);
        if (geteuid() == 0)
            setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct BenchPage
{
    QWebEngineProfile profile;
    QWebEnginePage page{&profile};
    ZrWebResourceHost host{&page};
};

// Loads the page and checks that every script ran.
void loadAll(benchmark::State &state, QWebEnginePage &page, const QUrl &url)
{
    QEventLoop loop;
    bool ok = false;
    const auto connection = QObject::connect(&page, &QWebEnginePage::loadFinished, &loop, [&](bool finished) {
        ok = finished;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    page.load(url);
    loop.exec();
    QObject::disconnect(connection);
    int loaded = 0;
    page.runJavaScript(QStringLiteral("window.loaded"), [&](const QVariant &value) {
        loaded = value.toInt();
        loop.quit();
    });
    loop.exec();
    if (!ok || loaded != 200)
        state.SkipWithError("the page did not load all 200 scripts");
}

void HostedOurs(benchmark::State &state)
{
    application();
    BenchPage bench;
    bench.host.addResourceInterceptor(QStringLiteral("https://bench/*"),
                                      ZrWebResources::qtResourceHandler(QStringLiteral("bench"),
                                                                        QStringLiteral(":/bench"),
                                                                        QStringLiteral("https")));
    const QUrl url(QStringLiteral("https://bench/index.html"));
    loadAll(state, bench.page, url); // the engine's start is not measured
    for (auto _ : state)
        loadAll(state, bench.page, url);
}

void HostedReference(benchmark::State &state)
{
    application();
    BenchPage bench;
    const QUrl url(QStringLiteral("qrc:/bench/index.html"));
    loadAll(state, bench.page, url);
    for (auto _ : state)
        loadAll(state, bench.page, url);
}

} // namespace

BENCHMARK(HostedOurs)->Name("HostedPage200Files/ours")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(HostedReference)->Name("HostedPage200Files/reference")->Unit(benchmark::kMillisecond)->UseRealTime();
