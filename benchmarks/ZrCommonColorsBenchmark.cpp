// The common colours as the suite's windows get them (cache over defaults over sys_colors on a
// product database over the loopback server): after each colour's first call, 1M calls spread
// over the eleven colours, against as many look-ups in a plain QMap<int, QColor>. Goal: at most
// twice the reference. Needs ZR_BENCH_FIREBIRD_SERVER (as `make bench` starts it); skipped
// without one.
#include "ZrCommonColors.h"
#include "ZrGlobalCommonColorsFactory.h"
#include "ZrProductDatabaseBench.h"

#include <benchmark/benchmark.h>

#include <QMap>
#include <QTemporaryDir>

#include <memory>

using namespace ZrFirebirdBench;

namespace {

constexpr int kCalls = 1000000;
constexpr int kColours = 11;

using Getter = QColor (ZrCommonColors::*)();
const Getter kGetters[kColours] = {
    &ZrCommonColors::alternativeRowColor1, &ZrCommonColors::alternativeRowColor2,
    &ZrCommonColors::selectionInList,      &ZrCommonColors::deletedData,
    &ZrCommonColors::highlightingInList,   &ZrCommonColors::postedItemsInDocument,
    &ZrCommonColors::trafficlightRed,      &ZrCommonColors::trafficlightYellow,
    &ZrCommonColors::trafficlightGreen,    &ZrCommonColors::highlightingInInput,
    &ZrCommonColors::highlightingInStatus,
};

// Stored rows for some colours, so that both the table and the defaults answer.
const char kRows[] = "insert into sys_colors (systemId, id_color) values (2, 255);\n"
                     "insert into sys_colors (systemId, id_color) values (7, 15790320);\n"
                     "insert into sys_colors (systemId, id_color) values (9, 65280);\n";

class Setup
{
public:
    static Setup &instance()
    {
        static Setup setup;
        return setup;
    }
    ZrCommonColors *colours() const { return m_colours.get(); }

    ~Setup()
    {
        // The chain's transaction goes before its connection.
        const bool connected = m_colours != nullptr;
        m_colours.reset();
        if (connected)
            disconnectData();
    }

private:
    Setup()
    {
        const std::optional<ProductDatabase> database
            = createProductDatabase(m_folder, QStringLiteral("colours.fdb"), QString::fromLatin1(kRows));
        if (!database || !connectAsData(*database))
            return;
        m_colours = ZrGlobalCommonColorsFactory().factory();
        for (const Getter getter : kGetters)
            ((*m_colours).*getter)();
    }

    QTemporaryDir m_folder;
    std::shared_ptr<ZrCommonColors> m_colours;
};

void BM_Colours(benchmark::State &state)
{
    ZrCommonColors *colours = Setup::instance().colours();
    if (!readyOrSkipped(colours != nullptr, state))
        return;
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize((colours->*kGetters[i % kColours])());
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

void BM_Map(benchmark::State &state)
{
    ZrCommonColors *colours = Setup::instance().colours();
    if (!readyOrSkipped(colours != nullptr, state))
        return;
    QMap<int, QColor> map;
    for (int id = 0; id < kColours; ++id)
        map.insert(id, (colours->*kGetters[id])());
    for (auto _ : state) {
        for (int i = 0; i < kCalls; ++i)
            benchmark::DoNotOptimize(map.value(i % kColours));
    }
    state.SetItemsProcessed(state.iterations() * kCalls);
}

} // namespace

BENCHMARK(BM_Colours)->Name("CommonColors/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Map)->Name("CommonColors/reference")->Unit(benchmark::kMillisecond);
