#ifndef QUORVANTIS_OEM_OEM_MANAGER_H
#define QUORVANTIS_OEM_OEM_MANAGER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../common/api.h"

/**
 * @file oem_manager.h
 * @ingroup cxx_interface
 * @brief OEM items by name, stored or computed by the library.
 */

/**
 * @ingroup cxx_interface
 * @brief An OEM item computed by this library's code rather than stored
 *        whole. Either handler may be empty.
 */
struct OemCustom {
    std::string name;                                           ///< the item's name
    std::function<int(std::vector<uint8_t> &)> readFunc;        ///< fills the item, 0 on success
    std::function<int(const std::vector<uint8_t> &)> writeFunc; ///< stores the item, 0 on success
};

/**
 * @ingroup cxx_interface
 * @brief Reads and writes OEM items by name: a custom item's handler when it
 *        has one, else the item of the same name through a fresh OemAdapter.
 *
 * Results are the handler's or the adapter's (0 on success, -1 when the
 * adapter fails or knows no item of that name). Each call loads and unloads
 * the OEM-information service once. The manager holds nothing: it may be
 * used from several threads at once as far as the service allows. errno may
 * change and carries no result.
 */
class QUORVANTIS_API OemManager {
public:
    /** @brief A manager; it holds nothing. */
    OemManager();
    /** @brief Releases nothing. */
    virtual ~OemManager();

    /** @brief Reads the item called @p name into @p data. */
    int Read(const std::string &name, std::vector<uint8_t> &data);
    /** @brief Writes @p data as the item called @p name. */
    int Write(const std::string &name, const std::vector<uint8_t> &data);
};

#endif
