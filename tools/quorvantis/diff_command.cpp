#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/device_root.h"
#include "config/cust_config.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/diff/image_tables.h"
#include "tools/quorvantis/diff/sequence_diff.h"
#include "tools/quorvantis/image/board_node.h"
#include "tools/quorvantis/image/image_file.h"
#include "tools/quorvantis/output/bytes_text.h"
#include "tools/quorvantis/output/joined.h"
#include "tools/quorvantis/output/json_writer.h"
#include "tools/quorvantis/variants/environment.h"
#include "tools/quorvantis/variants/scratch.h"
#include "tools/quorvantis/variants/variant_runner.h"

namespace qvtool {
namespace {

// Exit statuses, as diff(1) gives them.
constexpr int SAME = 0;
constexpr int CHANGED = 1;
constexpr int TROUBLE = 2;

struct Image {
    std::string path;
    ImageTables tables;
    std::vector<VariantRow> rows;
};

// A file whose existence differs for one variant.
struct FileChange {
    std::string name;
    std::string oldPath;
    bool oldExists;
    std::string newPath;
    bool newExists;
};

struct VariantChange {
    size_t number;
    const VariantRow *before;
    const VariantRow *after;
    std::vector<FileChange> files;
};

bool RunImage(Image &image, const std::string &scratch, const std::vector<Variant> &variants,
              const std::vector<std::string> &names, std::string &error)
{
    VariantSetting setting;
    setting.root = image.path;
    setting.scratch = scratch;
    setting.boardNode = BoardNodeToLay(CustConfig::Instance(), image.path);
    setting.names = names;
    const std::string store = quorvantis::HostPathIn(image.path, "/data/properties");
    if (ReadImageFile(store, PROPERTY_STORE_LIMIT, setting.store) == ImageFileStatus::FAILED) {
        error = "cannot read the property store " + store + ": " + strerror(errno);
        return false;
    }
    std::string log;
    return RunVariantProcesses(setting, variants, image.rows, log, error);
}

// The facts a variant gives; the others are each image's own.
std::string Facts(const Variant &variant)
{
    const std::pair<const char *, const Given *> facts[] = {{"board", &variant.board},
                                                             {"vendor_country", &variant.vendorCountry},
                                                             {"locale", &variant.locale},
                                                             {"ce", &variant.ce}};
    std::string text;
    for (const auto &fact : facts) {
        if (fact.second->given) {
            text += (text.empty() ? "" : ", ") + std::string(fact.first) + " " + VisibleText(fact.second->value);
        }
    }
    return text.empty() ? "each image's own facts" : text;
}

std::string Existence(bool exists, const std::string &path)
{
    return (exists ? "exists at " : "missing at ") + VisibleText(path);
}

std::vector<VariantChange> CompareVariants(const Image &before, const Image &after, const std::vector<std::string> &names)
{
    std::vector<VariantChange> changes;
    for (size_t i = 0; i < before.rows.size(); ++i) {
        VariantChange change {i + 1, &before.rows[i], &after.rows[i], {}};
        for (size_t f = 0; f < names.size(); ++f) {
            const FilePaths &a = before.rows[i].files[f];
            const FilePaths &b = after.rows[i].files[f];
            if (a.exists != b.exists) {
                change.files.push_back({names[f], a.path, a.exists, b.path, b.exists});
            }
        }
        if (change.before->mode != change.after->mode || change.before->subdirectory != change.after->subdirectory ||
            !change.files.empty()) {
            changes.push_back(change);
        }
    }
    return changes;
}

std::string RowKey(const TableRow &row)
{
    const CustConfig::ParamRegionInfo &v = row.values;
    return v.boardId + '\0' + v.vendorCountry + '\0' + v.countryId + '\0' + v.extraPath;
}

std::string DescribeRow(const TableRow &row)
{
    const CustConfig::ParamRegionInfo &v = row.values;
    return RowName(row.number, row.line) + " (boardId=\"" + VisibleText(v.boardId) + "\" vendorCountry=\"" +
        VisibleText(v.vendorCountry) + "\" countryId=\"" + VisibleText(v.countryId) + "\" extraPath=\"" +
        VisibleText(v.extraPath) + "\")";
}

std::string DescribeEntry(const CeEntry &entry)
{
    return "entry " + std::to_string(entry.number) + (entry.line > 0 ? " at line " + std::to_string(entry.line) : "") +
        " (ID \"" + VisibleText(entry.id) + "\")";
}

const char *ChangeKind(const SequenceChange &change)
{
    return change.before < 0 ? "added" : change.after < 0 ? "removed" : "changed";
}

template <class T>
std::vector<std::string> Keys(const std::vector<T> &items, std::string (*key)(const T &))
{
    std::vector<std::string> keys;
    for (const T &item : items) {
        keys.push_back(key(item));
    }
    return keys;
}

std::string EntryKey(const CeEntry &entry)
{
    return entry.id;
}

struct Report {
    std::vector<VariantChange> variants;
    std::vector<SequenceChange> rows;
    std::vector<SequenceChange> entries;

    bool Empty() const { return variants.empty() && rows.empty() && entries.empty(); }
};

template <class T>
void PrintSequence(const char *what, const std::vector<SequenceChange> &changes, const std::vector<T> &before,
                   const std::vector<T> &after, std::string (*describe)(const T &))
{
    for (const SequenceChange &change : changes) {
        std::string text = std::string(what) + " " + ChangeKind(change) + ": ";
        if (change.before >= 0) {
            text += "old " + describe(before[static_cast<size_t>(change.before)]);
        }
        if (change.before >= 0 && change.after >= 0) {
            text += " \u2192 ";
        }
        if (change.after >= 0) {
            text += "new " + describe(after[static_cast<size_t>(change.after)]);
        }
        printf("%s\n", text.c_str());
    }
}

void PrintText(const Report &report, const std::vector<Variant> &variants, const Image &before, const Image &after)
{
    for (const VariantChange &change : report.variants) {
        std::vector<std::string> decided;
        if (change.before->mode != change.after->mode) {
            decided.push_back("mode " + change.before->mode + " \u2192 " + change.after->mode);
        }
        if (change.before->subdirectory != change.after->subdirectory) {
            decided.push_back("subdirectory \"" + VisibleText(change.before->subdirectory) + "\" \u2192 \"" +
                              VisibleText(change.after->subdirectory) + "\"");
        }
        printf("variant %zu (%s)%s%s\n", change.number, Facts(variants[change.number - 1]).c_str(),
               decided.empty() ? "" : ": ", Joined(decided, ", ").c_str());
        for (const FileChange &file : change.files) {
            printf("  %s: %s \u2192 %s\n", VisibleText(file.name).c_str(), Existence(file.oldExists, file.oldPath).c_str(),
                   Existence(file.newExists, file.newPath).c_str());
        }
    }
    PrintSequence("region row", report.rows, before.tables.rows, after.tables.rows, DescribeRow);
    PrintSequence("CE entry", report.entries, before.tables.ceEntries, after.tables.ceEntries, DescribeEntry);
}

void WriteState(JsonWriter &json, const VariantRow &row)
{
    json.BeginObject();
    json.Key("mode");
    json.String(row.mode);
    json.Key("subdirectory");
    json.String(row.subdirectory);
    json.EndObject();
}

void WriteGiven(JsonWriter &json, const char *key, const Given &given)
{
    json.Key(key);
    if (given.given) {
        json.String(given.value);
    } else {
        json.Null();
    }
}

void WriteRow(JsonWriter &json, const TableRow &row)
{
    json.BeginObject();
    json.Key("row");
    json.Number(row.number);
    json.Key("line");
    json.LineNumber(row.line);
    json.Key("boardId");
    json.String(row.values.boardId);
    json.Key("vendorCountry");
    json.String(row.values.vendorCountry);
    json.Key("countryId");
    json.String(row.values.countryId);
    json.Key("extraPath");
    json.String(row.values.extraPath);
    json.EndObject();
}

void WriteEntry(JsonWriter &json, const CeEntry &entry)
{
    json.BeginObject();
    json.Key("entry");
    json.Number(entry.number);
    json.Key("line");
    json.LineNumber(entry.line);
    json.Key("ID");
    json.String(entry.id);
    json.EndObject();
}

template <class T>
void WriteSequence(JsonWriter &json, const char *key, const std::vector<SequenceChange> &changes,
                   const std::vector<T> &before, const std::vector<T> &after, void (*write)(JsonWriter &, const T &))
{
    json.Key(key);
    json.BeginArray();
    for (const SequenceChange &change : changes) {
        json.BeginObject();
        json.Key("change");
        json.String(ChangeKind(change));
        json.Key("old");
        if (change.before >= 0) {
            write(json, before[static_cast<size_t>(change.before)]);
        } else {
            json.Null();
        }
        json.Key("new");
        if (change.after >= 0) {
            write(json, after[static_cast<size_t>(change.after)]);
        } else {
            json.Null();
        }
        json.EndObject();
    }
    json.EndArray();
}

void PrintJson(const Report &report, const std::vector<Variant> &variants, const Image &before, const Image &after)
{
    std::string text;
    JsonWriter json(text);
    json.BeginObject();
    json.Key("old");
    json.String(before.path);
    json.Key("new");
    json.String(after.path);
    json.Key("changed");
    json.Bool(!report.Empty());
    json.Key("variants");
    json.BeginArray();
    for (const VariantChange &change : report.variants) {
        const Variant &variant = variants[change.number - 1];
        json.BeginObject();
        json.Key("variant");
        json.Number(static_cast<long long>(change.number));
        WriteGiven(json, "board", variant.board);
        WriteGiven(json, "vendor_country", variant.vendorCountry);
        WriteGiven(json, "locale", variant.locale);
        WriteGiven(json, "ce", variant.ce);
        json.Key("old");
        WriteState(json, *change.before);
        json.Key("new");
        WriteState(json, *change.after);
        json.Key("files");
        json.BeginArray();
        for (const FileChange &file : change.files) {
            json.BeginObject();
            json.Key("name");
            json.String(file.name);
            json.Key("old_path");
            json.String(file.oldPath);
            json.Key("old_exists");
            json.Bool(file.oldExists);
            json.Key("new_path");
            json.String(file.newPath);
            json.Key("new_exists");
            json.Bool(file.newExists);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }
    json.EndArray();
    WriteSequence(json, "region_rows", report.rows, before.tables.rows, after.tables.rows, WriteRow);
    WriteSequence(json, "ce_entries", report.entries, before.tables.ceEntries, after.tables.ceEntries, WriteEntry);
    json.EndObject();
    fputs(text.c_str(), stdout);
}

bool IsDirectory(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

} // namespace

// Both images evaluated for the same variants, each variant in a fresh
// process per image; nothing is written to either.
int RunDiff(const Invocation &invocation)
{
    if (invocation.operands.size() != 2) {
        fprintf(stderr, "quorvantis: diff takes two images, OLD and NEW\n");
        return TROUBLE;
    }
    Image images[2];
    for (size_t i = 0; i < 2; ++i) {
        images[i].path = invocation.operands[i];
        if (!IsDirectory(images[i].path)) {
            fprintf(stderr, "quorvantis: diff: image %s is not a directory\n", images[i].path.c_str());
            return TROUBLE;
        }
    }
    std::vector<Variant> variants;
    std::string error;
    if (PlanVariants(invocation, variants, error) != PlanResult::OK) {
        fprintf(stderr, "quorvantis: diff: %s\n", error.c_str());
        return TROUBLE;
    }
    const std::string scratch = ScratchDir();
    if (scratch.empty()) {
        fprintf(stderr, "quorvantis: diff: the run has no scratch directory for the variants\n");
        return TROUBLE;
    }
    for (size_t i = 0; i < 2; ++i) {
        const std::string dir = scratch + "/image-" + std::to_string(i);
        const bool read = ReadImageTablesOf(images[i].path, dir, images[i].tables, error);
        RemoveTree(dir);
        if (!read) {
            fprintf(stderr, "quorvantis: diff: %s\n", error.c_str());
            return TROUBLE;
        }
    }
    // Every file of either image, so that a file one of them lacks shows.
    std::vector<std::string> names = images[0].tables.fileNames;
    for (const std::string &name : images[1].tables.fileNames) {
        if (std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    for (Image &image : images) {
        if (!RunImage(image, scratch, variants, names, error)) {
            fprintf(stderr, "quorvantis: diff: %s: %s\n", image.path.c_str(), error.c_str());
            return TROUBLE;
        }
    }
    Report report;
    report.variants = CompareVariants(images[0], images[1], names);
    report.rows = DiffSequences(Keys(images[0].tables.rows, RowKey), Keys(images[1].tables.rows, RowKey));
    report.entries = DiffSequences(Keys(images[0].tables.ceEntries, EntryKey), Keys(images[1].tables.ceEntries, EntryKey));
    if (invocation.Has("--json")) {
        PrintJson(report, variants, images[0], images[1]);
    } else {
        PrintText(report, variants, images[0], images[1]);
    }
    return report.Empty() ? SAME : CHANGED;
}

} // namespace qvtool
