/* The generated version header agrees with the package's version. */
#include <string.h>

#include <quorvantis/version.h>

_Static_assert(QUORVANTIS_VERSION_MAJOR == EXPECTED_MAJOR, "major version");
_Static_assert(QUORVANTIS_VERSION_MINOR == EXPECTED_MINOR, "minor version");
_Static_assert(QUORVANTIS_VERSION_PATCH == EXPECTED_PATCH, "patch version");
_Static_assert(sizeof(QUORVANTIS_VERSION_STRING) == sizeof(EXPECTED_VERSION), "version text length");

int VersionTextMatches(void)
{
    return strcmp(QUORVANTIS_VERSION_STRING, EXPECTED_VERSION) == 0;
}
