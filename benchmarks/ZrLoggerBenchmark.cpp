// The logger against log4cpp called directly, both writing the same line through the same
// kind of appender to /dev/null.
#include "ZrLogger.h"

#include <benchmark/benchmark.h>

#include <log4cpp/Category.hh>
#include <log4cpp/FileAppender.hh>
#include <log4cpp/PatternLayout.hh>

namespace {

// Categories are shared by name across the process, and the benchmark library may call a function
// several times while settling its iteration count. The null check keeps later calls from adding a
// second appender, which would write each line twice.
log4cpp::Category &prepare(const std::string &name)
{
    log4cpp::Category &category = log4cpp::Category::getInstance(name);
    if (category.getAppender() == nullptr) {
        auto *appender = new log4cpp::FileAppender(name, "/dev/null");
        auto *layout = new log4cpp::PatternLayout();
        layout->setConversionPattern("%d [%p] %m%n");
        appender->setLayout(layout);
        // Passed as a pointer, the appender now belongs to the category, as the layout does to the
        // appender, so neither is deleted here.
        category.addAppender(appender);
        // Without this, lines would also go to the appenders of parent categories.
        category.setAdditivity(false);
        // INFO lets the enabled pair write and makes the DEBUG checks of the disabled pair come
        // out false.
        category.setPriority(log4cpp::Priority::INFO);
    }
    return category;
}

// Qt's default handler would print every mirrored message.
void silent(QtMsgType, const QMessageLogContext &, const QString &) {}

void enabledMessage_ours(benchmark::State &state)
{
    prepare("Bench.Ours");
    qInstallMessageHandler(silent);
    const ZrLogger logger("Bench", "Ours.cpp");
    const QString message = QStringLiteral("Opened database, Path: /var/lib/corvella/data.fdb");
    for (auto _ : state)
        logger.log(ZrLogger::Info, "ZrBench::run", 42, message);
    // Passing null restores Qt's default handler for the benchmarks that follow.
    qInstallMessageHandler(nullptr);
}

void enabledMessage_reference(benchmark::State &state)
{
    log4cpp::Category &category = prepare("Bench.Reference");
    const QString message = QStringLiteral("Opened database, Path: /var/lib/corvella/data.fdb");
    // The text is built inside the loop so its formatting is timed too, giving "{ZrBench::run-42}
    // Opened database, ...". The message is filled in last, so a "%1" within it would stay as it
    // is.
    for (auto _ : state)
        category.log(log4cpp::Priority::INFO,
                     QStringLiteral("{%1-%2} %3").arg(QLatin1String("ZrBench::run")).arg(42).arg(message).toStdString());
}

void disabledLevel_ours(benchmark::State &state)
{
    prepare("Bench.Ours");
    const ZrLogger logger("Bench", "Ours.cpp");
    for (auto _ : state)
        benchmark::DoNotOptimize(logger.canLog(ZrLogger::Debug));
}

void disabledLevel_reference(benchmark::State &state)
{
    log4cpp::Category &category = prepare("Bench.Reference");
    for (auto _ : state)
        benchmark::DoNotOptimize(category.isPriorityEnabled(log4cpp::Priority::DEBUG));
}

} // namespace

BENCHMARK(enabledMessage_ours)->Name("EnabledMessage/ours");
BENCHMARK(enabledMessage_reference)->Name("EnabledMessage/reference");
BENCHMARK(disabledLevel_ours)->Name("DisabledLevel/ours");
BENCHMARK(disabledLevel_reference)->Name("DisabledLevel/reference");
