// The least a bounded memory function can cost while its copy or fill stays
// on the platform's function: a call into a shared library, the platform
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
