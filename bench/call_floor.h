// Plain wrappers of memcpy, memmove and memset, and of strnlen with memcpy,
// with the bounded functions' signatures: the cost floor of a bounded
// function that calls the platform.
#ifndef QUORVANTIS_BENCH_CALL_FLOOR_H
#define QUORVANTIS_BENCH_CALL_FLOOR_H

#include <cstddef>

extern "C" {
int FloorMemcpy(void *dst, size_t dstMax, const void *src, size_t count);
int FloorMemmove(void *dst, size_t dstMax, const void *src, size_t count);
int FloorMemset(void *dst, size_t dstMax, int fill, size_t count);
int FloorStrcpy(char *dst, size_t dstMax, const char *src);
int FloorStrncpy(char *dst, size_t dstMax, const char *src, size_t count);
}

#endif
