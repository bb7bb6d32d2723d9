/*
 * Maps anonymous memory with an inaccessible page at each end and places the buffer flush against
 * one of them.
 */
#include "tests/support/guard_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace qvtest {

GuardedBuffer::GuardedBuffer(size_t size, Place place) : size_(size)
{
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, size 1 gives two data pages and a four-page mapping; size 0 still gets
    // one data page.
    const size_t dataPages = (size + page - 1) / page + 1;
    mappingSize_ = (dataPages + 2) * page;
    void *mapping = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapping == MAP_FAILED) {
        abort();
    }
    mapping_ = static_cast<unsigned char *>(mapping);
    // Guard pages at both ends of the mapping; the data sits against one of them.
    mprotect(mapping_, page, PROT_NONE);
    unsigned char *upperGuard = mapping_ + mappingSize_ - page;
    mprotect(upperGuard, page, PROT_NONE);
    // BeforeGuard makes the end exact, so the start may be unaligned.
    data_ = place == Place::BeforeGuard ? upperGuard - size : mapping_ + page;
    memset(data_, 0xA5, size);
}

GuardedBuffer::~GuardedBuffer()
{
    munmap(mapping_, mappingSize_);
}

} // namespace qvtest
