// main() of every benchmark program: runs the benchmarks and, for each "<Area>/ours" and every
// "<Area>/reference" or "<Area>/reference-<what>" beside it, prints how the project's code
// compares with the natural reference measured in the same run, in CPU time and in wall-clock
// time (the latter is the one that counts where a child or server process does the work).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>

namespace {

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                m_times[run.benchmark_name()]
                    = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        const std::string ours = "/ours";
        for (const auto &[name, time] : m_times) {
            const size_t at = name.find(ours);
            if (at == std::string::npos)
                continue;
            // "<Area>/reference" or "<Area>/reference-<what>", with the same options after it.
            const std::string area = name.substr(0, at) + "/reference";
            const std::string options = name.substr(at + ours.size());
            for (const auto &[other, otherTime] : m_times) {
                if (other.size() < area.size() + options.size()
                    || other.compare(0, area.size(), area) != 0
                    || other.compare(other.size() - options.size(), options.size(), options) != 0)
                    continue;
                const std::string what
                    = other.substr(area.size(), other.size() - area.size() - options.size());
                if ((what.empty() || what[0] == '-') && otherTime.first > 0 && otherTime.second > 0)
                    std::printf(
                        "ratio %s vs %s: %.2f CPU time, %.2f wall-clock time (ours / reference)\n",
                        name.c_str(), other.c_str(), time.first / otherTime.first,
                        time.second / otherTime.second);
            }
        }
    }

private:
    std::map<std::string, std::pair<double, double>> m_times;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
