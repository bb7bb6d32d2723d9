// Compiled, never run: the object file carries the C++ library and its ABI
// namespace as a marker string, which works for cross builds too.
#include <string>

#define QV_TEXT(x) #x
#define QV_EXPAND(x) QV_TEXT(x)
#if defined(_LIBCPP_VERSION)
#define QV_CXX_ABI "libc++:" QV_EXPAND(_LIBCPP_ABI_NAMESPACE)
#elif defined(__GLIBCXX__) && defined(_GLIBCXX_USE_CXX11_ABI) && _GLIBCXX_USE_CXX11_ABI
#define QV_CXX_ABI "libstdc++:__cxx11"
#elif defined(__GLIBCXX__)
#define QV_CXX_ABI "libstdc++:"
#else
#define QV_CXX_ABI "unknown:"
#endif

extern const char qvCxxAbi[];
const char qvCxxAbi[] = "QV_CXX_ABI=" QV_CXX_ABI "=";
