#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "config/cust_config.h"
#include "platform/shared/write_all.h"
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/report/region_decision.h"
#include "tools/quorvantis/image/param_files.h"
#include "tools/quorvantis/report/report_page.h"
#include "tools/quorvantis/variants/variant_session.h"

namespace qvtool {
namespace {

// Most file names one report follows, so that an image with a huge folder
// cannot make every variant run carry it.
constexpr size_t MAX_REPORT_FILE_NAMES = 500;

// The resolved directory that would hold path; empty when it does not exist.
std::string ParentDir(const std::string &path)
{
    const size_t slash = path.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char resolved[PATH_MAX];
    return realpath(parent.c_str(), resolved) != nullptr ? resolved : "";
}

// A report inside the image would change the image this command leaves as it was.
bool InsideImage(const std::string &dir, const std::string &image)
{
    char resolved[PATH_MAX];
    if (image.empty() || realpath(image.c_str(), resolved) == nullptr) {
        return false;
    }
    const std::string root = resolved;
    return dir == root || (dir.compare(0, root.size(), root) == 0 && (root == "/" || dir[root.size()] == '/'));
}

bool WriteOutput(const std::string &path, const std::string &page, std::string &error)
{
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    if (!qvplatform::WriteAll(fd, page)) {
        error = "cannot write " + path + ": " + strerror(errno);
        close(fd);
        return false;
    }
    if (close(fd) != 0) {
        error = "cannot write " + path + ": " + strerror(errno);
        return false;
    }
    return true;
}

} // namespace

// One HTML page of the image: check's findings, the region table and the
// folder and existence of every parameter file for every variant asked for.
// It reads the image as variants and check do, and writes only the page.
int RunReport(const Invocation &invocation)
{
    if (!invocation.operands.empty()) {
        fprintf(stderr, "quorvantis: report takes no arguments besides its options\n");
        return 2;
    }
    const std::string output = invocation.Value("-o");
    if (output.empty()) {
        fprintf(stderr, "quorvantis: report needs -o FILE.html, the page to write\n");
        return 2;
    }
    const char *image = getenv("QUORVANTIS_ROOT");
    ReportData data;
    data.image = image != nullptr ? image : "";
    const std::string outputDir = ParentDir(output);
    if (outputDir.empty()) {
        fprintf(stderr, "quorvantis: report: the folder of %s does not exist\n", output.c_str());
        return 2;
    }
    if (InsideImage(outputDir, data.image)) {
        fprintf(stderr, "quorvantis: report: %s lies inside the image, which report leaves as it was\n",
                output.c_str());
        return 2;
    }
    std::vector<Variant> variants;
    std::string error;
    const PlanResult planned = PlanVariants(invocation, variants, error);
    if (planned != PlanResult::OK) {
        fprintf(stderr, "quorvantis: report: %s\n", error.c_str());
        return planned == PlanResult::UNREADABLE ? 1 : 2;
    }

    CustConfig &config = CustConfig::Instance();
    const CountryXml country = ReadCountryXml(config);
    Findings findings;
    CheckImage(config, country, findings);
    data.root = config.GetRootPath();
    data.regionTable = config.useExtraPath;
    data.countryXml = country.path;
    data.rows = country.rows;
    data.unreadRow = country.unreadRow;
    data.findings = findings.All();
    data.files = ParamFileNames(data.root);
    data.filesFound = data.files.size();
    if (data.files.size() > MAX_REPORT_FILE_NAMES) {
        data.files.resize(MAX_REPORT_FILE_NAMES);
    }
    if (!DecideVariants(variants, data.files, false, data.variants, error)) {
        fprintf(stderr, "quorvantis: report: %s\n", error.c_str());
        return 1;
    }
    for (const VariantRow &variant : data.variants) {
        data.decidingRows.push_back(DecidingRow(config, country, variant));
    }
    if (!WriteOutput(output, ReportPage(data), error)) {
        fprintf(stderr, "quorvantis: report: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

} // namespace qvtool
