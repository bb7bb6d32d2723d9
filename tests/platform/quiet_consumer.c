/* A program that links the library only for its bounded copy. */
#include "bounded/bounded.h"

int main(void)
{
    char dst[4];
    return memcpy_s(dst, sizeof(dst), "abc", 4) == SEC_OK ? 0 : 1;
}
