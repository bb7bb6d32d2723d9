// memcpy_s, memmove_s, memset_s and the speed variants beside memcpy,
// memmove and memset, on the same buffers and sizes; "floor:" rows are the
// least any function that calls the platform's copy can cost.
#include <cstring>

#include "bench/bench_ratio.h"
#include "bench/call_floor.h"
#include "bounded/bounded.h"

namespace {

// The largest move ends at byte 8 + 4096 = 4104, so every size registered below fits in either
// buffer.
constexpr size_t kBuffer = 8192;
// Both buffers start on a 64-byte boundary, so alignment does not differ from one compared
// function to the next.
alignas(64) unsigned char gSrc[kBuffer];
alignas(64) unsigned char gDst[kBuffer];

using CopyFn = int (*)(void *, size_t, const void *, size_t);
using FillFn = int (*)(void *, size_t, int, size_t);

// The function is a template argument, so each instance is a plain function of the type
// AddCompared takes, and the call needs no pointer held in the state.
template <CopyFn copy>
void BenchCopy(benchmark::State &state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        // The result is kept alive here, and the clobber after it makes the compiler assume the
        // buffers are read, so the copy cannot be dropped as unused.
        benchmark::DoNotOptimize(copy(gDst, sizeof(gDst), gSrc, n));
        benchmark::ClobberMemory();
    }
}

void BenchMemcpy(benchmark::State &state)
{
    // The size comes from the state at run time, so the compiler cannot expand the call for one
    // constant length.
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memcpy(gDst, gSrc, n));
        benchmark::ClobberMemory();
    }
}

// Within one buffer, 8 bytes apart, so that the areas overlap.
template <CopyFn move>
void BenchMove(benchmark::State &state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        // The destination starts 8 bytes in, so its limit shrinks by 8 to 8184. At size 64 the
        // areas share 56 bytes; at size 8 they only touch.
        benchmark::DoNotOptimize(move(gDst + 8, sizeof(gDst) - 8, gDst, n));
        benchmark::ClobberMemory();
    }
}

void BenchMemmove(benchmark::State &state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memmove(gDst + 8, gDst, n));
        benchmark::ClobberMemory();
    }
}

template <FillFn fill>
void BenchFill(benchmark::State &state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(fill(gDst, sizeof(gDst), 0x5A, n));
        benchmark::ClobberMemory();
    }
}

void BenchMemset(benchmark::State &state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(memset(gDst, 0x5A, n));
        benchmark::ClobberMemory();
    }
}

// The initializer runs during static initialization, so registration is done before main starts
// the runner.
const bool gRegistered = [] {
    memset(gSrc, 0x33, sizeof(gSrc));
    for (int64_t size : {8, 64, 256, 4096}) {
        // One reference per size serves all the pairs of that size. Both names get the size
        // appended, as in memcpy_s/64 against memcpy/64, so a pair must use the same size on both
        // sides.
        qvbench::AddReference("memcpy", BenchMemcpy, size);
        qvbench::AddCompared("memcpy_s", "memcpy", BenchCopy<memcpy_s>, size);
        qvbench::AddCompared("floor:memcpy", "memcpy", BenchCopy<FloorMemcpy>, size);
        qvbench::AddCompared("memcpy_sOptAsm", "memcpy", BenchCopy<memcpy_sOptAsm>, size);
        qvbench::AddCompared("memcpy_sOptTc", "memcpy", BenchCopy<memcpy_sOptTc>, size);
    }
    for (int64_t size : {8, 64, 256, 4096}) {
        qvbench::AddReference("memmove", BenchMemmove, size);
        qvbench::AddCompared("memmove_s", "memmove", BenchMove<memmove_s>, size);
        qvbench::AddCompared("floor:memmove", "memmove", BenchMove<FloorMemmove>, size);
    }
    for (int64_t size : {8, 32, 64, 256, 4096}) {
        qvbench::AddReference("memset", BenchMemset, size);
        qvbench::AddCompared("memset_s", "memset", BenchFill<memset_s>, size);
        qvbench::AddCompared("floor:memset", "memset", BenchFill<FloorMemset>, size);
        qvbench::AddCompared("memset_sOptAsm", "memset", BenchFill<memset_sOptAsm>, size);
        qvbench::AddCompared("memset_sOptTc", "memset", BenchFill<memset_sOptTc>, size);
    }
    return true;
}();

} // namespace
