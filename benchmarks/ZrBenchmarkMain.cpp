// main() of every benchmark program: runs the benchmarks and, for each pair named
// "<Area>/ours" and "<Area>/reference", prints how the project's code compares with the
// natural reference measured in the same run, in CPU time and in wall-clock time (the latter is
// the one that counts where a server process does part of the work).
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
                m_times[run.benchmark_name()] = {run.GetAdjustedCPUTime(), run.GetAdjustedRealTime()};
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
            std::string reference = name;
            reference.replace(at, ours.size(), "/reference");
            const auto it = m_times.find(reference);
            if (it != m_times.end() && it->second.first > 0 && it->second.second > 0)
                std::printf("ratio %s: %.2f CPU time, %.2f wall-clock time (ours / reference)\n", name.c_str(),
                            time.first / it->second.first, time.second / it->second.second);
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
