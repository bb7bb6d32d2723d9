/*
 * Gives the fake-parser tests a common fixture: it resets the fake's script before each test and
 * afterwards expects no counted document, balanced loads and unloads, and an unloaded library.
 */
#ifndef QUORVANTIS_TESTS_XML_XML_TEST_SUPPORT_H
#define QUORVANTIS_TESTS_XML_XML_TEST_SUPPORT_H

#include <dlfcn.h>

#include <gtest/gtest.h>

#include "common/cust_log.h"
#include "tests/support/log_capture.h"
#include "tests/xml/fake_parser_state.h"
#include "xml/parse_xml.h"

// Every fake-library test starts from a fresh script, with no document open
// and the fake not loaded, and must leave things that way.
class FakeParserTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetFakeState();
        CustLog::SetDebug(false);
    }
    void TearDown() override
    {
        std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
        EXPECT_TRUE(ParseXml::refCnts.empty());
        EXPECT_EQ(FakeState().loads, FakeState().unloads);
        EXPECT_FALSE(FakeLoaded());
    }
    static bool FakeLoaded()
    {
        // RTLD_NOLOAD yields a handle only if the library is already loaded, but that handle adds
        // a reference, so it must be closed again.
        void *handle = dlopen("libaudio_xml_parser.so", RTLD_NOW | RTLD_NOLOAD);
        if (handle != nullptr) {
            dlclose(handle);
        }
        return handle != nullptr;
    }
    static int Count(int docId)
    {
        std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
        // Uses find because operator[] would insert an entry and upset the emptiness check in
        // TearDown.
        auto it = ParseXml::refCnts.find(docId);
        return it == ParseXml::refCnts.end() ? 0 : it->second;
    }

    const std::string path_ = "/chip_prod/etc/audio/ce_country/ce_country.xml";
};

#endif
