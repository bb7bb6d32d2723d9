/**
 * @file cust_log.h
 * @ingroup cxx_interface
 * @brief The library's debug switch for its verbose messages, and a call counter.
 */
#ifndef QUORVANTIS_COMMON_CUST_LOG_H
#define QUORVANTIS_COMMON_CUST_LOG_H

#include <cstdint>

#include "api.h"

/**
 * @ingroup cxx_interface
 * @brief Process-wide debug switch for the library's verbose messages, and a
 *        call counter.
 *
 * The switch and the counter are plain values, not atomics: set the switch
 * from one thread while no other logs, and take counter values from one
 * thread; concurrent calls may see a stale switch or take the same value.
 * Nothing fails, and errno may change and carries no result.
 */
class QUORVANTIS_API CustLog {
public:
    /** @brief Turns the verbose messages on or off. Reads nothing. */
    static void SetDebug(bool on);
    /**
     * @brief Sets the switch from the property "vendor.cust.audio.debug":
     *        on exactly when it reads "true", off otherwise (unset included).
     *        Cost: one property read.
     */
    static void RefDebug();
    /** @brief Whether the verbose messages are on. Reads nothing. */
    static bool GetDebug();
    /** @brief The counter's value before this call; it then moves on by one. */
    static int64_t GetCnt();
};

#endif
