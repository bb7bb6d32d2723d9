#ifndef QUORVANTIS_COMMON_API_H
#define QUORVANTIS_COMMON_API_H

// Marks the classes and functions libQuorvantis.so exports; everything else is hidden.
#define QUORVANTIS_API __attribute__((visibility("default")))

#endif
