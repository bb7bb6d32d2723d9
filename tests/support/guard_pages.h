#ifndef QUORVANTIS_TESTS_SUPPORT_GUARD_PAGES_H
#define QUORVANTIS_TESTS_SUPPORT_GUARD_PAGES_H

#include <cstddef>

namespace qvtest {

// size bytes placed so that an access one byte past the end (or, with
// Place::AfterGuard, one byte before the start) touches an inaccessible page
// and faults. The bytes start filled with 0xA5.
class GuardedBuffer {
public:
    enum class Place { BeforeGuard, AfterGuard };
    explicit GuardedBuffer(size_t size, Place place = Place::BeforeGuard);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer &) = delete;
    GuardedBuffer &operator=(const GuardedBuffer &) = delete;

    unsigned char *data() const { return data_; }
    char *chars() const { return reinterpret_cast<char *>(data_); }
    size_t size() const { return size_; }

private:
    unsigned char *mapping_ = nullptr;
    size_t mappingSize_ = 0;
    unsigned char *data_ = nullptr;
    size_t size_ = 0;
};

} // namespace qvtest

#endif
