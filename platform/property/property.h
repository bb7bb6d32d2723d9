/*
 * Host stand-in for the system-property service.
 *
 * The store is a file of "key=value" lines ('#' starts a comment), read afresh
 * on every call: the file named by QUORVANTIS_PROPERTIES, else
 * "$QUORVANTIS_ROOT/data/properties", else a store private to the process.
 */
#ifndef QUORVANTIS_PLATFORM_PROPERTY_H
#define QUORVANTIS_PLATFORM_PROPERTY_H

#ifdef __cplusplus
extern "C" {
#endif

/* Longest value; a value buffer holds PROP_VALUE_MAX + 1 bytes. */
#define PROP_VALUE_MAX 92

/*
 * Copies the value of key into value (PROP_VALUE_MAX + 1 bytes) and returns its
 * length. When key is unset, copies default_value (or "" when it is null) and
 * returns its length, so an unset key without a default yields 0.
 */
int property_get(const char *key, char *value, const char *default_value);

/*
 * Sets key to value; an empty value is stored as "key=". Returns 0, or -1 when
 * refused: a null or empty key, a key holding '=' or a line break, a key
 * that would not read back (a leading '#', a blank at either end), a value
 * longer than PROP_VALUE_MAX or holding a line break, or a store that cannot
 * be written. Concurrent setters in several processes lose no update.
 */
int property_set(const char *key, const char *value);

#ifdef __cplusplus
}
#endif

#endif
