#include "common/library_beside.h"

#ifdef QUORVANTIS_DEVICE_ROOT
#include <dlfcn.h>
#endif

namespace quorvantis {

std::string LibraryBeside(const char *name)
{
#ifdef QUORVANTIS_DEVICE_ROOT
    Dl_info info {};
    if (dladdr(reinterpret_cast<void *>(&LibraryBeside), &info) != 0 && info.dli_fname != nullptr &&
        info.dli_fname[0] == '/') {
        // A relative name would be looked up from the current directory.
        const std::string self = info.dli_fname;
        return self.substr(0, self.rfind('/') + 1) + name;
    }
#endif
    return name;
}

} // namespace quorvantis
