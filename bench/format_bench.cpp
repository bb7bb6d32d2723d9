// Formatted output beside the platform's snprintf, stb_sprintf and {fmt}'s
// format_to_n on the same workloads, in one run; prints each one's time as a
// ratio to the platform's.
//
//   format_bench                      Google Benchmark run, then the ratio table
//                                     (add --benchmark_repetitions=5: the fastest
//                                     repetition of each goes into the table)
//   format_bench --calls W I N        only workload W of implementation I, N times
//                                     (for instruction counts under callgrind)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <string>
#include <vector>

#define STB_SPRINTF_IMPLEMENTATION
#include <stb/stb_sprintf.h>

#include <fmt/format.h>

#include "bounded/bounded.h"

namespace {

// Larger than any output below, so no call truncates and each returns its full length. For g_wide
// it counts wide characters, not bytes.
constexpr size_t kBuf = 256;
char g_buf[kBuf];
wchar_t g_wide[kBuf];

int g_int9 = 123456789;
int g_int2 = 42;
unsigned g_hex = 0xBEEF;
// Prints as 20 characters, 19 digits and the sign.
long long g_ll = -1234567890123456789LL;
void *g_ptr = reinterpret_cast<void *>(0x7ffd1234abcdULL);
const char *g_key = "temperature";
const char *g_name = "speaker_left";
char g_char = 'Q';
double g_real = 3.14159265;
double g_big = 6.02214076e23;
double g_huge = 1.7e300;
const wchar_t *g_wname = L"receiver";

// Shared by the three printf-style peers. The {fmt} call spells out the same text in its own
// syntax, so a change here has to be made there as well. With the values above the output has 78
// characters.
const char *const kMixed = "device=%s id=%d mask=%08x tag=%c and some fixed text after";  // 60 characters

// The values index both kImplNames and Workload::run, so the three must keep one order. The
// platform comes first, which lets the result table start its loop at kOurs, and kImplCount must
// stay last.
enum Impl { kGlibc, kOurs, kStb, kFmt, kImplCount };
const char *const kImplNames[] = {"glibc", "ours", "stb", "fmt"};

struct Workload {
    // Serves as table label, as part of the benchmark name and as the W argument of --calls, so it
    // has to be unique.
    std::string name;
    // Only printed beside the results; missing it does not change the exit status.
    double goal;  // for ours, as a ratio to the platform
    // Each function returns the number of characters formatted. The platform's and ours must be
    // present, because main calls both without testing them. The indirect call adds its cost to
    // every peer's time, which pulls the ratios slightly toward 1.
    std::function<int()> run[kImplCount];  // an empty one: no such peer
};

// Each call is made on values the optimizer cannot see through.
template <class T>
T Opaque(T value)
{
    // Makes the compiler assume the value may have changed, so it cannot format a known constant
    // ahead of time. For a string only the pointer is hidden this way.
    benchmark::DoNotOptimize(value);
    return value;
}

// The initializers are positional: platform, ours, stb, {fmt}, as in Impl. The lambdas capture
// nothing and work on the globals, so they remain valid after this function returns.
std::vector<Workload> MakeWorkloads()
{
    std::vector<Workload> w;
    // format_to_n returns an object whose size is the length before any truncation, which matches
    // what snprintf returns. Unlike snprintf it writes no terminating zero.
    w.push_back({"%d 9 digits", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%d", Opaque(g_int9)); },
                  [] { return sprintf_s(g_buf, kBuf, "%d", Opaque(g_int9)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%d", Opaque(g_int9)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{}", Opaque(g_int9)).size); }}});
    // With two digits to convert, most of the time goes to parsing the format and entering the
    // call, which the 9-digit workload shows less clearly.
    w.push_back({"%d 2 digits", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%d", Opaque(g_int2)); },
                  [] { return sprintf_s(g_buf, kBuf, "%d", Opaque(g_int2)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%d", Opaque(g_int2)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{}", Opaque(g_int2)).size); }}});
    // Zero padding: 0xBEEF becomes 0000beef.
    w.push_back({"%08x", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%08x", Opaque(g_hex)); },
                  [] { return sprintf_s(g_buf, kBuf, "%08x", Opaque(g_hex)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%08x", Opaque(g_hex)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{:08x}", Opaque(g_hex)).size); }}});
    w.push_back({"%lld", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%lld", Opaque(g_ll)); },
                  [] { return sprintf_s(g_buf, kBuf, "%lld", Opaque(g_ll)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%lld", Opaque(g_ll)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{}", Opaque(g_ll)).size); }}});
    w.push_back({"%p", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%p", Opaque(g_ptr)); },
                  [] { return sprintf_s(g_buf, kBuf, "%p", Opaque(g_ptr)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%p", Opaque(g_ptr)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{}", fmt::ptr(Opaque(g_ptr))).size); }}});
    // Several short pieces in one call: the result is temperature=42;speaker_left, 27 characters.
    w.push_back({"%s=%d;%s", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%s=%d;%s", Opaque(g_key), Opaque(g_int2), Opaque(g_name)); },
                  [] { return sprintf_s(g_buf, kBuf, "%s=%d;%s", Opaque(g_key), Opaque(g_int2), Opaque(g_name)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%s=%d;%s", Opaque(g_key), Opaque(g_int2), Opaque(g_name)); },
                  [] {
                      return static_cast<int>(
                          fmt::format_to_n(g_buf, kBuf, "{}={};{}", Opaque(g_key), Opaque(g_int2), Opaque(g_name)).size);
                  }}});
    // Padding on both sides: the 12-letter name gets 8 spaces after it and 42 gets 3 before it, 28
    // characters in all. The {fmt} version states both alignments to give the same layout.
    w.push_back({"%-20s|%5d|%c", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%-20s|%5d|%c", Opaque(g_name), Opaque(g_int2), Opaque(g_char)); },
                  [] { return sprintf_s(g_buf, kBuf, "%-20s|%5d|%c", Opaque(g_name), Opaque(g_int2), Opaque(g_char)); },
                  [] {
                      return stbsp_snprintf(g_buf, kBuf, "%-20s|%5d|%c", Opaque(g_name), Opaque(g_int2), Opaque(g_char));
                  },
                  [] {
                      return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{:<20}|{:>5}|{}", Opaque(g_name),
                                                               Opaque(g_int2), Opaque(g_char))
                                                  .size);
                  }}});
    w.push_back({"60-char mixed", 0.6,
                 {[] {
                      return snprintf(g_buf, kBuf, kMixed, Opaque(g_name), Opaque(g_int9), Opaque(g_hex), Opaque(g_char));
                  },
                  [] {
                      return sprintf_s(g_buf, kBuf, kMixed, Opaque(g_name), Opaque(g_int9), Opaque(g_hex), Opaque(g_char));
                  },
                  [] {
                      return stbsp_snprintf(g_buf, kBuf, kMixed, Opaque(g_name), Opaque(g_int9), Opaque(g_hex),
                                            Opaque(g_char));
                  },
                  [] {
                      return static_cast<int>(
                          fmt::format_to_n(g_buf, kBuf, "device={} id={} mask={:08x} tag={} and some fixed text after",
                                           Opaque(g_name), Opaque(g_int9), Opaque(g_hex), Opaque(g_char))
                              .size);
                  }}});
    w.push_back({"%.3f", 0.6,
                 {[] { return snprintf(g_buf, kBuf, "%.3f", Opaque(g_real)); },
                  [] { return sprintf_s(g_buf, kBuf, "%.3f", Opaque(g_real)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%.3f", Opaque(g_real)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{:.3f}", Opaque(g_real)).size); }}});
    // Six decimals by default, so the value is rounded to 6.022141e+23.
    w.push_back({"%e", 0.4,
                 {[] { return snprintf(g_buf, kBuf, "%e", Opaque(g_big)); },
                  [] { return sprintf_s(g_buf, kBuf, "%e", Opaque(g_big)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%e", Opaque(g_big)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{:e}", Opaque(g_big)).size); }}});
    // Six significant digits by default, giving 3.14159, where %.3f of the same value gives 3.142.
    w.push_back({"%g", 1.0,
                 {[] { return snprintf(g_buf, kBuf, "%g", Opaque(g_real)); },
                  [] { return sprintf_s(g_buf, kBuf, "%g", Opaque(g_real)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%g", Opaque(g_real)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{:g}", Opaque(g_real)).size); }}});
    // Too large for the integer scaling: std::to_chars renders it.
    w.push_back({"%.3e of 1.7e300", 1.0,
                 {[] { return snprintf(g_buf, kBuf, "%.3e", Opaque(g_huge)); },
                  [] { return sprintf_s(g_buf, kBuf, "%.3e", Opaque(g_huge)); },
                  [] { return stbsp_snprintf(g_buf, kBuf, "%.3e", Opaque(g_huge)); },
                  [] { return static_cast<int>(fmt::format_to_n(g_buf, kBuf, "{:.3e}", Opaque(g_huge)).size); }}});
    // The two null entries become empty functions, which the loops in main and RunCalls skip.
    w.push_back({"wide %.3f", 1.0,
                 {[] { return swprintf(g_wide, kBuf, L"%.3f", Opaque(g_real)); },
                  [] { return swprintf_s(g_wide, kBuf, L"%.3f", Opaque(g_real)); }, nullptr, nullptr}});
    // %ls takes a wide string. The output is id=123456789 name=receiver hex=beef, 35 characters.
    w.push_back({"wide id=%d name=%ls hex=%x", 0.6,
                 {[] { return swprintf(g_wide, kBuf, L"id=%d name=%ls hex=%x", Opaque(g_int9), Opaque(g_wname),
                                       Opaque(g_hex)); },
                  [] { return swprintf_s(g_wide, kBuf, L"id=%d name=%ls hex=%x", Opaque(g_int9), Opaque(g_wname),
                                         Opaque(g_hex)); },
                  nullptr, nullptr}});
    return w;
}

// Keeps every run's time per iteration, by name, for the ratio table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The library may call this several times in a run, so the times are merged into the map
    // instead of replacing it.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // The fastest repetition: the least disturbed by the rest of the machine.
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                // This is the registered name without the suffixes the library adds for settings,
                // so it equals what BenchName builds.
                const std::string name = run.run_name.function_name;
                auto it = nanos_.find(name);
                const double t = run.GetAdjustedRealTime();
                // With repetitions of 21, 19 and 20 ns the table gets 19. Aggregate rows such as
                // the mean were left out above, so they cannot take the place of a real run.
                if (it == nanos_.end() || t < it->second) {
                    nanos_[name] = t;
                }
            }
        }
        // The base class prints the usual console rows; without this call they would be lost.
        ConsoleReporter::ReportRuns(runs);
    }
    // Returns 0 for a benchmark that did not run or failed, and the table in main treats 0 as no
    // result.
    double Nanos(const std::string &name) const
    {
        auto it = nanos_.find(name);
        return it == nanos_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> nanos_;
};

// Registration and lookup both go through here, so the names cannot drift apart. An example is "%d
// 9 digits/ours".
std::string BenchName(const Workload &w, int impl)
{
    return w.name + "/" + kImplNames[impl];
}

// Runs one function n times without the benchmark library's timing loop. Names must match exactly;
// an unknown one gives status 2.
int RunCalls(const std::vector<Workload> &workloads, const std::string &workload, const std::string &impl, long n)
{
    for (const Workload &w : workloads) {
        for (int i = 0; i < kImplCount; ++i) {
            // The last test refuses a peer the workload does not have, such as stb for the wide
            // ones, which then ends in the error message.
            if (w.name == workload && impl == kImplNames[i] && w.run[i]) {
                // Adding up and printing the lengths uses every result and gives a quick check:
                // 1000 calls of the 9-digit workload print 9000.
                long sum = 0;
                for (long k = 0; k < n; ++k) {
                    sum += w.run[i]();
                }
                printf("%ld characters\n", sum);
                return 0;
            }
        }
    }
    fprintf(stderr, "no workload \"%s\" for \"%s\"\n", workload.c_str(), impl.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    const std::vector<Workload> workloads = MakeWorkloads();
    // Handled before the length check and the registrations, so their work stays out of the
    // instruction count.
    if (argc == 5 && strcmp(argv[1], "--calls") == 0) {
        return RunCalls(workloads, argv[2], argv[3], atol(argv[4]));
    }
    // The outputs must agree before their times mean anything.
    for (const Workload &w : workloads) {
        // Compares lengths only, not the text, and only for ours; the other two peers may format
        // differently, as %p can. A mismatch ends the program before anything is timed.
        if (w.run[kOurs]() != w.run[kGlibc]()) {
            fprintf(stderr, "workload %s: lengths differ from the platform's\n", w.name.c_str());
            return 1;
        }
    }
    for (const Workload &w : workloads) {
        for (int i = 0; i < kImplCount; ++i) {
            if (w.run[i]) {
                // A copy, which the registered lambda then holds by value, because the benchmark
                // runs long after this loop variable is gone.
                const auto run = w.run[i];
                benchmark::RegisterBenchmark(BenchName(w, i).c_str(), [run](benchmark::State &state) {
                    for (auto _ : state) {
                        benchmark::DoNotOptimize(run());
                        benchmark::ClobberMemory();
                    }
                });
            }
        }
    }
    // Takes the library's own flags, such as a filter or a repetition count, which have to be
    // known before the run below.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Passing the reporter makes it receive the results, so its map is filled when this returns.
    benchmark::RunSpecifiedBenchmarks(&reporter);

    printf("\n%-28s %10s %10s %10s %10s   goal for ours\n", "workload (time / glibc)", "glibc ns", "ours", "stb",
           "fmt");
    for (const Workload &w : workloads) {
        const double base = reporter.Nanos(BenchName(w, kGlibc));
        // A filter can leave out the platform's run. The row is then skipped, since there is
        // nothing to divide by.
        if (base <= 0) {
            continue;
        }
        printf("%-28s %10.1f", w.name.c_str(), base);
        for (int i = kOurs; i < kImplCount; ++i) {
            // Both a missing peer and one that was filtered out end up as 0 and print a dash.
            const double t = w.run[i] ? reporter.Nanos(BenchName(w, i)) : 0;
            if (t > 0) {
                // A ratio below 1 means faster than the platform: 30 ns against 50 ns prints
                // 0.60x. Nine columns and the x fill the same ten as the heading and the dash.
                printf(" %9.2fx", t / base);
            } else {
                printf(" %10s", "-");
            }
        }
        printf("   <= %.2fx\n", w.goal);
    }
    return 0;
}
