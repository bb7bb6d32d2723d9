// sscanf_s and fscanf_s beside glibc's sscanf/fscanf, strtol/strtod and
// std::from_chars, in one run; prints each time as a ratio to glibc's scanf.
//
//   format_in_bench                      Google Benchmark run + ratio table
//   format_in_bench --calls=NAME N       N calls of one case, for callgrind
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bounded/bounded.h"

namespace {

// main joins workload and impl with '/' into the benchmark name, and later uses the same joined
// text to look up the measured time. The cases of one workload must therefore spell it
// identically.
struct Case {
    std::string workload;
    std::string impl;
    std::function<void()> call;
};

int g_int[3];
unsigned g_unsigned;
double g_double;
// Holds 31 characters and a terminator, which is why the scans pass 32u to sscanf_s but a width of
// 31 to glibc.
char g_text[32];

// The from_chars cases hard-code the lengths of INT9 (9) and HEX (8) as end pointers, so a change
// to either string must be carried over there.
const char *const INT9 = "123456789";
const char *const INT3 = "123 456789 -42";
const char *const HEX = "deadbeef";
const char *const WORD = "hello_world_token";
const char *const LOWER = "abcdefghijklmnop,rest";
const char *const FLOAT = "3.14159265358979";

std::string g_numbersPath;

// Sets g_numbersPath, so it must run before any file case is called. The contents depend only on
// the loop counter, so every run scans the same numbers.
void MakeNumbersFile()
{
    // mkstemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pathTemplate[] = "/tmp/format_in_bench_XXXXXX";
    int fd = mkstemp(pathTemplate);
    if (fd < 0) {
        abort();
    }
    FILE *f = fdopen(fd, "w");
    size_t written = 0;
    // Stops at the first number that reaches 1 MiB. One entry is at most 7 bytes, so the file
    // exceeds 1048576 bytes by 6 at most.
    for (unsigned i = 0; written < (1U << 20); ++i) {
        // The product wraps modulo 2^32, which scatters the values: i = 1 gives 435761 and i = 2
        // gives 904226. Every sixteenth number ends a line.
        written += static_cast<size_t>(fprintf(f, "%u%c", (i * 2654435761U) % 1000000, i % 16 == 15 ? '\n' : ' '));
    }
    fclose(f);
    g_numbersPath = pathTemplate;
}

// Opening and closing the file are part of the measured time. Both library functions go through
// this same loop, so their ratio compares like with like.
template <class Scan>
void ScanWholeFile(Scan scan)
{
    FILE *f = fopen(g_numbersPath.c_str(), "r");
    int value = 0;
    // Roughly 150,000 values averaging about 500,000 add up to some 7.5e10, beyond the range of a
    // 32-bit integer.
    long sum = 0;
    while (scan(f, &value) == 1) {
        sum += value;
    }
    benchmark::DoNotOptimize(sum);
    fclose(f);
}

// Each workload needs a "glibc sscanf" or "glibc fscanf" entry, because main divides by that time.
std::vector<Case> Cases()
{
    return {
        {"%d of 9 digits", "sscanf_s", [] { sscanf_s(INT9, "%d", &g_int[0]); }},
        {"%d of 9 digits", "glibc sscanf", [] { sscanf(INT9, "%d", &g_int[0]); }},
        {"%d of 9 digits", "strtol", [] { g_int[0] = static_cast<int>(strtol(INT9, nullptr, 10)); }},
        {"%d of 9 digits", "from_chars", [] { std::from_chars(INT9, INT9 + 9, g_int[0]); }},

        {"%d %d %d", "sscanf_s", [] { sscanf_s(INT3, "%d %d %d", &g_int[0], &g_int[1], &g_int[2]); }},
        {"%d %d %d", "glibc sscanf", [] { sscanf(INT3, "%d %d %d", &g_int[0], &g_int[1], &g_int[2]); }},
        {"%d %d %d", "strtol", [] {
             // Each strtol skips leading blanks and moves end past the digits it used, so the next
             // call resumes there: 123, then 456789, then -42.
             char *end;
             g_int[0] = static_cast<int>(strtol(INT3, &end, 10));
             g_int[1] = static_cast<int>(strtol(end, &end, 10));
             g_int[2] = static_cast<int>(strtol(end, &end, 10));
         }},

        {"%x", "sscanf_s", [] { sscanf_s(HEX, "%x", &g_unsigned); }},
        {"%x", "glibc sscanf", [] { sscanf(HEX, "%x", &g_unsigned); }},
        {"%x", "strtoul", [] { g_unsigned = static_cast<unsigned>(strtoul(HEX, nullptr, 16)); }},
        {"%x", "from_chars", [] { std::from_chars(HEX, HEX + 8, g_unsigned, 16); }},

        {"%s into 32 bytes", "sscanf_s", [] { sscanf_s(WORD, "%s", g_text, 32u); }},
        {"%s into 32 bytes", "glibc sscanf", [] { sscanf(WORD, "%31s", g_text); }},
        {"%31s into 32 bytes", "sscanf_s", [] { sscanf_s(WORD, "%31s", g_text, 32u); }},
        {"%31s into 32 bytes", "glibc sscanf", [] { sscanf(WORD, "%31s", g_text); }},

        {"%[a-z]", "sscanf_s", [] { sscanf_s(LOWER, "%[a-z]", g_text, 32u); }},
        {"%[a-z]", "glibc sscanf", [] { sscanf(LOWER, "%31[a-z]", g_text); }},
        {"%31[a-z]", "sscanf_s", [] { sscanf_s(LOWER, "%31[a-z]", g_text, 32u); }},
        {"%31[a-z]", "glibc sscanf", [] { sscanf(LOWER, "%31[a-z]", g_text); }},

        {"%lf", "sscanf_s", [] { sscanf_s(FLOAT, "%lf", &g_double); }},
        {"%lf", "glibc sscanf", [] { sscanf(FLOAT, "%lf", &g_double); }},
        {"%lf", "strtod", [] { g_double = strtod(FLOAT, nullptr); }},
        {"%lf", "from_chars", [] { std::from_chars(FLOAT, FLOAT + strlen(FLOAT), g_double); }},

        {"1 MiB file of %d", "fscanf_s", [] { ScanWholeFile([](FILE *f, int *v) { return fscanf_s(f, "%d", v); }); }},
        {"1 MiB file of %d", "glibc fscanf", [] { ScanWholeFile([](FILE *f, int *v) { return fscanf(f, "%d", v); }); }},
    };
}

// Prints the usual console output and also keeps one time per benchmark name, which main reads
// once all runs are over.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        // The median of the repetitions when there are any, else the one run.
        for (const Run &run : runs) {
            const std::string name = run.run_name.str();
            // A median replaces whatever is stored, while a plain run is stored only under a new
            // name. Later repetitions therefore cannot displace a median.
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median") {
                    times_[name] = run.GetAdjustedRealTime();
                }
            } else if (times_.find(name) == times_.end()) {
                times_[name] = run.GetAdjustedRealTime();
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Returns 0 for a benchmark that did not run, which main takes as the sign to leave out its
    // row.
    double Time(const std::string &name) const
    {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv)
{
    MakeNumbersFile();
    std::vector<Case> cases = Cases();
    // The 8 is the length of "--calls=", and the rest of the argument is the full name, such as
    // "%x/strtoul". This path never enters the benchmark library.
    if (argc == 3 && strncmp(argv[1], "--calls=", 8) == 0) {
        std::string name = argv[1] + 8;
        long n = atol(argv[2]);
        for (const Case &c : cases) {
            if (c.workload + "/" + c.impl == name) {
                for (long i = 0; i < n; ++i) {
                    c.call();
                }
            }
        }
        remove(g_numbersPath.c_str());
        return 0;
    }
    for (const Case &c : cases) {
        auto call = c.call;
        benchmark::RegisterBenchmark((c.workload + "/" + c.impl).c_str(), [call](benchmark::State &state) {
            for (auto _ : state) {
                call();
                // Makes the compiler assume that the globals are read here, so the stores of the
                // call just made cannot be dropped.
                benchmark::ClobberMemory();
            }
        });
    }
    // Defaults that hold up on a shared machine: interleaved repetitions,
    // compared by their medians. Flags given on the command line win.
    std::vector<char *> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char minTime[] = "--benchmark_min_time=0.05";
    // Inserted right after the program name, ahead of the user's flags, since the last occurrence
    // of a flag takes effect.
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates, minTime});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\n%-20s %-14s %12s %10s\n", "workload", "function", "time (ns)", "vs glibc");
    for (const Case &c : cases) {
        std::string glibc = c.workload + (c.workload.find("file") != std::string::npos ? "/glibc fscanf" : "/glibc sscanf");
        double base = reporter.Time(glibc);
        double t = reporter.Time(c.workload + "/" + c.impl);
        // A filter on the command line can exclude cases. If only the glibc case was excluded, the
        // row still appears, with a ratio of 0.
        if (t == 0) {
            continue;
        }
        printf("%-20s %-14s %12.1f %9.2fx\n", c.workload.c_str(), c.impl.c_str(), t, base == 0 ? 0 : t / base);
    }
    remove(g_numbersPath.c_str());
    return 0;
}
