/* Must not compile: the format's conversions and the arguments disagree, as
 * snprintf's would. */
#include <quorvantis/bounded/bounded.h>

int FormatMismatch(char *dst);

int FormatMismatch(char *dst)
{
    return sprintf_s(dst, 8, "%d %s", "str", 5);
}
