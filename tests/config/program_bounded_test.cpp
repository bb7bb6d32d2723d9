// A program that defines bounded functions of its own, with the library's
// names, must not change what the library does: the library's calls to them
// stay with its own definitions. The program's versions here refuse every
// call and count them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "bounded/bounded.h"
#include "common/misc_helps.h"
#include "config/cust_config.h"
#include "tests/support/device_image.h"
#include "tests/support/requires_device_root.h"
#include "xml/parse_xml.h"

namespace {
int g_programCalls = 0;
} // namespace

extern "C" {

int strncpy_s(char *, size_t, const char *, size_t)
{
    ++g_programCalls;
    return SEC_EINVAL;
}

int memcpy_s(void *, size_t, const void *, size_t)
{
    ++g_programCalls;
    return SEC_EINVAL;
}

int memset_s(void *, size_t, int, size_t)
{
    ++g_programCalls;
    return SEC_EINVAL;
}

int sprintf_s(char *, size_t, const char *, ...)
{
    ++g_programCalls;
    return -1;
}

} // extern "C"

namespace {

using qvtest::DeviceImage;

// Counts the calls of the program's own functions during one test.
class ProgramBoundedTest : public testing::Test {
protected:
    void SetUp() override { g_programCalls = 0; }
    void TearDown() override { EXPECT_EQ(g_programCalls, 0) << "the library called the program's functions"; }
};

// Without this the other tests would prove nothing: the names resolve to the
// program for everything in the process that binds them at run time.
TEST(ProgramBoundedDefinitions, AreWhatTheDynamicLinkerFinds)
{
    const struct {
        const char *name;
        void *own;
    } rows[] = {
        {"strncpy_s", reinterpret_cast<void *>(&strncpy_s)},
        {"memcpy_s", reinterpret_cast<void *>(&memcpy_s)},
        {"memset_s", reinterpret_cast<void *>(&memset_s)},
        {"sprintf_s", reinterpret_cast<void *>(&sprintf_s)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(dlsym(RTLD_DEFAULT, row.name), row.own);
    }
}

TEST_F(ProgramBoundedTest, ExportedPathFunctionsCopyWithTheLibrarysStrncpy)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.MakeDir("/vendor/etc/acdbdata");

    char param[128] = "audio_policy.xml";
    GetCustParamPath(param, sizeof(param));
    EXPECT_STREQ(param, "/vendor/etc/acdbdata/normal/audio_policy.xml");

    char xml[128] = "audio_policy.xml";
    GetCustXmlPath(xml, sizeof(xml));
    EXPECT_STREQ(xml, "/vendor/etc/acdbdata//audio_policy.xml"); // root, "/", name
}

TEST_F(ProgramBoundedTest, XmlHandleCopiesItsTablesWithTheLibrarysMemcpy)
{
    QV_REQUIRE_DEVICE_ROOT();
    DeviceImage image;
    image.CeList({"DE"});
    ParseXml document("/chip_prod/etc/audio/ce_country/ce_country.xml");
    ASSERT_TRUE(document.IsValid());

    // A copy whose table was not copied could not navigate.
    ParseXml copy(document);
    ASSERT_EQ(copy.GetFirstNode("-TPROJECT_GROUP"), 0);
    ASSERT_EQ(copy.GetChildrenNode("-TNV", true), 0);
    std::string id;
    EXPECT_EQ(copy.GetPropValue("ID", id), 0);
    EXPECT_EQ(id, "DE");
}

TEST_F(ProgramBoundedTest, TimeTextIsFormattedWithTheLibrarysSprintf)
{
    const std::string text = MiscHelps::GetStrTime();
    EXPECT_NE(text, "1900-01-01-00-00-00");
    EXPECT_TRUE(std::regex_match(text, std::regex("[0-9]{4}(-[0-9]{2}){5}"))) << text;
}

} // namespace
