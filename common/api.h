#ifndef QUORVANTIS_COMMON_API_H
#define QUORVANTIS_COMMON_API_H

// Marks the classes and functions libQuorvantis.so exports; everything else is hidden.
#define QUORVANTIS_API __attribute__((visibility("default")))
// Keeps a member of an exported class out of the exports.
#define QUORVANTIS_LOCAL __attribute__((visibility("hidden")))

#endif
