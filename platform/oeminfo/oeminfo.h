#ifndef QUORVANTIS_PLATFORM_OEMINFO_OEMINFO_H
#define QUORVANTIS_PLATFORM_OEMINFO_OEMINFO_H

#include <cstdint>

// The platform's OEM-information service. Every operation returns 0 on
// success, any other value on failure, and touches at most size bytes of buf.
// rmt_oeminfo_read is linked from liboeminfo_shared.so; all four are looked
// up by name in liboeminfo.so.
extern "C" {
int rmt_oeminfo_read(int32_t id, int32_t size, uint8_t *buf);
int rmt_oeminfo_write(int32_t id, int32_t size, uint8_t *buf);
int rmt_oeminfo_read_for_reused(int32_t id, int32_t subId, int32_t size, uint8_t *buf);
int rmt_oeminfo_write_for_reused(int32_t id, int32_t subId, int32_t size, uint8_t *buf);
}

#endif
