#include "tests/xml/xml_test_support.h"

namespace {

// This program's runpath finds a libaudio_xml_parser.so that cannot serve:
// one that fails to load, or one without the entry point.
TEST(ParseXmlLoadFailure, LogsInitFailAndLeavesNothingLoaded)
{
    ResetFakeState();
    qvtest::LogCapture log;
    const int id = ParseXml::uid;
    {
        ParseXml doc("/chip_prod/etc/audio/ce_country/ce_country.xml");
        EXPECT_FALSE(doc.IsValid());
        EXPECT_EQ(doc.GetFirstNode("-TPATH_GROUP"), -1);
        std::string value = "keep";
        EXPECT_EQ(doc.GetPropValue("ID", value), -1);
        EXPECT_EQ(value, "keep");
    }
    EXPECT_EQ(ParseXml::uid, id + 1);
    EXPECT_TRUE(ParseXml::refCnts.empty());
    ASSERT_EQ(log.Messages().size(), 1u);
    EXPECT_TRUE(log.Contains("audio utils lib init fail"));
#if defined(LOAD_FAIL_NO_ENTRY)
    EXPECT_EQ(FakeState().loads, 1);
    EXPECT_EQ(FakeState().unloads, 1);
#else
    EXPECT_EQ(FakeState().loads, 0);
#endif
    EXPECT_EQ(dlopen("libaudio_xml_parser.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
}

} // namespace
