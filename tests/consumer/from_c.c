/* The C-usable interface, called from C. */
#include <string.h>

#include <quorvantis/bounded/bounded.h>
#include <quorvantis/config/cust_paths.h>
#include <quorvantis/oem/psz_calib.h>

#include "from_c.h"

int ConsumerCallsFromC(void)
{
    char text[8];
    PszCalibPara para;
    int failures = 0;
    if (sprintf_s(text, sizeof(text), "%d-%s", 7, "ab") != 4 || strcmp(text, "7-ab") != 0) {
        ++failures;
    }
    if (strcpy_s(text, sizeof(text), "too long for it") != SEC_ERANGE_CLEARED || text[0] != '\0') {
        ++failures;
    }
    /* An invalid device is refused before any OEM item is touched. */
    if (PszReadCalibPara((PszDevice)3, &para) != -22 || PszWriteCalibPara(PSZ_DEVICE_SPK, NULL) != -22) {
        ++failures;
    }
    /* The path functions leave a buffer they cannot use alone. */
    GetCustXmlPath(NULL, 16);
    strcpy(text, "a.xml");
    GetCustParamPath(text, 0);
    if (strcmp(text, "a.xml") != 0) {
        ++failures;
    }
    return failures;
}
