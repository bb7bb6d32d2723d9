/**
 * @file cust_paths.h
 * @brief The exported path functions, for C and C++ callers.
 * @ingroup c_interface
 */
#ifndef QUORVANTIS_CONFIG_CUST_PATHS_H
#define QUORVANTIS_CONFIG_CUST_PATHS_H

#include <stddef.h>

#include "../common/api.h"

#ifdef __cplusplus
extern "C" {
#endif

/**
 * @ingroup c_interface
 * @brief Replaces the file name in @p path with its full configuration path,
 *        parameter root + "/" + base name (CustConfig::GetXmlFullPath).
 *
 * @p path holds a terminated name within its @p pathLen bytes. The buffer is
 * left unchanged, with nothing reported, when @p path is null or @p pathLen is
 * 0, when no terminator lies within @p pathLen bytes, when no parameter root
 * exists (the full path is the name itself), or when the full path and its
 * terminator do not fit in @p pathLen bytes.
 *
 * errno may change and carries no result. Safe to call from several threads
 * at once. Each call probes the parameter roots afresh (up to four file-system
 * lookups).
 */
QUORVANTIS_API void GetCustXmlPath(char *path, size_t pathLen);

/**
 * @ingroup c_interface
 * @brief Replaces the file name in @p path with its full parameter path,
 *        parameter root + subdirectory + "/" + base name
 *        (CustConfig::GetParamFullPath).
 *
 * The buffer is left unchanged in the same cases as GetCustXmlPath.
 *
 * errno may change and carries no result. Safe to call from several threads
 * at once. Each call probes the parameter roots and, outside region-table
 * mode, decides the subdirectory afresh: it reads "ro.config.ce_authenticate"
 * and "persist.sys.locale", opens the country customization XML through the
 * parser library, and may read the vendor country from the OEM information.
 */
QUORVANTIS_API void GetCustParamPath(char *path, size_t pathLen);

#ifdef __cplusplus
}
#endif

#endif
