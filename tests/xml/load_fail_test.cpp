#include "tests/xml/xml_test_support.h"

namespace {

// This program's runpath finds a libaudio_xml_parser.so that cannot serve:
// one that fails to load, or one without the entry point.
TEST(ParseXmlLoadFailure, LogsInitFailAndLeavesNothingLoaded)
{
    ResetFake();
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
    // Loaded, found wanting, and closed again.
    EXPECT_EQ(ParserCalls().opens, 1);
    EXPECT_EQ(ParserCalls().closes, 1);
#else
    EXPECT_EQ(ParserCalls().failedOpens, 1);
    EXPECT_EQ(ParserCalls().opens, 0);
    EXPECT_EQ(ParserCalls().closes, 0);
#endif
}

} // namespace
