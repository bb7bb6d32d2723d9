#ifndef QUORVANTIS_TOOLS_VARIANT_PLAN_H
#define QUORVANTIS_TOOLS_VARIANT_PLAN_H

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/quorvantis/cli/options.h"

namespace qvtool {

// A value of one fact of a variant; not given means the image's own.
struct Given {
    bool given = false;
    std::string value;
};

struct Variant {
    Given board;         // the identifier as the library forms it, e.g. 8563
    Given vendorCountry; // OEM item 18 as stored
    Given locale;        // persist.sys.locale
    Given ce;            // ro.config.ce_authenticate
};

// Most variants one run answers.
constexpr size_t MAX_VARIANTS = 10000;

enum class PlanResult {
    OK,
    BAD_INPUT,  // a usage error: bad options, values or file contents
    UNREADABLE, // the --from file cannot be read
};

// The variants the options of "variants" ask for: every combination of the
// lists, or the rows of the --from file (RFC 4180 CSV). Error set unless OK.
PlanResult PlanVariants(const Invocation &invocation, std::vector<Variant> &variants, std::string &error);

// The 16 bytes of a board-identifier node that yields boardId: four
// big-endian cells whose low bytes, in decimal, spell it. False when no such
// node exists (four numbers 0 to 255, without leading zeros, cannot spell it).
bool BoardNodeBytes(const std::string &boardId, std::array<uint8_t, 16> &node);

} // namespace qvtool

#endif
