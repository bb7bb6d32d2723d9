// Marks bytes the code under test must not read, on top of the guard pages:
// a guard page only catches an access that reaches the next page, while
// AddressSanitizer builds catch any access to the poisoned bytes.
#ifndef QUORVANTIS_TESTS_BOUNDED_POISON_H
#define QUORVANTIS_TESTS_BOUNDED_POISON_H

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QV_TEST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_TEST_ASAN 1
#endif
#endif

#ifdef QV_TEST_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace qvtest {

// Poisons [begin, begin + size) for its lifetime.
class ScopedPoison {
public:
    ScopedPoison(const void *begin, size_t size) : begin_(begin), size_(size)
    {
#ifdef QV_TEST_ASAN
        ASAN_POISON_MEMORY_REGION(begin_, size_);
#else
        (void)begin_;
        (void)size_;
#endif
    }
    ~ScopedPoison()
    {
#ifdef QV_TEST_ASAN
        ASAN_UNPOISON_MEMORY_REGION(begin_, size_);
#endif
    }
    ScopedPoison(const ScopedPoison &) = delete;
    ScopedPoison &operator=(const ScopedPoison &) = delete;

private:
    const void *begin_;
    size_t size_;
};

} // namespace qvtest

#endif
