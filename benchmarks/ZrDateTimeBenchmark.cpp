// Date parsing against QDateTime::fromString with the same format. The detection reads
// "yyyy-M-d" texts, the tenth default format, so each text first fails nine formats; its
// reference is the one parse with the right format.
#include "ZrDateTimeUtilities.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <random>

namespace {

// Texts parsed per iteration; also the factor that turns iterations into items.
constexpr int Texts = 100000;

// Draws days evenly from 1900 to 2099, both ends included. The fixed seed gives the same list for
// the same format on each call, so ours and its reference parse identical texts.
QStringList dateTexts(const QString &format)
{
    std::mt19937 random(1987);
    std::uniform_int_distribution<qint64> day(QDate(1900, 1, 1).toJulianDay(), QDate(2099, 12, 31).toJulianDay());
    QStringList texts;
    texts.reserve(Texts);
    for (int i = 0; i < Texts; ++i)
        texts.append(QDate::fromJulianDay(day(random)).toString(format));
    return texts;
}

void parseDateTime_ours(benchmark::State &state)
{
    // Day and month carry no leading zero: 5 March 1987 reads "5.3.1987".
    const QString format = QStringLiteral("d.M.yyyy");
    const QStringList texts = dateTexts(format);
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(ZrDateTimeUtilities::ParseDateTime(text, format, 2000));
    }
    // Counts single texts, so the reported rate is dates per second, not passes over the list.
    state.SetItemsProcessed(int64_t(state.iterations()) * Texts);
}

void parseDateTime_reference(benchmark::State &state)
{
    const QString format = QStringLiteral("d.M.yyyy");
    const QStringList texts = dateTexts(format);
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(QDateTime::fromString(text, format));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Texts);
}

void parseDateTimeDetectFormat_ours(benchmark::State &state)
{
    const QStringList texts = dateTexts(QStringLiteral("yyyy-M-d"));
    // Declared outside the loop so that the check after it can see the format left by the last
    // call.
    QString detected;
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(ZrDateTimeUtilities::ParseDateTimeDetectFormat(text, &detected, 2000));
    }
    // Guards the comparison: had another format matched, a different number of failed attempts
    // would have been timed. Checked once after the loop, it costs no measured time.
    if (detected != QLatin1String("yyyy-M-d"))
        state.SkipWithError("the texts were not detected as yyyy-M-d");
    state.SetItemsProcessed(int64_t(state.iterations()) * Texts);
}

void parseDateTimeDetectFormat_reference(benchmark::State &state)
{
    // Given the right format at once, so the gap to ours shows the cost of the search.
    const QString format = QStringLiteral("yyyy-M-d");
    const QStringList texts = dateTexts(format);
    for (auto _ : state) {
        for (const QString &text : texts)
            benchmark::DoNotOptimize(QDateTime::fromString(text, format));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * Texts);
}

} // namespace

BENCHMARK(parseDateTime_ours)->Name("ParseDateTime/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(parseDateTime_reference)->Name("ParseDateTime/reference")->Unit(benchmark::kMillisecond);
// Each ours and reference pair shares the name before the slash, which keeps the two rows together
// in the report.
BENCHMARK(parseDateTimeDetectFormat_ours)->Name("ParseDateTimeDetectFormat/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(parseDateTimeDetectFormat_reference)->Name("ParseDateTimeDetectFormat/reference")->Unit(benchmark::kMillisecond);
