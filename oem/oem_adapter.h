#ifndef QUORVANTIS_OEM_OEM_ADAPTER_H
#define QUORVANTIS_OEM_OEM_ADAPTER_H

#include <cstdint>
#include <string>
#include <vector>

#include "../common/api.h"

// One OEM item: its name, the service's item id and sub-id, and its size.
// Every read and write of the item transfers exactly size bytes.
struct OemConfig {
    std::string name;
    int32_t id;
    int32_t subId; // used for reused items only
    uint32_t size;
};

// Items with this id are sub-items of one reused item: the service's
// _for_reused operations read and write them with their sub-id.
constexpr int32_t OEM_REUSED_ID = 210;

// Access to the OEM items of the library's item table by name, through the
// OEM-information service "liboeminfo.so", which the adapter keeps loaded for
// its own lifetime. Service entry points are looked up afresh on every call.
// Results: 0 on success, -1 on failure.
class QUORVANTIS_API OemAdapter {
public:
    // Loads the service library; a failure is logged, and every operation of
    // this adapter then fails.
    OemAdapter();
    virtual ~OemAdapter();
    OemAdapter(const OemAdapter &) = delete;
    OemAdapter &operator=(const OemAdapter &) = delete;

    // Resize data to config.size and fill it from the service. On a lookup
    // failure data is untouched; on a service failure it keeps its new size
    // and what the service left in it.
    int ReadOem(const OemConfig &config, std::vector<uint8_t> &data);
    int ReadReusedOem(const OemConfig &config, std::vector<uint8_t> &data);
    // Store the first config.size bytes of data; a vector holding fewer
    // bytes is refused without calling the service.
    int WriteOem(const OemConfig &config, const std::vector<uint8_t> &data);
    int WriteReusedOem(const OemConfig &config, const std::vector<uint8_t> &data);

    // The same for the item table's row called name (exact bytes, case
    // matters); a name not in the table fails with data untouched.
    int Read(const std::string &name, std::vector<uint8_t> &data);
    int Write(const std::string &name, const std::vector<uint8_t> &data);

private:
    void *handle; // the service library, or null when it could not be loaded
};

#endif
