#ifndef QUORVANTIS_COMMON_LIBRARY_BESIDE_H
#define QUORVANTIS_COMMON_LIBRARY_BESIDE_H

#include <string>

namespace quorvantis {

// What to hand dlopen for a library that is loaded at run time and ships
// beside this code (the parser library, the OEM-information service). The
// device form gives the bare name, which the platform's loader searches as
// it always does. The host form names the file in the folder of the object
// this code was loaded from (dladdr), so that every caller loads the same
// one: a sanitizer's dlopen, for one, does not see the caller's run path.
// The bare name when that folder cannot be told as an absolute path.
std::string LibraryBeside(const char *name);

} // namespace quorvantis

#endif
