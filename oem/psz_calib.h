#ifndef QUORVANTIS_OEM_PSZ_CALIB_H
#define QUORVANTIS_OEM_PSZ_CALIB_H

/**
 * @file psz_calib.h
 * @ingroup c_interface
 * @brief Calibration blocks of the speaker and the two receivers.
 *
 * They are kept in the OEM items "psz_spk" (the speaker's record) and
 * "psz_rcv" (both receivers'). The two block functions are plain C
 * functions, usable from C. Every call loads the OEM-information service,
 * reads (and for a write, writes) the item once, and unloads it. errno may
 * change and carries no result.
 */

#include <stdint.h>

#include "../common/api.h"

#ifdef __cplusplus
#include <vector>
#endif

/**
 * @ingroup c_interface
 * @brief The device whose block is meant, passed as a 32-bit integer; other
 *        values are invalid.
 */
#ifdef __cplusplus
enum PszDevice : int32_t {
#else
enum PszDevice {
#endif
    PSZ_DEVICE_SPK = 0,  /**< the speaker */
    PSZ_DEVICE_RCV1 = 1, /**< the first receiver */
    PSZ_DEVICE_RCV2 = 2, /**< the second receiver */
};
#ifndef __cplusplus
typedef enum PszDevice PszDevice;
#endif

/** @brief The only record version accepted. */
enum { PSZ_OEM_VERSION = 10 /**< the only record version accepted */ };

/**
 * @ingroup c_interface
 * @brief One device's calibration block as its producer lays it out: 24
 *        bytes, aligned to at most 2 so that it sits unpadded behind a
 *        record's version.
 */
typedef struct PszCalibPara {
    uint8_t data[24]; /**< the block's bytes */
} PszCalibPara;

/**
 * @ingroup c_interface
 * @brief The speaker's stored record (26 bytes).
 *
 * The stored records are byte images with no gaps, little-endian, at the
 * start of their 64-byte items. A version other than PSZ_OEM_VERSION means
 * no calibration.
 */
typedef struct PszSpkOemInfo {
    int16_t version;      /**< PSZ_OEM_VERSION when a calibration is stored */
    PszCalibPara spkPara; /**< PSZ_DEVICE_SPK */
} PszSpkOemInfo; /* 26 bytes */

/** @ingroup c_interface
 *  @brief Both receivers' stored record (50 bytes). */
typedef struct PszRcvOemInfo {
    int16_t version;       /**< PSZ_OEM_VERSION when a calibration is stored */
    PszCalibPara rcvPara1; /**< PSZ_DEVICE_RCV1 */
    PszCalibPara rcvPara2; /**< PSZ_DEVICE_RCV2 */
} PszRcvOemInfo; /* 50 bytes */

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @ingroup c_interface
 * @brief Stores para as device's block.
 *
 * Results: 0; -22 for a null para or an invalid device (no item is
 * touched); -14 when a stored item is shorter than its record; -1 when the
 * OEM service fails.
 *
 * A receiver's write keeps the other
 * receiver's block, unless the stored record cannot be read or has another
 * version: then the other block is stored as zeros. A receiver's write reads,
 * changes and writes back the item both receivers share: threads of one
 * process may write at once, the library serializes them; writers in
 * different processes must serialize receiver writes themselves. */
QUORVANTIS_API int PszWriteCalibPara(PszDevice device, const PszCalibPara *para);

/**
 * @ingroup c_interface
 * @brief Fetches device's block into para: all zeros when no calibration is
 *        stored. Results as PszWriteCalibPara. Safe from several threads.
 */
QUORVANTIS_API int PszReadCalibPara(PszDevice device, PszCalibPara *para);

#ifdef __cplusplus
}

/**
 * @ingroup cxx_interface
 * @brief All three blocks as 72 bytes: speaker, first receiver, second
 *        receiver.
 *
 * out is resized to 72 bytes; a failed read stops at that block and returns
 * its result (as PszReadCalibPara). Safe from several threads. Reads both
 * items.
 */
QUORVANTIS_API int PszReadAllCalibPara(std::vector<uint8_t> &out);
#endif

#endif
