// The workloads of the benchmark tables as plain calls, for instruction
// counts: the bounded function, the C library's function a caller would use
// instead ("libc": glibc or musl, whichever the program is linked with), and
// for the copies the floor (bench/call_floor.cpp). It needs no benchmark
// library, so it builds for aarch64 and runs under qemu-aarch64
// (bench/insn_count.sh counts it there, and under callgrind on x86_64).
//
// Every pair of wrappers has one shape: the same arguments set up, one call
// that is not a tail call, the result compared with the same kind of zero,
// so that a wrapper costs ours and the peer's the same (bench/README.md says
// how that is checked in the disassembly).
//
//   insn_count_subject --list          one "workload<TAB>side" line per case
//   insn_count_subject WORKLOAD SIDE N N calls of one case
//   insn_count_subject empty none N    N calls of an empty case: the loop alone
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/call_floor.h"
#include "bounded/bounded.h"

namespace {

// Values read through volatile, so no call is folded at compile time.
volatile int g_int9 = 123456789;
volatile double g_real = 3.14159265;
volatile double g_big = 6.02214076e23;

// The largest count is 4096, so even the moves that start 8 bytes into g_dst stay inside the
// buffer.
constexpr size_t kBuf = 8192;
alignas(64) unsigned char g_src[kBuf];
alignas(64) unsigned char g_dst[kBuf];
char g_out[256];
// One row for each source length, filled by FillSources. The longest string takes 257 of the 512
// bytes with its terminator.
char g_strings[3][512];
char g_text[32];
int g_ints[3];
double g_double;

// Every copy wrapper returns NonZero of its call's result: the compiler
// cannot fold the test (it knows memcpy returns its destination), so ours
// and the peer's end alike, in one compare and one set.
template <class T>
int NonZero(T result)
{
    __asm__ volatile("" : "+r"(result));
    return result != T{};
}

// Reading the count from a volatile makes it a run-time value. With a constant size the compiler
// could replace the glibc call by a few inline moves, and the count would no longer be that of the
// library.
template <size_t N>
size_t Count()
{
    static volatile size_t n = N;
    return n;
}

// The strings of 15, 100 and 256 characters of the string benchmarks.
template <size_t Len>
const char *Source()
{
    static_assert(Len == 15 || Len == 100 || Len == 256, "a length of the string benchmarks");
    // The assertion above leaves only three lengths, so 15 selects row 0, 100 selects row 1 and
    // 256 falls through to row 2.
    const char *s = g_strings[Len == 15 ? 0 : Len == 100 ? 1 : 2];
    // Emits no instruction, but tells the compiler that s may have changed. It can then no longer
    // tie the pointer to a known array or string length.
    __asm__ volatile("" : "+r"(s));
    return s;
}

// Hides the origin of the destination in the same way as Source does, so that string calls are not
// specialised for the known size of g_dst.
char *Dst()
{
    char *d = reinterpret_cast<char *>(g_dst);
    __asm__ volatile("" : "+r"(d));
    return d;
}

struct Case {
    const char *workload;
    const char *side; // "ours", "libc" or "floor"
    int (*call)();
};

template <size_t N>
int MemcpyS() { return NonZero(memcpy_s(g_dst, kBuf, g_src, Count<N>())); }
template <size_t N>
int Memcpy() { return NonZero(memcpy(g_dst, g_src, Count<N>())); }
template <size_t N>
int FloorCopy() { return NonZero(FloorMemcpy(g_dst, kBuf, g_src, Count<N>())); }
// Within one buffer, 8 bytes apart, so that the areas overlap.
template <size_t N>
int MemmoveS() { return NonZero(memmove_s(g_dst + 8, kBuf - 8, g_dst, Count<N>())); }
template <size_t N>
int Memmove() { return NonZero(memmove(g_dst + 8, g_dst, Count<N>())); }
template <size_t N>
int FloorMove() { return NonZero(FloorMemmove(g_dst + 8, kBuf - 8, g_dst, Count<N>())); }
template <size_t N>
int MemsetS() { return NonZero(memset_s(g_dst, kBuf, 0x5A, Count<N>())); }
template <size_t N>
int Memset() { return NonZero(memset(g_dst, 0x5A, Count<N>())); }
template <size_t N>
int FloorFill() { return NonZero(FloorMemset(g_dst, kBuf, 0x5A, Count<N>())); }

constexpr size_t kStrDst = 512;
template <size_t L>
int StrcpyS() { return NonZero(strcpy_s(Dst(), kStrDst, Source<L>())); }
template <size_t L>
int Strcpy() { return NonZero(strcpy(Dst(), Source<L>())); }
template <size_t L>
int FloorStrcpyCase() { return NonZero(FloorStrcpy(Dst(), kStrDst, Source<L>())); }
template <size_t L>
int StrncpyS() { return NonZero(strncpy_s(Dst(), kStrDst, Source<L>(), kStrDst - 1)); }
// The bounded copy written by hand: measure, copy, terminate.
template <size_t L>
int StrnlenMemcpy()
{
    char *d = Dst();
    const char *s = Source<L>();
    const size_t len = strnlen(s, kStrDst - 1);
    memcpy(d, s, len);
    d[len] = '\0';
    return 0;
}
template <size_t L>
int FloorStrncpyCase() { return NonZero(FloorStrncpy(Dst(), kStrDst, Source<L>(), kStrDst - 1)); }

const char *const kInt3 = "123 456789 -42";
const char *const kWord = "hello_world_token";
const char *const kLower = "abcdefghijklmnop,rest";
const char *const kFloat = "3.14159265358979";

const Case kCases[] = {
    {"empty", "none", [] { return 0; }},

    {"%d 9 digits", "ours", [] { return sprintf_s(g_out, sizeof(g_out), "%d", g_int9); }},
    {"%d 9 digits", "libc", [] { return snprintf(g_out, sizeof(g_out), "%d", g_int9); }},
    {"%.3f", "ours", [] { return sprintf_s(g_out, sizeof(g_out), "%.3f", g_real); }},
    {"%.3f", "libc", [] { return snprintf(g_out, sizeof(g_out), "%.3f", g_real); }},
    {"%e", "ours", [] { return sprintf_s(g_out, sizeof(g_out), "%e", g_big); }},
    {"%e", "libc", [] { return snprintf(g_out, sizeof(g_out), "%e", g_big); }},
    {"%g", "ours", [] { return sprintf_s(g_out, sizeof(g_out), "%g", g_real); }},
    {"%g", "libc", [] { return snprintf(g_out, sizeof(g_out), "%g", g_real); }},

    {"sscanf %d of 9 digits", "ours", [] { return sscanf_s("123456789", "%d", &g_ints[0]); }},
    {"sscanf %d of 9 digits", "libc", [] { return sscanf("123456789", "%d", &g_ints[0]); }},
    {"sscanf %d %d %d", "ours", [] { return sscanf_s(kInt3, "%d %d %d", &g_ints[0], &g_ints[1], &g_ints[2]); }},
    {"sscanf %d %d %d", "libc", [] { return sscanf(kInt3, "%d %d %d", &g_ints[0], &g_ints[1], &g_ints[2]); }},
    {"sscanf %s into 32 bytes", "ours", [] { return sscanf_s(kWord, "%s", g_text, 32u); }},
    {"sscanf %s into 32 bytes", "libc", [] { return sscanf(kWord, "%31s", g_text); }},
    {"sscanf %31s into 32 bytes", "ours", [] { return sscanf_s(kWord, "%31s", g_text, 32u); }},
    {"sscanf %31s into 32 bytes", "libc", [] { return sscanf(kWord, "%31s", g_text); }},
    {"sscanf %[a-z]", "ours", [] { return sscanf_s(kLower, "%[a-z]", g_text, 32u); }},
    {"sscanf %[a-z]", "libc", [] { return sscanf(kLower, "%31[a-z]", g_text); }},
    {"sscanf %31[a-z]", "ours", [] { return sscanf_s(kLower, "%31[a-z]", g_text, 32u); }},
    {"sscanf %31[a-z]", "libc", [] { return sscanf(kLower, "%31[a-z]", g_text); }},
    {"sscanf %lf", "ours", [] { return sscanf_s(kFloat, "%lf", &g_double); }},
    {"sscanf %lf", "libc", [] { return sscanf(kFloat, "%lf", &g_double); }},

    {"memcpy_s 8 B", "ours", MemcpyS<8>},
    {"memcpy_s 8 B", "libc", Memcpy<8>},
    {"memcpy_s 8 B", "floor", FloorCopy<8>},
    {"memcpy_s 64 B", "ours", MemcpyS<64>},
    {"memcpy_s 64 B", "libc", Memcpy<64>},
    {"memcpy_s 64 B", "floor", FloorCopy<64>},
    {"memcpy_s 256 B", "ours", MemcpyS<256>},
    {"memcpy_s 256 B", "libc", Memcpy<256>},
    {"memcpy_s 256 B", "floor", FloorCopy<256>},
    {"memcpy_s 4096 B", "ours", MemcpyS<4096>},
    {"memcpy_s 4096 B", "libc", Memcpy<4096>},
    {"memcpy_s 4096 B", "floor", FloorCopy<4096>},
    {"memmove_s 8 B", "ours", MemmoveS<8>},
    {"memmove_s 8 B", "libc", Memmove<8>},
    {"memmove_s 8 B", "floor", FloorMove<8>},
    {"memmove_s 256 B", "ours", MemmoveS<256>},
    {"memmove_s 256 B", "libc", Memmove<256>},
    {"memmove_s 256 B", "floor", FloorMove<256>},
    {"memset_s 8 B", "ours", MemsetS<8>},
    {"memset_s 8 B", "libc", Memset<8>},
    {"memset_s 8 B", "floor", FloorFill<8>},
    {"memset_s 64 B", "ours", MemsetS<64>},
    {"memset_s 64 B", "libc", Memset<64>},
    {"memset_s 64 B", "floor", FloorFill<64>},
    {"memset_s 256 B", "ours", MemsetS<256>},
    {"memset_s 256 B", "libc", Memset<256>},
    {"memset_s 256 B", "floor", FloorFill<256>},

    {"strcpy_s 15", "ours", StrcpyS<15>},
    {"strcpy_s 15", "libc", Strcpy<15>},
    {"strcpy_s 15", "floor", FloorStrcpyCase<15>},
    {"strcpy_s 100", "ours", StrcpyS<100>},
    {"strcpy_s 100", "libc", Strcpy<100>},
    {"strcpy_s 100", "floor", FloorStrcpyCase<100>},
    {"strcpy_s 256", "ours", StrcpyS<256>},
    {"strcpy_s 256", "libc", Strcpy<256>},
    {"strcpy_s 256", "floor", FloorStrcpyCase<256>},
    {"strncpy_s 15", "ours", StrncpyS<15>},
    {"strncpy_s 15", "libc", StrnlenMemcpy<15>},
    {"strncpy_s 15", "floor", FloorStrncpyCase<15>},
    {"strncpy_s 100", "ours", StrncpyS<100>},
    {"strncpy_s 100", "libc", StrnlenMemcpy<100>},
    {"strncpy_s 100", "floor", FloorStrncpyCase<100>},
    {"strncpy_s 256", "ours", StrncpyS<256>},
    {"strncpy_s 256", "libc", StrnlenMemcpy<256>},
    {"strncpy_s 256", "floor", FloorStrncpyCase<256>},
};

// Must run before a string case, since the rows start out zeroed and would read as empty strings.
// The letters repeat after 26, so the row of 15 ends in 'o' and no zero byte occurs before the
// terminator.
void FillSources()
{
    memset(g_src, 0x33, sizeof(g_src));
    const size_t lengths[] = {15, 100, 256};
    for (size_t i = 0; i < 3; ++i) {
        for (size_t c = 0; c < lengths[i]; ++c) {
            g_strings[i][c] = static_cast<char>('a' + c % 26);
        }
        g_strings[i][lengths[i]] = '\0';
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && strcmp(argv[1], "--list") == 0) {
        for (const Case &c : kCases) {
            // A tab separates the fields because workload names contain spaces themselves.
            printf("%s\t%s\n", c.workload, c.side);
        }
        return 0;
    }
    if (argc != 4) {
        fprintf(stderr, "usage: %s --list | WORKLOAD SIDE N\n", argv[0]);
        return 2;
    }
    // Runs for the empty case as well, so its instructions are part of that baseline too.
    FillSources();
    for (const Case &c : kCases) {
        if (strcmp(c.workload, argv[1]) == 0 && strcmp(c.side, argv[2]) == 0) {
            const long n = atol(argv[3]);
            // Printing the sum keeps the results in use, so the calls cannot be discarded. For N =
            // 1000, glibc memcpy prints 1000 and a successful memcpy_s prints 0.
            long sum = 0;
            for (long i = 0; i < n; ++i) {
                sum += c.call();
            }
            printf("%ld\n", sum);
            return 0;
        }
    }
    // An unknown pair exits with 2, like wrong usage, so a calling script can tell it from a
    // measured case.
    fprintf(stderr, "no case \"%s\" / \"%s\"\n", argv[1], argv[2]);
    return 2;
}
