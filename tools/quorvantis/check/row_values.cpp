/*
 * Judges single values of a region table row by their text alone, without looking at the image or
 * at other rows. The row checks use the answers to choose and word their findings.
 */
#include "tools/quorvantis/check/row_values.h"

#include "config/region_wildcard.h"

namespace qvtool {

bool IsMiscasedWildcard(const std::string &value)
{
    std::string lower;
    for (char c : value) {
        // Folds ASCII letters only, so the result does not depend on the C locale.
        lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    // "ALL" folds to "all" and differs from it, so it counts; "all" itself is unchanged and does
    // not.
    return lower != value && lower == REGION_WILDCARD;
}

bool IsLocaleCountry(const std::string &value)
{
    // True for an empty string too; the size tests below rule that case out.
    const auto all = [&value](char first, char last) {
        for (char c : value) {
            if (c < first || c > last) {
                return false;
            }
        }
        return true;
    };
    return (value.size() == 2 && all('A', 'Z')) || (value.size() == 3 && all('0', '9'));
}

std::string LocalesGiving(const std::string &country)
{
    if (country.find('-') != std::string::npos) {
        return "";
    }
    if (country.empty()) {
        return "only a locale that ends in a hyphen, such as \"en-\", gives it";
    }
    return "only the locale \"" + country + "\" alone, or one ending in \"-" + country +
        "\", gives it (locales usually end in an upper-case region: en-GB gives GB)";
}

bool LeavesParamRoot(const std::string &extraPath)
{
    if (!extraPath.empty() && extraPath[0] == '/') {
        return true;
    }
    for (unsigned char c : extraPath) {
        if (c < 0x20 || c == 0x7F) {
            return true;
        }
    }
    // Compares whole components, so "a..b" passes. In "a/.." the first component is "a" (0 to 1)
    // and the second ".." (2 to 4), which gives true.
    for (size_t start = 0; start <= extraPath.size();) {
        size_t end = extraPath.find('/', start);
        if (end == std::string::npos) {
            end = extraPath.size();
        }
        if (extraPath.compare(start, end - start, "..") == 0) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace qvtool
