#ifndef QUORVANTIS_OEM_OEM_MANAGER_H
#define QUORVANTIS_OEM_OEM_MANAGER_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "../common/api.h"

// An OEM item computed by this library's code rather than stored whole.
// Either handler may be empty.
struct OemCustom {
    std::string name;
    std::function<int(std::vector<uint8_t> &)> readFunc;
    std::function<int(const std::vector<uint8_t> &)> writeFunc;
};

// Reads and writes OEM items by name: a custom item's handler when it has
// one, else the item of the same name through a fresh OemAdapter. Results are
// the handler's or the adapter's (0 on success).
class QUORVANTIS_API OemManager {
public:
    OemManager();
    virtual ~OemManager();

    int Read(const std::string &name, std::vector<uint8_t> &data);
    int Write(const std::string &name, const std::vector<uint8_t> &data);
};

#endif
