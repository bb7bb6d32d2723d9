/*
 * Maps an item name to its id, sub-id and size through a fixed table, then moves the item's bytes
 * through functions looked up at run time in a service library. The constructor loads that library
 * and the destructor releases it; the handle between them is the state every transfer depends on.
 * Read and Write find the table row, choose the shared-id or plain variant by its id, and return 0
 * on success or -1 on failure.
 */
#include "oem/oem_adapter.h"

#include <dlfcn.h>

#include "common/cust_log_macros.h"
#include "common/init_order.h"
#include "common/library_beside.h"
#include "platform/oeminfo/oeminfo.h"

// The items this library knows, in lookup order. Built at load after the
// extra-path publication and before the custom item table, destroyed at
// unload in reverse order.
static const std::vector<OemConfig> oemConfigs __attribute__((init_priority(QV_INIT_OEM_CONFIGS))) = {
    {"psz_spk", OEM_REUSED_ID, 30, 64},
    {"psz_rcv", OEM_REUSED_ID, 31, 64},
};

static constexpr const char *OEM_SERVICE_LIB = "liboeminfo.so";
using OemReadFn = decltype(&rmt_oeminfo_read);
using OemWriteFn = decltype(&rmt_oeminfo_write);
using OemReadReusedFn = decltype(&rmt_oeminfo_read_for_reused);
using OemWriteReusedFn = decltype(&rmt_oeminfo_write_for_reused);

// An adapter whose library failed to load looks nothing up: a null handle
// would search the whole process and could find another library's entry point.
template <typename Fn>
static Fn EntryPoint(void *handle, const char *name)
{
    // dlsym also gives null for a missing symbol, so one null check in the caller covers both
    // failures.
    return handle != nullptr ? reinterpret_cast<Fn>(dlsym(handle, name)) : nullptr;
}

// The first row with an equal name wins; config is left untouched when none matches.
static bool GetOemConfig(const std::string &name, OemConfig &config)
{
    for (const OemConfig &row : oemConfigs) {
        if (row.name == name) {
            config = row;
            return true;
        }
    }
    return false;
}

// The temporary path string lives until dlopen returns, so its c_str() stays valid for the call. A
// failed load still leaves a usable object, whose transfers all return -1.
OemAdapter::OemAdapter() : handle(dlopen(quorvantis::LibraryBeside(OEM_SERVICE_LIB).c_str(), RTLD_NOW))
{
    if (handle == nullptr) {
        CUST_LOG_ERROR("dlopen failed");
    }
}

OemAdapter::~OemAdapter()
{
    if (handle != nullptr) {
        dlclose(handle);
        handle = nullptr;
    }
}

int OemAdapter::ReadOem(const OemConfig &config, std::vector<uint8_t> &data)
{
    auto read = EntryPoint<OemReadFn>(handle, "rmt_oeminfo_read");
    if (read == nullptr) {
        CUST_LOG_ERROR("dlsym failed");
        return -1;
    }
    // The service fills raw memory, so the vector must have its full length first: with a size of
    // 64, an empty vector grows to 64 bytes and a 100-byte one is cut to 64. A failed read
    // therefore leaves data resized, while a missing entry point leaves it unchanged.
    data.resize(config.size);
    const int ret = read(config.id, static_cast<int32_t>(config.size), data.data());
    if (ret != 0) {
        CUST_LOG_ERROR("read oem fail ret =%{public}d", ret);
        return -1;
    }
    return 0;
}

int OemAdapter::ReadReusedOem(const OemConfig &config, std::vector<uint8_t> &data)
{
    auto read = EntryPoint<OemReadReusedFn>(handle, "rmt_oeminfo_read_for_reused");
    if (read == nullptr) {
        CUST_LOG_ERROR("dlsym failed");
        return -1;
    }
    data.resize(config.size);
    const int ret = read(config.id, config.subId, static_cast<int32_t>(config.size), data.data());
    if (ret != 0) {
        CUST_LOG_ERROR("read oem fail ret =%{public}d", ret);
        return -1;
    }
    return 0;
}

// Exactly config.size bytes are offered: for a size of 64, 63 bytes are refused and only the first
// 64 of 80 are passed on.
int OemAdapter::WriteOem(const OemConfig &config, const std::vector<uint8_t> &data)
{
    // The service takes size bytes from the vector, so they must be there.
    if (data.size() < config.size) {
        CUST_LOG_ERROR("oem data size %{public}zu less than item size %{public}u", data.size(), config.size);
        return -1;
    }
    auto write = EntryPoint<OemWriteFn>(handle, "rmt_oeminfo_write");
    if (write == nullptr) {
        CUST_LOG_ERROR("dlsym failed");
        return -1;
    }
    // The service only reads the buffer, though its interface is not const.
    const int ret = write(config.id, static_cast<int32_t>(config.size), const_cast<uint8_t *>(data.data()));
    if (ret != 0) {
        CUST_LOG_ERROR("write oem fail ret =%{public}d", ret);
        return -1;
    }
    return 0;
}

int OemAdapter::WriteReusedOem(const OemConfig &config, const std::vector<uint8_t> &data)
{
    if (data.size() < config.size) {
        CUST_LOG_ERROR("oem data size %{public}zu less than item size %{public}u", data.size(), config.size);
        return -1;
    }
    auto write = EntryPoint<OemWriteReusedFn>(handle, "rmt_oeminfo_write_for_reused");
    if (write == nullptr) {
        CUST_LOG_ERROR("dlsym failed");
        return -1;
    }
    // Items sharing one id differ by subId, so it must accompany the id here as in the read.
    const int ret =
        write(config.id, config.subId, static_cast<int32_t>(config.size), const_cast<uint8_t *>(data.data()));
    if (ret != 0) {
        CUST_LOG_ERROR("write oem fail ret =%{public}d", ret);
        return -1;
    }
    return 0;
}

int OemAdapter::Read(const std::string &name, std::vector<uint8_t> &data)
{
    OemConfig config;
    if (!GetOemConfig(name, config)) {
        CUST_LOG_ERROR("get oem config fail for %{public}s", name.c_str());
        return -1;
    }
    // Both table rows carry OEM_REUSED_ID, so psz_spk and psz_rcv take the sub-id route; a row
    // with another id would take the plain one.
    const int ret = config.id == OEM_REUSED_ID ? ReadReusedOem(config, data) : ReadOem(config, data);
    CUST_LOG_INFO("read oem %{public}s ret=%{public}d", name.c_str(), ret);
    return ret;
}

int OemAdapter::Write(const std::string &name, const std::vector<uint8_t> &data)
{
    OemConfig config;
    if (!GetOemConfig(name, config)) {
        CUST_LOG_ERROR("get oem config fail for %{public}s", name.c_str());
        return -1;
    }
    const int ret = config.id == OEM_REUSED_ID ? WriteReusedOem(config, data) : WriteOem(config, data);
    CUST_LOG_INFO("write oem %{public}s ret=%{public}d", name.c_str(), ret);
    return ret;
}
