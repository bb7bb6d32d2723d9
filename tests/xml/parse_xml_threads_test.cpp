/*
 * Checks that XML documents can be opened, copied, walked and closed from several threads at once.
 * The fixture writes one table under a temporary device root, and the tests compare the string
 * that ReadRows builds from it with "xyz". One test gives each thread its own documents, the other
 * gives each thread a copy of a shared one. Both join their threads before looking at the failure
 * count, and TearDown then expects the shared reference counts to be empty.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"
#include "xml/parse_xml.h"

namespace {

constexpr int THREADS = 4;
constexpr int ROUNDS = 40;

const char TABLE[] = R"(<CE_COUNTRY><PATH_GROUP>
  <NV boardId="all" vendorCountry="cmcciot/cn" countryId="all" extraPath="x"/>
  <NV boardId="all" vendorCountry="all" countryId="all" extraPath="y"/>
  <GROUP><NV extraPath="z"/></GROUP>
</PATH_GROUP></CE_COUNTRY>)";

// The rows as the configuration code reads them, plus a nested walk through
// a toggled copy, joined into one string.
std::string ReadRows(ParseXml &doc)
{
    // For TABLE this gives "x" and "y" from the direct NV rows, then "z" from the NV inside GROUP,
    // so "xyz". A failed step yields a shorter string or "no table", which the callers count as
    // wrong.
    std::string rows;
    if (doc.GetFirstNode("-TPATH_GROUP") != 0) {
        return "no table";
    }
    // Taken while doc stands on PATH_GROUP, before the loop below starts stepping through doc.
    ParseXml group = doc.ToggleToChildren();
    while (doc.GetChildrenNode("-TNV", true) == 0) {
        std::string path;
        doc.GetPropValue("extraPath", path);
        rows += path;
    }
    if (group.GetFirstNode("-TGROUP") == 0) {
        ParseXml inner = group.ToggleToChildren();
        std::string path;
        if (inner.GetChildrenNode("-TNV", true) == 0 && inner.GetPropValue("extraPath", path) == 0) {
            rows += path;
        }
    }
    return rows;
}

class ParseXmlThreads : public ::testing::Test {
protected:
    ParseXmlThreads() : env_("QUORVANTIS_ROOT", root_.path())
    {
        root_.WriteFile("chip_prod/etc/audio/ce_country/ce_country.xml", TABLE);
    }
    void SetUp() override { QV_REQUIRE_DEVICE_ROOT(); }
    void TearDown() override
    {
        std::lock_guard<std::mutex> lock(ParseXml::cntsMutex);
        EXPECT_TRUE(ParseXml::refCnts.empty()); // the stand-in itself stays mapped once loaded
    }
    const std::string path_ = "/chip_prod/etc/audio/ce_country/ce_country.xml";
    // Must stay declared before env_, whose initialiser uses its path; destruction then runs in
    // reverse, so the variable goes before the directory.
    qvtest::TempDir root_;
    qvtest::ScopedEnv env_;
};

TEST_F(ParseXmlThreads, IndependentDocumentsOnSeveralThreads)
{
    std::atomic<int> wrong {0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < ROUNDS; ++round) {
                ParseXml doc(path_);
                ParseXml copy(doc);
                ParseXml other;
                other = copy;
                // doc is walked to its end before other, so other must keep a position of its own
                // to yield "xyz" as well.
                if (!doc.IsValid() || ReadRows(doc) != "xyz" || ReadRows(other) != "xyz") {
                    ++wrong;
                }
            }
        });
    }
    for (std::thread &thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong, 0);
}

// Copies of one document, each walked by its own thread only, released
// concurrently: the shared count decides which thread closes.
TEST_F(ParseXmlThreads, CopiesOfOneDocumentReleasedOnSeveralThreads)
{
    for (int round = 0; round < ROUNDS / 4; ++round) {
        std::vector<ParseXml> copies;
        {
            ParseXml doc(path_);
            ASSERT_TRUE(doc.IsValid());
            // Once doc leaves this scope, only the copies in the vector keep the document open.
            copies.assign(THREADS, doc);
        }
        std::atomic<int> wrong {0};
        std::vector<std::thread> threads;
        for (int t = 0; t < THREADS; ++t) {
            // mutable is needed because the walk and the moves below change the captured document.
            threads.emplace_back([&wrong, mine = std::move(copies[t])]() mutable {
                if (ReadRows(mine) != "xyz") {
                    ++wrong;
                }
                ParseXml last = std::move(mine);
                mine = ParseXml();
            });
        }
        // Runs while threads may still be releasing theirs, so this thread's release of the
        // elements overlaps with them.
        copies.clear();
        for (std::thread &thread : threads) {
            thread.join();
        }
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
