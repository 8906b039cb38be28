// A stock icon by name against Qt's own theme lookup of the icon it maps to, both asked for the
// same few names over and over as tool bars and menus do.
#include "ZrIcon.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

namespace {

struct Name
{
    const char *stock;
    const char *theme;
};

const Name kNames[] = {
    {"action_add", "list-add-symbolic"},
    {"action_save", "document-save-symbolic"},
    {"Action-Zoom-In", "zoom-in-symbolic"},
    {"bin", "user-trash-symbolic"},
};

QGuiApplication &application()
{
    static int argc = 1;
    static char name[] = "bench";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    return app;
}

void IconLookupOurs(benchmark::State &state)
{
    application();
    const QString names[] = {kNames[0].stock, kNames[1].stock, kNames[2].stock, kNames[3].stock};
    for (auto _ : state)
        for (const QString &name : names)
            benchmark::DoNotOptimize(ZrIcon::FromStock(name, 16));
}

void IconLookupReference(benchmark::State &state)
{
    application();
    ZrIcon::FromStock("action_add"); // the theme set-up, once
    const QString names[] = {kNames[0].theme, kNames[1].theme, kNames[2].theme, kNames[3].theme};
    for (auto _ : state)
        for (const QString &name : names)
            benchmark::DoNotOptimize(QIcon::fromTheme(name));
}

} // namespace

BENCHMARK(IconLookupOurs)->Name("IconLookup/ours");
BENCHMARK(IconLookupReference)->Name("IconLookup/reference");
