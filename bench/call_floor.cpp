// The least a bounded memory or string function can cost while its copy or
// fill stays on the platform's functions: a call into a shared library, the platform
// call, and a return of 0. No argument is checked. Built as the library's
// memory sources are (its own shared object, -fno-plt), so that the distance
// between this and glibc is the part of a bounded function's cost that no
// check can take away.
#include "bench/call_floor.h"

#include <cstring>

#define FLOOR_ENTRY extern "C" __attribute__((visibility("default")))

FLOOR_ENTRY int FloorMemcpy(void *dst, size_t, const void *src, size_t count)
{
    memcpy(dst, src, count);
    return 0;
}

FLOOR_ENTRY int FloorMemmove(void *dst, size_t, const void *src, size_t count)
{
    memmove(dst, src, count);
    return 0;
}

FLOOR_ENTRY int FloorMemset(void *dst, size_t, int fill, size_t count)
{
    memset(dst, fill, count);
    return 0;
}

// A bounded string copy has to measure before it copies; on the platform's
// functions that is strnlen, then memcpy of the string and its terminator.
FLOOR_ENTRY int FloorStrcpy(char *dst, size_t dstMax, const char *src)
{
    memcpy(dst, src, strnlen(src, dstMax) + 1);
    return 0;
}

// As FloorStrcpy, but a count may cut the string short, so the terminator is
// stored apart.
FLOOR_ENTRY int FloorStrncpy(char *dst, size_t dstMax, const char *src, size_t count)
{
    const size_t len = strnlen(src, count < dstMax ? count : dstMax);
    memcpy(dst, src, len);
    dst[len] = '\0';
    return 0;
}
