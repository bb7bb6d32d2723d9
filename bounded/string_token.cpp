/*
 * Splits narrow and wide strings in place, overwriting the delimiter that ends a token with a
 * terminator.
 */
#include "bounded/bounded.h"
#include "bounded/internal/string_core.h"

namespace qb = quorvantis::bounded;

char *strtok_s(char *str, const char *delim, char **context)
{
    return qb::SecTokenize(str, delim, context);
}

wchar_t *wcstok_s(wchar_t *str, const wchar_t *delim, wchar_t **context)
{
    return qb::SecTokenize(str, delim, context);
}
