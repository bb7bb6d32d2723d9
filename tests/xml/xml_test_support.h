#ifndef QUORVANTIS_TESTS_XML_XML_TEST_SUPPORT_H
#define QUORVANTIS_TESTS_XML_XML_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include "common/cust_log.h"
#include "tests/support/loader_calls.h"
#include "tests/support/log_capture.h"
#include "tests/xml/fake_parser_state.h"
#include "xml/parse_xml.h"

// The handle's own opens and closes of the parser library.
inline qvtest::LoaderCalls ParserCalls()
{
    return qvtest::LoaderCallsFor(XML_PARSER_LIB_NAME);
}

// A fresh script and fresh counts of the handle's calls to the loader.
inline void ResetFake()
{
    ResetFakeState();
    qvtest::ResetLoaderCalls();
}

// Every fake-library test starts from a fresh script, with no document open
// and no open of the parser library held, and must leave things that way.
class FakeParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFake();
        CustLog::SetDebug(false);
    }
    void TearDown() override
    {
        std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
        EXPECT_TRUE(ParseXml::refCnts.empty());
        EXPECT_EQ(ParserCalls().Held(), 0);
    }
    static int Count(int docId)
    {
        std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
        auto it = ParseXml::refCnts.find(docId);
        return it == ParseXml::refCnts.end() ? 0 : it->second;
    }

    const std::string path_ = "/chip_prod/etc/audio/ce_country/ce_country.xml";
};

#endif
