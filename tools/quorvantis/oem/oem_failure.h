#ifndef QUORVANTIS_TOOLS_OEM_FAILURE_H
#define QUORVANTIS_TOOLS_OEM_FAILURE_H

#include <string>

namespace qvtool {

// A failed call of the OEM-information service as a sentence, with its code:
// the service answers with a negated error number.
std::string OemServiceFailure(int result);

// A failed calibration or OEM-manager call of the library as a sentence:
// -14 a stored item too short, -22 a bad argument, else failure, such as
// "psz_spk cannot be read from the OEM store".
std::string LibraryOemFailure(int result, const std::string &failure);

} // namespace qvtool

#endif
