#ifndef QUORVANTIS_OEM_OEM_ADAPTER_H
#define QUORVANTIS_OEM_OEM_ADAPTER_H

#include <cstdint>
#include <string>
#include <vector>

#include "../common/api.h"

/**
 * @file oem_adapter.h
 * @ingroup cxx_interface
 * @brief Named OEM items, read and written through the OEM-information service.
 */

/**
 * @ingroup cxx_interface
 * @brief One OEM item: its name, the service's item id and sub-id, and its size.
 *
 * Every read and write of the item transfers exactly size bytes.
 */
struct OemConfig {
    std::string name; ///< the item's name in the library's item table
    int32_t id;       ///< the service's item id
    int32_t subId;    ///< the sub-id, used for reused items only
    uint32_t size;    ///< bytes transferred by every read and write
};

/**
 * @ingroup cxx_interface
 * @brief Items with this id are sub-items of one reused item: the service's
 *        _for_reused operations read and write them with their sub-id.
 */
constexpr int32_t OEM_REUSED_ID = 210;

/**
 * @ingroup cxx_interface
 * @brief Access to the OEM items of the library's item table by name.
 *
 * Goes through the OEM-information service "liboeminfo.so", which the
 * adapter keeps loaded for its own lifetime; service entry points are looked
 * up afresh on every call, and every read or write is one call of the
 * service. Results: 0 on success, -1 on failure. An adapter is used from one
 * thread at a time; different adapters may be used on different threads, as
 * far as the service allows. errno may change and carries no result.
 */
class QUORVANTIS_API OemAdapter {
public:
    /**
     * @brief Loads the service library; a failure is logged, and every
     *        operation of this adapter then fails.
     */
    OemAdapter();
    /** @brief Unloads the service library. */
    virtual ~OemAdapter();
    OemAdapter(const OemAdapter &) = delete;
    OemAdapter &operator=(const OemAdapter &) = delete;

    /**
     * @brief Resizes @p data to config.size and fills it from the service.
     *
     * 0 on success; -1 when the service is not loaded or lacks the entry
     * point (@p data untouched), or when the service fails (@p data keeps
     * its new size and what the service left in it).
     */
    int ReadOem(const OemConfig &config, std::vector<uint8_t> &data);
    /** @brief ReadOem for a sub-item of the reused item, by its sub-id. */
    int ReadReusedOem(const OemConfig &config, std::vector<uint8_t> &data);
    /**
     * @brief Stores the first config.size bytes of @p data.
     *
     * 0 on success; -1 when @p data holds fewer bytes (refused without
     * calling the service), the service is not loaded or lacks the entry
     * point, or the service fails.
     */
    int WriteOem(const OemConfig &config, const std::vector<uint8_t> &data);
    /** @brief WriteOem for a sub-item of the reused item, by its sub-id. */
    int WriteReusedOem(const OemConfig &config, const std::vector<uint8_t> &data);

    /**
     * @brief ReadOem (or ReadReusedOem) for the item table's row called
     *        @p name (exact bytes, case matters); a name not in the table
     *        fails with -1 and @p data untouched.
     */
    int Read(const std::string &name, std::vector<uint8_t> &data);
    /** @brief WriteOem (or WriteReusedOem) for the item table's row called @p name; -1 for a name not in it. */
    int Write(const std::string &name, const std::vector<uint8_t> &data);

private:
    void *handle; // the service library, or null when it could not be loaded
};

#endif
