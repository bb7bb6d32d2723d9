#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/requires_device_root.h"
#include "tests/support/temp_dir.h"
#include "xml/parse_xml.h"

namespace {

// The program runs with LD_LIBRARY_PATH (QV_SEARCHED_PATH) naming first a
// folder whose parser library has no entry point, then, under an emulator,
// the guest's system folder. A search by bare name would load
// that one and open nothing; the library loads the one beside itself, as it
// does for every caller, sanitizer builds included.
TEST(ParserLibrary, IsTheOneBesideTheLibraryWhateverTheSearchPath)
{
    QV_REQUIRE_DEVICE_ROOT();
    const char *searched = getenv("LD_LIBRARY_PATH");
    ASSERT_NE(searched, nullptr);
    ASSERT_EQ(std::string(searched), QV_SEARCHED_PATH);
    qvtest::TempDir image;
    image.WriteFile("etc/doc.xml", R"(<CE_COUNTRY><PATH_GROUP><NV extraPath="uk/x"/></PATH_GROUP></CE_COUNTRY>)");
    qvtest::ScopedEnv root("QUORVANTIS_ROOT", image.path());
    ParseXml doc("/etc/doc.xml");
    ASSERT_TRUE(doc.IsValid());
    std::string path;
    ASSERT_EQ(doc.GetFirstNode("-TPATH_GROUP"), 0);
    ASSERT_EQ(doc.GetChildrenNode("-TNV", true), 0);
    ASSERT_EQ(doc.GetPropValue("extraPath", path), 0);
    EXPECT_EQ(path, "uk/x");
}

} // namespace
