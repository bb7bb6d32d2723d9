// liboeminfo.so: the four operations, looked up by name at run time.
#include "oeminfo.h"
#include "oeminfo_store.h"

// The id alone names the stored item: 7 becomes "7.bin".
int rmt_oeminfo_read(int32_t id, int32_t size, uint8_t *buf)
{
    return qvoeminfo::ReadItem(qvoeminfo::ItemName(id), size, buf);
}

int rmt_oeminfo_write(int32_t id, int32_t size, uint8_t *buf)
{
    return qvoeminfo::WriteItem(qvoeminfo::ItemName(id), size, buf);
}

// The sub-id joins the name: 210 with 30 is "210-30.bin", separate from the plain item "210.bin".
int rmt_oeminfo_read_for_reused(int32_t id, int32_t subId, int32_t size, uint8_t *buf)
{
    return qvoeminfo::ReadItem(qvoeminfo::ItemName(id, subId), size, buf);
}

// Must build the same name as the reused read, or written data would not be found.
int rmt_oeminfo_write_for_reused(int32_t id, int32_t subId, int32_t size, uint8_t *buf)
{
    return qvoeminfo::WriteItem(qvoeminfo::ItemName(id, subId), size, buf);
}
