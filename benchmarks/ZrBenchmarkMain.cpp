// main() of every benchmark program: runs the benchmarks and, for each "<Area>/ours" and every
// "<Area>/reference" or "<Area>/reference-<what>" beside it, prints how the project's code
// compares with the natural reference measured in the same run, in CPU time and in wall-clock
// time (the latter is the one that counts where a child or server process does the work).
// What the code under test writes to stdout and stderr (its log) goes to a file in the temporary
// folder, named on stderr at the start, so that the results and the ratios are the last lines.
#include <benchmark/benchmark.h>

#include <ext/stdio_filebuf.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        GetOutputStream().flush();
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
                if ((what.empty() || what[0] == '-') && otherTime.first > 0 && otherTime.second > 0) {
                    char line[512];
                    std::snprintf(
                        line, sizeof line,
                        "ratio %s vs %s: %.2f CPU time, %.2f wall-clock time (ours / reference)\n",
                        name.c_str(), other.c_str(), time.first / otherTime.first,
                        time.second / otherTime.second);
                    GetOutputStream() << line;
                }
            }
        }
        GetOutputStream().flush();
    }

private:
    std::map<std::string, std::pair<double, double>> m_times;
};

// The log file; removed at exit when nothing was written to it.
std::string s_logPath;

void removeEmptyLog()
{
    struct stat status {};
    if (::stat(s_logPath.c_str(), &status) == 0 && status.st_size == 0)
        ::unlink(s_logPath.c_str());
}

// Points stdout and stderr at a new log file; the reporter keeps the console through copies
// of both made before. Without a file everything stays on the console.
class LogToFile
{
public:
    explicit LogToFile(const char *program)
    {
        const char *folder = std::getenv("TMPDIR");
        std::string name = program;
        name = name.substr(name.rfind('/') + 1);
        std::string path = std::string(folder && *folder ? folder : "/tmp") + "/" + name + "-XXXXXX.log";
        const int log = ::mkstemps(path.data(), 4);
        if (log < 0)
            return;
        std::cout.flush();
        std::fflush(nullptr);
        const int out = ::dup(STDOUT_FILENO);
        const int err = ::dup(STDERR_FILENO);
        if (out < 0 || err < 0) {
            ::close(log);
            ::unlink(path.c_str());
            return;
        }
        std::fprintf(stderr, "%s: log output in %s\n", name.c_str(), path.c_str());
        ::dup2(log, STDOUT_FILENO);
        ::dup2(log, STDERR_FILENO);
        ::close(log);
        s_logPath = path;
        std::atexit(removeEmptyLog);
        m_outBuffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(out, std::ios::out);
        m_errBuffer = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(err, std::ios::out);
        m_out = std::make_unique<std::ostream>(m_outBuffer.get());
        m_err = std::make_unique<std::ostream>(m_errBuffer.get());
        m_err->setf(std::ios::unitbuf);
    }

    std::ostream *out() const { return m_out ? m_out.get() : &std::cout; }
    std::ostream *err() const { return m_err ? m_err.get() : &std::cerr; }

private:
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> m_outBuffer;
    std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> m_errBuffer;
    std::unique_ptr<std::ostream> m_out;
    std::unique_ptr<std::ostream> m_err;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    LogToFile log(argv[0]);
    RatioReporter reporter;
    reporter.SetOutputStream(log.out());
    reporter.SetErrorStream(log.err());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
