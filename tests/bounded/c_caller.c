/* Calls the bounded functions from C, so that the header stays usable there. */
#include <string.h>

#include "bounded/bounded.h"

int QvBoundedCallFromC(char *out, size_t outMax)
{
    char parts[] = "a,b";
    char *context = NULL;
    unsigned short version = 0;
    int rc = strcpy_s(out, outMax, strtok_s(parts, ",", &context));
    if (rc == SEC_OK) {
        rc = strcat_s(out, outMax, strtok_s(NULL, ",", &context));
    }
    if (rc == SEC_OK && strcmp(GetQzVardexVersion(&version), "1.1.16") != 0) {
        rc = -1;
    }
    return rc;
}
