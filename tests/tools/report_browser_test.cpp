// report's page opened in a real browser: headless Chromium loads it, runs
// its script, and hands back the DOM, which must hold the cells the library
// decides for a planted image; a screenshot is kept beside the test for a
// person to look at. Skipped, with the reason, where Chromium is absent.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/device_image.h"
#include "tests/support/requires_device_root.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_dir.h"
#include "tools/quorvantis/report/report_page.h"

namespace {

using qvtest::DeviceImage;

const std::string ROOT = "/odm/etc/acdbdata/";
const std::string HOSTILE = "<img src=x onerror=alert(1)>.bin";

bool IsExecutable(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// QUORVANTIS_CHROMIUM when set, else chromium or chromium-browser on PATH;
// empty, with why, when there is none.
std::string FindChromium(std::string &why)
{
    const char *given = getenv("QUORVANTIS_CHROMIUM");
    if (given != nullptr && *given != '\0') {
        why = std::string("QUORVANTIS_CHROMIUM=") + given + " is not a program";
        return IsExecutable(given) ? given : "";
    }
    why = "neither chromium nor chromium-browser is on PATH, and QUORVANTIS_CHROMIUM is unset";
    const char *path = getenv("PATH");
    std::string dirs = path != nullptr ? path : "";
    for (const char *name : {"chromium", "chromium-browser"}) {
        size_t start = 0;
        while (start <= dirs.size()) {
            const size_t end = std::min(dirs.find(':', start), dirs.size());
            const std::string candidate = dirs.substr(start, end - start) + "/" + name;
            if (end > start && IsExecutable(candidate)) {
                return candidate;
            }
            start = end + 1;
        }
    }
    return "";
}

// Chromium on a local page, headless and quiet: no network of its own, a
// fresh profile, a minute at most. The sandbox cannot start as root.
qvtest::ProgramResult RunChromium(const std::string &chromium, const std::vector<std::string> &how,
                                  const std::string &page)
{
    const qvtest::TempDir profile;
    std::vector<std::string> argv = {"timeout", "60", chromium, "--headless", "--disable-gpu", "--disable-quic",
                                     "--no-first-run", "--disable-background-networking", "--disable-component-update",
                                     "--disable-sync", "--user-data-dir=" + profile.path()};
    if (geteuid() == 0) {
        argv.push_back("--no-sandbox");
    }
    argv.insert(argv.end(), how.begin(), how.end());
    argv.push_back("file://" + page);
    return qvtest::RunProgram(argv);
}

// The file cells of a variant's matrix row: "✓ uk", "✗ eu", in column order.
std::vector<std::string> Cells(const std::string &dom, int variant)
{
    const std::string open = "<tr id=\"variant-" + std::to_string(variant) + "\"";
    const size_t start = dom.find(open);
    if (start == std::string::npos) {
        return {};
    }
    const std::string row = dom.substr(start, dom.find("</tr>", start) - start);
    static const std::regex cell("<td class=\"(y|n)\" title=\"[^\"]*\">([^<]*)</td>");
    std::vector<std::string> cells;
    for (std::sregex_iterator it(row.begin(), row.end(), cell), end; it != end; ++it) {
        cells.push_back((*it)[2]);
    }
    return cells;
}

const std::string YES = "\xE2\x9C\x93 ";
const std::string NO = "\xE2\x9C\x97 ";

class ReportInBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        QV_REQUIRE_DEVICE_ROOT();
        std::string why;
        chromium_ = FindChromium(why);
        if (chromium_.empty()) {
            GTEST_SKIP() << "Chromium is absent: " << why
                         << "; install Debian's chromium (.ci/install-deps does) to open the report in it";
        }
    }

    // Four rows, the last for a board no variant has; uk/ lacks two files
    // and the last row's folder is missing. A file name that is markup.
    void PlantImage() const
    {
        image_.BoardId({8, 5, 6, 3});
        image_.VendorCountry("cmcciot/cn");
        image_.SetProperty("persist.sys.locale", "en-GB");
        image_.RegionTable({{"8563", "cmcciot/cn", "CN", "cmcc"},
                            {"all", "all", "GB", "uk"},
                            {"all", "all", "FR", "eu"},
                            {"9999", "all", "all", "dead"}});
        for (const char *subDir : {"normal", "cmcc", "eu"}) {
            for (const std::string &name : {std::string("audio_param.bin"), std::string("audio_policy.xml"), HOSTILE}) {
                image_.Write(ROOT + subDir + "/" + name, "p");
            }
        }
        image_.Write(ROOT + "uk/audio_param.bin", "p");
    }

    qvtest::ProgramResult Report(const std::vector<std::string> &options) const
    {
        std::vector<std::string> argv = {QV_TOOL, "report"};
        argv.insert(argv.end(), options.begin(), options.end());
        return qvtest::RunProgram(argv);
    }

    DeviceImage image_;
    qvtest::TempDir out_;
    std::string chromium_;
    qvtest::ScopedEnv log_{"QUORVANTIS_LOG", "/dev/null"};
    qvtest::ScopedEnv oemStore_{"QUORVANTIS_OEMINFO", image_.path() + "/data/oeminfo"};
};

TEST_F(ReportInBrowser, MatrixHoldsTheLibrarysCellsAndTheScriptRuns)
{
    PlantImage();
    const std::string page = out_.path() + "/report.html";
    const qvtest::ProgramResult report =
        Report({"--board", "8563,1234", "--locale", "zh-Hans-CN,en-GB,fr-FR,de-DE", "-o", page});
    ASSERT_EQ(report.status, 0) << report.err;
    EXPECT_EQ(report.out, "");
    EXPECT_EQ(report.err, "");

    const qvtest::ProgramResult dom = RunChromium(chromium_, {"--dump-dom"}, page);
    ASSERT_EQ(dom.status, 0) << dom.err;
    // Columns: the markup name, audio_param.bin, audio_policy.xml (sorted bytes).
    const struct {
        int variant;
        std::vector<std::string> cells;
    } expected[] = {
        {1, {YES + "cmcc", YES + "cmcc", YES + "cmcc"}},  // 8563 zh-Hans-CN: row 1
        {2, {NO + "uk", YES + "uk", NO + "uk"}},          // 8563 en-GB: row 2
        {3, {YES + "eu", YES + "eu", YES + "eu"}},        // 8563 fr-FR: row 3
        {4, {YES + "normal", YES + "normal", YES + "normal"}},
        {5, {YES + "normal", YES + "normal", YES + "normal"}}, // 1234 zh-Hans-CN: no row
        {6, {NO + "uk", YES + "uk", NO + "uk"}},
        {7, {YES + "eu", YES + "eu", YES + "eu"}},
        {8, {YES + "normal", YES + "normal", YES + "normal"}},
    };
    for (const auto &row : expected) {
        SCOPED_TRACE(row.variant);
        EXPECT_EQ(Cells(dom.out, row.variant), row.cells);
    }
    EXPECT_TRUE(Cells(dom.out, 9).empty());
    // The script ran over the whole matrix.
    EXPECT_NE(dom.out.find("<span id=\"shown\">8 of 8 variants, 3 of 3 files shown</span>"), std::string::npos);
    // The file name stayed text: no element came of it.
    EXPECT_EQ(dom.out.find("<img"), std::string::npos);
    EXPECT_NE(dom.out.find(">&lt;img src=x onerror=alert(1)&gt;.bin</th>"), std::string::npos);
    // Row 4 decides none, and the missing folder's finding links to it.
    EXPECT_NE(dom.out.find("<tr id=\"row-4\" class=\"decides-none\">"), std::string::npos);
    EXPECT_NE(dom.out.find("<a href=\"#row-4\">" + ROOT + "dead/</a>"), std::string::npos);
    EXPECT_TRUE(std::regex_search(dom.out, std::regex("<tr id=\"row-2\" class=\"\">.*2 variants: "
                                                      "<a href=\"#variant-2\">#2</a> <a href=\"#variant-6\">#6</a>")));

    // The picture, for a person to look at: QV_SCREENSHOT in the build tree.
    const std::string png = QV_SCREENSHOT;
    unlink(png.c_str());
    const qvtest::ProgramResult shot = RunChromium(chromium_, {"--screenshot=" + png, "--window-size=1280,900"}, page);
    ASSERT_EQ(shot.status, 0) << shot.err;
    EXPECT_EQ(qvtest::ReadFileText(png).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The size the page is made for: its script goes over every cell of 1,000
// variants x 40 files once the page has loaded.
TEST_F(ReportInBrowser, ScriptRunsOverAThousandVariantsOfFortyFiles)
{
    qvtool::ReportData data;
    data.image = "/images/large";
    data.root = ROOT;
    for (int i = 1; i <= 40; ++i) {
        data.files.push_back("param_" + std::to_string(i) + ".bin");
    }
    data.filesFound = data.files.size();
    for (int v = 0; v < 1000; ++v) {
        qvtool::VariantRow variant;
        variant.board = {true, std::to_string(1000 + v % 10)};
        variant.vendorCountry = {true, "vendor/" + std::to_string(v / 10)};
        variant.mode = "default";
        variant.subdirectory = "normal";
        for (const std::string &name : data.files) {
            // Every seventh variant lacks the last file.
            const bool there = name != data.files.back() || v % 7 != 0;
            variant.files.push_back({name, "", ROOT + "normal/" + name, there});
        }
        data.variants.push_back(variant);
        data.decidingRows.push_back(0);
    }
    const std::string page = out_.path() + "/large.html";
    out_.WriteFile("large.html", qvtool::ReportPage(data));
    const qvtest::ProgramResult dom = RunChromium(chromium_, {"--dump-dom"}, page);
    ASSERT_EQ(dom.status, 0) << dom.err;
    EXPECT_NE(dom.out.find("<span id=\"shown\">1000 of 1000 variants, 40 of 40 files shown</span>"),
              std::string::npos);
    EXPECT_EQ(Cells(dom.out, 1000).size(), 40u);
}

} // namespace
