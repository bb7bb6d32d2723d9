// strcpy_s, strncpy_s and strcat_s beside the glibc calls a caller would make
// instead, on the same strings of 15, 100 and 256 characters; "floor:" rows
// are the copies on the platform's strnlen and memcpy with nothing checked.
#include <cstring>

#include "bench/bench_ratio.h"
#include "bench/call_floor.h"
#include "bounded/bounded.h"

namespace {

// The largest need is the append: 16 + 256 characters and a terminator take 273 bytes.
constexpr size_t kBuffer = 512;
constexpr size_t kPrefix = 16; // what strcat appends to
// The position in this table is also the row in gSrc, and the value is the benchmark's argument,
// so a new length needs another row there and a higher loop bound.
constexpr int64_t kLengths[] = {15, 100, 256};
char gSrc[3][kBuffer]; // one string of each length
char gDst[kBuffer];

// Maps the benchmark's argument back to its string. Callers do this before their timed loop, so
// the search costs nothing in the results.
const char *Source(benchmark::State &state)
{
    for (size_t i = 0; i < 3; ++i) {
        if (kLengths[i] == state.range(0)) {
            return gSrc[i];
        }
    }
    // The registrations below pass only lengths from the table, so this return just completes the
    // function.
    return gSrc[0];
}

void BenchStrcpyS(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(strcpy_s(gDst, sizeof(gDst), src));
        benchmark::ClobberMemory();
    }
}

void BenchStrcpy(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        // strcpy has no limit of its own; the longest string takes 257 of the 512 bytes.
        benchmark::DoNotOptimize(strcpy(gDst, src));
        benchmark::ClobberMemory();
    }
}

// The floor of strcpy_s: strnlen and memcpy behind a call, nothing checked.
void BenchFloorStrcpy(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloorStrcpy(gDst, sizeof(gDst), src));
        benchmark::ClobberMemory();
    }
}

void BenchFloorStrncpy(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        // The count is 511, one below the buffer size, which leaves room for the terminator that
        // is stored after the copy. The strings are shorter, so none is cut.
        benchmark::DoNotOptimize(FloorStrncpy(gDst, sizeof(gDst), src, sizeof(gDst) - 1));
        benchmark::ClobberMemory();
    }
}

void BenchStrncpyS(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(strncpy_s(gDst, sizeof(gDst), src, sizeof(gDst) - 1));
        benchmark::ClobberMemory();
    }
}

// The bounded copy written by hand: measure, copy, terminate.
void BenchStrnlenMemcpy(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        // The limit of 511 keeps gDst[len] inside the buffer even for a source with no terminator
        // in reach. For the 100-character string, len is 100 and the zero goes to index 100.
        const size_t len = strnlen(src, sizeof(gDst) - 1);
        memcpy(gDst, src, len);
        gDst[len] = '\0';
        benchmark::ClobberMemory();
    }
}

void BenchStrcatS(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        // Cuts off what the last pass appended. Without it the string would grow on every pass:
        // with 100 characters it would go 116, 216, 316, 416, and the fifth append would run past
        // the buffer.
        gDst[kPrefix] = '\0';
        benchmark::DoNotOptimize(strcat_s(gDst, sizeof(gDst), src));
        benchmark::ClobberMemory();
    }
}

void BenchStrcat(benchmark::State &state)
{
    const char *src = Source(state);
    for (auto _ : state) {
        gDst[kPrefix] = '\0';
        benchmark::DoNotOptimize(strcat(gDst, src));
        benchmark::ClobberMemory();
    }
}

// Fills the strings before registering anything, all of it ahead of main.
const bool gRegistered = [] {
    for (size_t i = 0; i < 3; ++i) {
        const size_t length = static_cast<size_t>(kLengths[i]);
        for (size_t c = 0; c < length; ++c) {
            // The letters repeat after z: index 25 gives z and index 26 gives a again. No zero
            // byte occurs before the terminator, so the measured length is the one in the table.
            gSrc[i][c] = static_cast<char>('a' + c % 26);
        }
        gSrc[i][length] = '\0';
    }
    // An append looks for the end from the start of gDst, so the bytes before kPrefix must not be
    // zero.
    memset(gDst, 'p', kPrefix);
    for (int64_t len : kLengths) {
        qvbench::AddReference("strcpy", BenchStrcpy, len);
        qvbench::AddCompared("strcpy_s", "strcpy", BenchStrcpyS, len);
        qvbench::AddCompared("floor:strcpy_s", "strcpy", BenchFloorStrcpy, len);
        // strncpy_s is paired with the handwritten bounded copy, which also measures up to a
        // limit, while strcpy_s is paired with plain strcpy.
        qvbench::AddReference("strnlen+memcpy", BenchStrnlenMemcpy, len);
        qvbench::AddCompared("strncpy_s", "strnlen+memcpy", BenchStrncpyS, len);
        qvbench::AddCompared("floor:strncpy_s", "strnlen+memcpy", BenchFloorStrncpy, len);
        qvbench::AddReference("strcat", BenchStrcat, len);
        qvbench::AddCompared("strcat_s", "strcat", BenchStrcatS, len);
    }
    return true;
}();

} // namespace
