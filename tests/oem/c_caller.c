/* Calls the calibration functions from C, so that the header stays usable there. */
#include <string.h>

#include "oem/psz_calib.h"

/* Writes a block of fill bytes for device, then reads it back into para. */
int QvPszCallFromC(PszDevice device, unsigned char fill, PszCalibPara *para)
{
    PszCalibPara block;
    memset(&block, fill, sizeof(block));
    int rc = PszWriteCalibPara(device, &block);
    return rc != 0 ? rc : PszReadCalibPara(device, para);
}
