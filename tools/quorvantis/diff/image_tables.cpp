#include "tools/quorvantis/diff/image_tables.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>

#include "common/device_root.h"
#include "tools/quorvantis/image/image_file.h"
#include "tools/quorvantis/image/param_files.h"
#include "tools/quorvantis/variants/run_lifetime.h"
#include "tools/quorvantis/variants/run_status.h"
#include "tools/quorvantis/variants/scratch.h"
#include "tools/quorvantis/variants/tool_child.h"
#include "tools/quorvantis/variants/variant_record.h"

namespace qvtool {
namespace {

std::string Field(const std::string &value)
{
    return EncodeField({true, value});
}

std::string Count(size_t count)
{
    return Field(std::to_string(count));
}

bool TakeCount(std::istream &in, size_t &count)
{
    Fact field;
    if (!DecodeField(in, field) || field.value.empty() || field.value.size() > 6 ||
        field.value.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    count = std::stoul(field.value);
    return true;
}

bool TakeValue(std::istream &in, std::string &value)
{
    Fact field;
    if (!DecodeField(in, field)) {
        return false;
    }
    value = field.value;
    return true;
}

bool TakeNumber(std::istream &in, int &number)
{
    size_t count = 0;
    if (!TakeCount(in, count)) {
        return false;
    }
    number = static_cast<int>(count);
    return true;
}

} // namespace

ImageTables ReadImageTables(CustConfig &config)
{
    ImageTables tables;
    tables.root = config.GetRootPath();
    tables.fileNames = ParamFileNames(tables.root);
    tables.regionTable = config.useExtraPath;
    const CountryXml country = ReadCountryXml(config);
    tables.rows = country.rows;
    tables.ceEntries = country.ceEntries;
    return tables;
}

std::string EncodeImageTables(const ImageTables &tables)
{
    std::string text = Field(tables.root) + Field(tables.regionTable ? "1" : "0") + Count(tables.fileNames.size());
    for (const std::string &name : tables.fileNames) {
        text += Field(name);
    }
    text += Count(tables.rows.size());
    for (const TableRow &row : tables.rows) {
        text += Count(static_cast<size_t>(row.number)) + Count(static_cast<size_t>(row.line)) +
            Field(row.values.boardId) + Field(row.values.vendorCountry) + Field(row.values.countryId) +
            Field(row.values.extraPath);
    }
    text += Count(tables.ceEntries.size());
    for (const CeEntry &entry : tables.ceEntries) {
        text += Count(static_cast<size_t>(entry.number)) + Count(static_cast<size_t>(entry.line)) + Field(entry.id);
    }
    return text;
}

bool DecodeImageTables(const std::string &text, ImageTables &tables)
{
    std::istringstream in(text);
    std::string mode;
    size_t count = 0;
    if (!TakeValue(in, tables.root) || !TakeValue(in, mode) || !TakeCount(in, count)) {
        return false;
    }
    tables.regionTable = mode == "1";
    tables.fileNames.assign(count, "");
    for (std::string &name : tables.fileNames) {
        if (!TakeValue(in, name)) {
            return false;
        }
    }
    if (!TakeCount(in, count)) {
        return false;
    }
    tables.rows.assign(count, TableRow {});
    for (TableRow &row : tables.rows) {
        if (!TakeNumber(in, row.number) || !TakeNumber(in, row.line) || !TakeValue(in, row.values.boardId) ||
            !TakeValue(in, row.values.vendorCountry) || !TakeValue(in, row.values.countryId) ||
            !TakeValue(in, row.values.extraPath)) {
            return false;
        }
    }
    if (!TakeCount(in, count)) {
        return false;
    }
    tables.ceEntries.assign(count, CeEntry {});
    for (CeEntry &entry : tables.ceEntries) {
        if (!TakeNumber(in, entry.number) || !TakeNumber(in, entry.line) || !TakeValue(in, entry.id)) {
            return false;
        }
    }
    std::string rest;
    return !std::getline(in, rest);
}

bool ReadImageTablesOf(const std::string &image, const std::string &dir, ImageTables &tables, std::string &error)
{
    if (mkdir(dir.c_str(), 0700) != 0) {
        error = "cannot make " + dir + ": " + strerror(errno);
        return false;
    }
    // The load-time publication lands in a copy of the image's own store.
    const std::string store = dir + "/properties";
    // One that is no store's file counts as none, as in every other run.
    std::string storeText;
    const ImageFileStatus storeStatus =
        ReadImageFile(quorvantis::HostPathIn(image, "/data/properties"), PROPERTY_STORE_LIMIT, storeText);
    if (storeStatus == ImageFileStatus::FAILED ||
        (storeStatus == ImageFileStatus::READ && !WriteNewFile(store, storeText))) {
        error = "cannot copy the property store of " + image + ": " + strerror(errno);
        return false;
    }
    // The run gets afresh the image's own stores, no overlay and no log, and
    // dies with this one, as a variant run does.
    std::vector<std::string> env = {"QUORVANTIS_PROPERTIES=" + store, "QUORVANTIS_LOG=/dev/null",
                                    "QUORVANTIS_ROOT=" + image, ParentEntry()};
    const std::vector<std::string> inherited = InheritedEnvironment();
    env.insert(env.end(), inherited.begin(), inherited.end());
    const std::string out = dir + "/tables";
    const std::string err = dir + "/err";
    const auto start = [&](pid_t &child) {
        return SpawnTool({"--root", image, "image-tables"}, env, out, err, child);
    };
    pid_t pid = 0;
    if (!StartChild(start, pid)) {
        const int cause = errno;
        WaitWhileEnding(); // refused because a signal is ending the run
        error = std::string("cannot run the reading of ") + image + ": " + strerror(cause);
        return false;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            const int cause = errno;
            // A signal ending the run reaps it itself, and says nothing.
            WaitWhileEnding();
            error = std::string("lost the reading of ") + image + ": " + strerror(cause);
            return false;
        }
    }
    RemoveChild(pid);
    std::string text;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !ReadWholeFile(out, text) ||
        !DecodeImageTables(text, tables)) {
        WaitWhileEnding(); // a child the guard passed a signal to
        std::string said;
        ReadWholeFile(err, said);
        error = "reading " + image + " failed: " + DescribeRunEnd(status, said.substr(0, said.find('\n')));
        return false;
    }
    return true;
}

} // namespace qvtool
