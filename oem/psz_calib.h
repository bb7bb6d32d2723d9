#ifndef QUORVANTIS_OEM_PSZ_CALIB_H
#define QUORVANTIS_OEM_PSZ_CALIB_H

/* Calibration blocks of the speaker and the two receivers, kept in the OEM
 * items "psz_spk" (the speaker's record) and "psz_rcv" (both receivers'). The
 * two block functions are plain C functions, usable from C. */

#include <stdint.h>

#include "../common/api.h"

#ifdef __cplusplus
#include <vector>
#endif

/* The device whose block is meant, passed as a 32-bit integer; other values
 * are invalid. */
#ifdef __cplusplus
enum PszDevice : int32_t {
#else
enum PszDevice {
#endif
    PSZ_DEVICE_SPK = 0,
    PSZ_DEVICE_RCV1 = 1,
    PSZ_DEVICE_RCV2 = 2,
};
#ifndef __cplusplus
typedef enum PszDevice PszDevice;
#endif

/* The only record version accepted. */
enum { PSZ_OEM_VERSION = 10 };

/* One device's calibration block as its producer lays it out: 24 bytes,
 * aligned to at most 2 so that it sits unpadded behind a record's version. */
typedef struct PszCalibPara {
    uint8_t data[24];
} PszCalibPara;

/* The stored records: byte images with no gaps, little-endian, at the start of
 * their 64-byte items. A version other than PSZ_OEM_VERSION means no
 * calibration. */
typedef struct PszSpkOemInfo {
    int16_t version;
    PszCalibPara spkPara;
} PszSpkOemInfo; /* 26 bytes */

typedef struct PszRcvOemInfo {
    int16_t version;
    PszCalibPara rcvPara1; /* PSZ_DEVICE_RCV1 */
    PszCalibPara rcvPara2; /* PSZ_DEVICE_RCV2 */
} PszRcvOemInfo; /* 50 bytes */

#ifdef __cplusplus
extern "C" {
#endif

/* Results: 0; -22 for a null para or an invalid device (no item is touched);
 * -14 when a stored item is shorter than its record; -1 when the OEM service
 * fails. */

/* Stores para as device's block. A receiver's write keeps the other
 * receiver's block, unless the stored record cannot be read or has another
 * version: then the other block is stored as zeros. A receiver's write reads,
 * changes and writes back the item both receivers share: threads of one
 * process may write at once, the library serializes them; writers in
 * different processes must serialize receiver writes themselves. */
QUORVANTIS_API int PszWriteCalibPara(PszDevice device, const PszCalibPara *para);

/* Fetches device's block into para: all zeros when no calibration is stored. */
QUORVANTIS_API int PszReadCalibPara(PszDevice device, PszCalibPara *para);

#ifdef __cplusplus
}

/* All three blocks as 72 bytes: speaker, first receiver, second receiver. out
 * is resized to 72 bytes; a failed read stops at that block. */
QUORVANTIS_API int PszReadAllCalibPara(std::vector<uint8_t> &out);
#endif

#endif
