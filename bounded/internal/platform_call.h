// The platform's memcpy, memmove and memset as the successful paths of the
// bounded functions call them: through the GOT, without a PLT stub.
//
// -fno-plt gives that on x86_64, but clang does not apply it on aarch64,
// where each call then costs a bl and a four-instruction stub. There the
// address is loaded from the GOT here (an adrp and an ldr, the relocations
// the linker writes for -fno-plt itself) and called with one blr. The entry
// is bound at load time like any other GOT entry, so the call reaches the
// same function the plain call would.
//
// Sanitized builds keep the plain call: the compiler rewrites it into the
// sanitizer's checked copy, which a call through a loaded address would skip.
#ifndef QUORVANTIS_BOUNDED_INTERNAL_PLATFORM_CALL_H
#define QUORVANTIS_BOUNDED_INTERNAL_PLATFORM_CALL_H

#include <cstddef>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(hwaddress_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define SEC_PLATFORM_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SEC_PLATFORM_SANITIZED 1
#endif

#if defined(__aarch64__) && defined(__PIC__) && defined(__clang__) && !defined(SEC_PLATFORM_SANITIZED)
#define SEC_PLATFORM_GOT_CALL 1
#endif

namespace quorvantis::bounded {

#if defined(SEC_PLATFORM_GOT_CALL)
using SecCopyFn = void *(*)(void *, const void *, size_t);
using SecFillFn = void *(*)(void *, int, size_t);

// The GOT entry of the C symbol `name`: adrp to its page, ldr of the entry.
#define SEC_GOT_LOAD(entry, name) \
    __asm__("adrp %0, :got:" #name "\n\tldr %0, [%0, :got_lo12:" #name "]" : "=r"(entry))

inline void SecPlatformMemcpy(void *dst, const void *src, size_t count)
{
    SecCopyFn fn;
    SEC_GOT_LOAD(fn, memcpy);
    fn(dst, src, count);
}

inline void SecPlatformMemmove(void *dst, const void *src, size_t count)
{
    SecCopyFn fn;
    SEC_GOT_LOAD(fn, memmove);
    fn(dst, src, count);
}

inline void SecPlatformMemset(void *dst, int fill, size_t count)
{
    SecFillFn fn;
    SEC_GOT_LOAD(fn, memset);
    fn(dst, fill, count);
}
#undef SEC_GOT_LOAD
#else
inline void SecPlatformMemcpy(void *dst, const void *src, size_t count)
{
    memcpy(dst, src, count);
}

inline void SecPlatformMemmove(void *dst, const void *src, size_t count)
{
    memmove(dst, src, count);
}

inline void SecPlatformMemset(void *dst, int fill, size_t count)
{
    memset(dst, fill, count);
}
#endif

} // namespace quorvantis::bounded

#endif
