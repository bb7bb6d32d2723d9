#ifndef QUORVANTIS_COMMON_CUST_LOG_H
#define QUORVANTIS_COMMON_CUST_LOG_H

#include <cstdint>

#include "api.h"

// Process-wide debug switch for the library's verbose messages, and a call counter.
class QUORVANTIS_API CustLog {
public:
    static void SetDebug(bool on);
    // Debugging is on exactly when "vendor.cust.audio.debug" reads "true".
    static void RefDebug();
    static bool GetDebug();
    // The counter's value before this call; it then moves on by one.
    static int64_t GetCnt();
};

#endif
