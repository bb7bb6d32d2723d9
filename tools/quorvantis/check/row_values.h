#ifndef QUORVANTIS_TOOLS_ROW_VALUES_H
#define QUORVANTIS_TOOLS_ROW_VALUES_H

#include <string>

namespace qvtool {

// The region table's wildcard in another case ("ALL", "All"): it matches
// only itself.
bool IsMiscasedWildcard(const std::string &value);
// A country some locale yields, the region after its last hyphen: two
// upper-case letters (en-GB) or three digits (es-419).
bool IsLocaleCountry(const std::string &value);
// Which locales give a country outside the usual forms (IsLocaleCountry),
// as a clause such as: only the locale "fr" alone, or one ending in "-fr",
// gives it. Empty when no locale gives it at all (it holds a hyphen).
std::string LocalesGiving(const std::string &country);
// An extra path with a ".." component, a leading "/" or a control character:
// the paths built from it leave the parameter root.
bool LeavesParamRoot(const std::string &extraPath);

} // namespace qvtool

#endif
