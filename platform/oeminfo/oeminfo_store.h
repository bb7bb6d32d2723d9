#ifndef QUORVANTIS_PLATFORM_OEMINFO_OEMINFO_STORE_H
#define QUORVANTIS_PLATFORM_OEMINFO_OEMINFO_STORE_H

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The one store behind both service libraries. Items live as one file each in
// the directory named by QUORVANTIS_OEMINFO, else in /data/oeminfo of the
// device image named by QUORVANTIS_ROOT, else in the process only. Results are
// 0 or a negated errno value.
namespace qvoeminfo {

// File name of a plain item, "<id>.bin", and of a reused one, "<id>-<subId>.bin".
std::string ItemName(int32_t id);
std::string ItemName(int32_t id, int32_t subId);

// Fills buf[0, size) with the item: zeros for an item never written, a short
// item's bytes followed by zeros. buf is left alone on failure.
int ReadItem(const std::string &item, int32_t size, uint8_t *buf);
// Replaces the item with buf[0, size), atomically and durably.
int WriteItem(const std::string &item, int32_t size, const uint8_t *buf);

// Items of the store that lives in the process, by file name. There is one per
// process: it is defined in liboeminfo_shared.so, which is never unloaded, so
// that both libraries see it and it outlasts every unloading of liboeminfo.so.
struct ProcessStore {
    std::mutex lock;
    std::map<std::string, std::vector<uint8_t>> items;
};
ProcessStore &TheProcessStore();

} // namespace qvoeminfo

#endif
