// Reads the items by name from an ordinary load-time initializer. This object
// is linked ahead of the adapter's and the manager's, so the probe runs
// before any of their default-priority initializers; were the item tables
// built after it, both names would be unknown.
#include <gtest/gtest.h>

#include "oem/oem_manager.h"
#include "tests/oem/fake_oeminfo_state.h"

namespace {

struct Probe {
    int spk = 1;
    int para = 1;
    size_t paraSize = 0;
} g_probe;

__attribute__((constructor)) void ReadAtLoad()
{
    std::vector<uint8_t> data;
    g_probe.spk = OemManager().Read("psz_spk", data);
    g_probe.para = OemManager().Read("psz_para", data);
    g_probe.paraSize = data.size();
}

TEST(OemLoadOrder, ItemTablesExistForLoadTimeInitializers)
{
    EXPECT_EQ(g_probe.spk, 0);
    EXPECT_EQ(g_probe.para, 0);
    EXPECT_EQ(g_probe.paraSize, 72u);
}

} // namespace
