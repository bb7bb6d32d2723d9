#ifndef QUORVANTIS_CONFIG_REGION_WILDCARD_H
#define QUORVANTIS_CONFIG_REGION_WILDCARD_H

// The region-table value that matches any device value: exactly these three
// lower-case letters; "ALL" is an ordinary value. A constant, not a
// std::string: the extra path is chosen while the library loads, possibly
// before dynamic initializers have run. The tool names it in its findings.
constexpr const char *REGION_WILDCARD = "all";

#endif
