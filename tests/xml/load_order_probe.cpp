// Opens and shares a document from an ordinary load-time initializer, the way
// the library's own initializers do. This object is linked ahead of the
// handle's, so the probe runs before any default-priority initializer there;
// were the count table built after it, the probe's entry would be wiped.

#include <optional>

#include "tests/xml/xml_test_support.h"

namespace {

struct Probe {
    int id = 0;
    int countAtLoad = 0;
    int countInMain = 0;
    int closesAfterFirst = -1;
    int closesAfterSecond = -1;
    std::optional<ParseXml> doc;
    std::optional<ParseXml> copy;
} g_probe;

// Checks and drops the probe's shares before any test runs, so that every
// test starts with the parser library unloaded.
class ProbeCheck : public ::testing::Environment {
public:
    void SetUp() override
    {
        {
            std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
            auto it = ParseXml::refCnts.find(g_probe.id);
            g_probe.countInMain = it == ParseXml::refCnts.end() ? 0 : it->second;
        }
        const int closes = FakeState().closes;
        g_probe.doc.reset();
        g_probe.closesAfterFirst = FakeState().closes - closes;
        g_probe.copy.reset();
        g_probe.closesAfterSecond = FakeState().closes - closes;
    }
};

__attribute__((constructor)) void OpenAtLoad()
{
    g_probe.id = ParseXml::uid;
    g_probe.doc.emplace("/chip_prod/etc/audio/ce_country/ce_country.xml");
    g_probe.copy.emplace(*g_probe.doc);
    // find, not [], which would leave an entry of 0 behind when the open failed.
    const auto it = ParseXml::refCnts.find(g_probe.id);
    g_probe.countAtLoad = it == ParseXml::refCnts.end() ? 0 : it->second;
    ::testing::AddGlobalTestEnvironment(new ProbeCheck);
}

TEST(ParseXmlLoadOrder, SharesMadeByLoadTimeInitializersSurviveIntoMain)
{
    EXPECT_EQ(g_probe.countAtLoad, 2);
    EXPECT_EQ(g_probe.countInMain, 2);
    EXPECT_EQ(g_probe.closesAfterFirst, 0);
    EXPECT_EQ(g_probe.closesAfterSecond, 1);
}

} // namespace
