// Pairs each bounded function's benchmark with the glibc function a caller
// would use instead, and prints the time ratio of every pair after the run.
#ifndef QUORVANTIS_BENCH_BENCH_RATIO_H
#define QUORVANTIS_BENCH_BENCH_RATIO_H

#include <benchmark/benchmark.h>

#include <string>

namespace qvbench {

// Registers fn under `name` with the given argument and notes that its time is
// to be compared with the benchmark registered as `reference`.
void AddCompared(const std::string &name, const std::string &reference, void (*fn)(benchmark::State &),
                 int64_t arg);
// Registers the glibc side of one or more pairs.
void AddReference(const std::string &name, void (*fn)(benchmark::State &), int64_t arg);
// Runs the registered benchmarks, then prints the ratio of every pair; peer
// names the reference column.
int RunWithRatios(int argc, char **argv, const char *peer = "glibc");

} // namespace qvbench

#endif
