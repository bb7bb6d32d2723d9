/*
 * Host stand-in for the key-value parameter sets of libosalbase.z.so.
 *
 * Text syntax:
 *   - pairs separated by ';'; a pair is "key=value", split at its first '='
 *     (a value may hold '='); a pair without '=' is a key with an empty value;
 *   - keys and values are taken byte for byte, no blank is trimmed;
 *   - empty pairs (";;", a leading or a trailing ';') are skipped;
 *   - a later pair replaces an earlier one with the same key.
 * Malformed text: a pair with an empty key ("=v", ";=;"). Such a text gives
 * no set at all (NULL), never a partly read one. A NULL text gives NULL too;
 * the empty text gives an empty set.
 *
 * Rendering joins "key=value" pairs with ';' in ascending byte order of the
 * keys (an empty value as "key="), and parses back to the same set. To keep
 * that so, a key is refused when it is empty or holds '=' or ';', and a value
 * when it holds ';'.
 *
 * A set is not safe for concurrent use; distinct sets are independent.
 * Error results are negated errno values: -EINVAL (-22) for a NULL argument or
 * a refused key, value or number, -ENOENT (-2) for a missing key, -ENOMEM (-12).
 */
#ifndef QUORVANTIS_PLATFORM_STR_PARMS_H
#define QUORVANTIS_PLATFORM_STR_PARMS_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct StrParms StrParms;

/* A new set holding the pairs of text, or NULL (see above, and out of memory). */
StrParms *StrParmsCreateStr(const char *text);
/* Releases the set; NULL is ignored. */
void StrParmsDestroy(StrParms *parms);
/* Removes key if present. */
void StrParmsDel(StrParms *parms, const char *key);
/* 1 when key is present, else 0. */
int StrParmsHasKey(const StrParms *parms, const char *key);
/* Adds the pair, replacing an earlier value of key: 0, or a negative code. */
int StrParmsAddStr(StrParms *parms, const char *key, const char *value);
/* As StrParmsAddStr with value written in decimal. */
int StrParmsAddInt(StrParms *parms, const char *key, int value);
/*
 * Copies the value of key into value (len bytes, len > 0), truncated to
 * len - 1 bytes and always zero-terminated. Returns the whole value's length,
 * so a result of len or more means it was cut; or a negative code.
 */
int StrParmsGetStr(const StrParms *parms, const char *key, char *value, int len);
/*
 * Stores the value of key in *value: 0, -ENOENT, or -EINVAL (*value untouched)
 * when the value is not a decimal 32-bit number (an optional sign, then
 * digits only).
 */
int StrParmsGetInt(const StrParms *parms, const char *key, int *value);
/* The rendered set in memory the caller releases with free(); NULL for NULL or out of memory. */
char *StrParmsToStr(const StrParms *parms);
/*
 * Writes the set to the platform log (HiLog, info level, tag "osalbase"):
 * "StrParmsDump: count=N", then "StrParmsDump: key=value" for each pair in
 * rendering order. NULL logs "StrParmsDump: null set".
 */
void StrParmsDump(const StrParms *parms);

#ifdef __cplusplus
}
#endif

#endif
