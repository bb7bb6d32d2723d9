// liboeminfo_shared.so: the plain read, linked by libQuorvantis.so, and the
// process store that both service libraries share.
#include "oeminfo.h"
#include "oeminfo_store.h"

namespace qvoeminfo {

ProcessStore &TheProcessStore()
{
    static ProcessStore store;
    return store;
}

} // namespace qvoeminfo

int rmt_oeminfo_read(int32_t id, int32_t size, uint8_t *buf)
{
    return qvoeminfo::ReadItem(qvoeminfo::ItemName(id), size, buf);
}
