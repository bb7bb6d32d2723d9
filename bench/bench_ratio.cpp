#include "bench/bench_ratio.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace qvbench {
namespace {

struct Pair {
    std::string name;
    std::string reference;
};

std::vector<Pair> &Pairs()
{
    static std::vector<Pair> pairs;
    return pairs;
}

void Configure(benchmark::internal::Benchmark *b, int64_t arg)
{
    // A fixed iteration count, for instruction counts under callgrind
    // (bench/bounded_callgrind.sh): the difference of two counts is exact.
    if (const char *fixed = std::getenv("QVBENCH_ITERATIONS")) {
        b->Arg(arg)->Iterations(std::atoll(fixed))->Repetitions(1);
        return;
    }
    // Medians of a few short repetitions: steadier than one long run on a
    // shared machine, and the whole program stays under a minute.
    b->Arg(arg)->MinTime(0.05)->Repetitions(5)->ReportAggregatesOnly(true);
}

// Keeps the console output and remembers each benchmark's median time.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!run.error_occurred && (median || run.run_type == Run::RT_Iteration)) {
                times_[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(const char *peer) const
    {
        const std::string peerNs = std::string(peer) + " ns";
        std::printf("\n%-28s %-22s %10s %10s %7s\n", "function", peer, "ns", peerNs.c_str(), "ratio");
        for (const Pair &p : Pairs()) {
            const auto ours = times_.find(p.name);
            const auto ref = times_.find(p.reference);
            if (ours == times_.end() || ref == times_.end() || ref->second <= 0) {
                continue; // filtered out of this run
            }
            std::printf("%-28s %-22s %10.2f %10.2f %7.3f\n", p.name.c_str(), p.reference.c_str(), ours->second,
                        ref->second, ours->second / ref->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

void AddCompared(const std::string &name, const std::string &reference, void (*fn)(benchmark::State &), int64_t arg)
{
    const std::string full = name + "/" + std::to_string(arg);
    Configure(benchmark::RegisterBenchmark(name.c_str(), fn), arg);
    Pairs().push_back({full, reference + "/" + std::to_string(arg)});
}

void AddReference(const std::string &name, void (*fn)(benchmark::State &), int64_t arg)
{
    Configure(benchmark::RegisterBenchmark(name.c_str(), fn), arg);
}

} // namespace qvbench

int qvbench::RunWithRatios(int argc, char **argv, const char *peer)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(peer);
    benchmark::Shutdown();
    return 0;
}
