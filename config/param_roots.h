#ifndef QUORVANTIS_CONFIG_PARAM_ROOTS_H
#define QUORVANTIS_CONFIG_PARAM_ROOTS_H

// The parameter roots, in the order they are probed; each keeps its
// trailing "/". The tool names them when none exists.
constexpr const char *PARAM_ROOTS[] = {
    "/odm/etc/acdbdata/",
    "/product/etc/acdbdata/",
    "/vendor/etc/acdbdata/",
    "/system/etc/acdbdata/",
};

#endif
