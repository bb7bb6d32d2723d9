#include "tools/quorvantis/report/report_page.h"

#include <map>

#include "tools/quorvantis/decision/customization.h"
#include "tools/quorvantis/output/html_writer.h"
#include "tools/quorvantis/report/report_assets.h"

namespace qvtool {
namespace {

// Variants listed by number beside a region row; the matrix shows them all.
constexpr size_t LISTED_VARIANTS = 12;

std::string Anchor(const char *kind, size_t number)
{
    return std::string(kind) + "-" + std::to_string(number);
}

std::string Plural(size_t count, const std::string &one, const std::string &many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

size_t MissingFiles(const VariantRow &variant)
{
    size_t missing = 0;
    for (const FilePaths &file : variant.files) {
        missing += file.exists ? 0 : 1;
    }
    return missing;
}

// Beside the word or number, so that severity reads without colour.
const char *SeveritySymbol(const Finding &finding)
{
    return finding.isError ? "\xE2\x9C\x96" : "\xE2\x9A\xA0";
}

// Where the page shows what a finding names: its region row, the matrix
// column of its file, or for a missing folder the first row choosing it.
class FindingTargets {
public:
    explicit FindingTargets(const ReportData &data) : data_(data) {}

    std::string Of(const Finding &finding) const
    {
        if (finding.file == data_.countryXml && finding.line > 0) {
            for (const TableRow &row : data_.rows) {
                if (row.line == finding.line) {
                    return Anchor("row", row.number);
                }
            }
            return "";
        }
        const std::string &root = data_.root;
        if (root.empty() || finding.file.compare(0, root.size(), root) != 0) {
            return "";
        }
        const std::string rest = finding.file.substr(root.size());
        if (!rest.empty() && rest.back() == '/') {
            return RowChoosing(rest.substr(0, rest.size() - 1));
        }
        const std::string name = rest.substr(rest.rfind('/') + 1);
        for (size_t i = 0; i < data_.files.size(); ++i) {
            if (data_.files[i] == name) {
                return Anchor("file", i + 1);
            }
        }
        return "";
    }

private:
    std::string RowChoosing(const std::string &folder) const
    {
        for (const TableRow &row : data_.rows) {
            if (row.values.extraPath == folder) {
                return Anchor("row", row.number);
            }
        }
        return "";
    }

    const ReportData &data_;
};

void WriteHead(HtmlWriter &html, const ReportData &data)
{
    html.Markup("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                // The page loads nothing: no script, style, font or image from anywhere.
                "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                "style-src 'unsafe-inline'; script-src 'unsafe-inline'; base-uri 'none'; form-action 'none'\">\n"
                "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n");
    html.Element("title", "quorvantis report: " + data.image);
    html.Markup("\n<style>");
    html.Markup(REPORT_STYLE);
    html.Markup("</style>\n<style id=\"column-style\"></style>\n</head>\n");
}

void SummaryItem(HtmlWriter &html, const char *cls, const std::string &text)
{
    html.Element("li", {{"class", cls}}, text);
}

void WriteHeader(HtmlWriter &html, const ReportData &data)
{
    size_t missingCells = 0;
    size_t variantsMissing = 0;
    std::map<std::string, size_t> modes;
    for (const VariantRow &variant : data.variants) {
        const size_t missing = MissingFiles(variant);
        missingCells += missing;
        variantsMissing += missing > 0 ? 1 : 0;
        ++modes[ModeLabelOfKey(variant.mode)];
    }
    size_t errors = 0;
    for (const Finding &finding : data.findings) {
        errors += finding.isError ? 1 : 0;
    }
    const size_t warnings = data.findings.size() - errors;

    html.Markup("<header>\n<h1>Device image ");
    html.Element("code", data.image);
    html.Markup("</h1>\n<ul class=\"summary\">");
    SummaryItem(html, "", "parameter root " + (data.root.empty() ? std::string("(none)") : data.root));
    for (const auto &mode : modes) {
        SummaryItem(html, "", "mode " + mode.first + ": " + Plural(mode.second, "variant", "variants"));
    }
    SummaryItem(html, "", Plural(data.files.size(), "file", "files"));
    SummaryItem(html, missingCells > 0 ? "bad" : "",
                Plural(missingCells, "path to nothing", "paths to nothing") + " in " +
                    Plural(variantsMissing, "variant", "variants"));
    SummaryItem(html, errors > 0 ? "bad" : "", Plural(errors, "error", "errors"));
    SummaryItem(html, warnings > 0 ? "warn" : "", Plural(warnings, "warning", "warnings"));
    html.Markup("</ul>\n<nav><a href=\"#findings\">Findings</a><a href=\"#regions\">Region table</a>"
                "<a href=\"#files\">Variants \xC3\x97 files</a></nav>\n</header>\n");
}

void WriteFindings(HtmlWriter &html, const ReportData &data, const FindingTargets &targets)
{
    html.Markup("<section id=\"findings\">\n<h2>Findings of check</h2>\n");
    if (data.findings.empty()) {
        html.Markup("<p class=\"note\">check finds nothing wrong with the image.</p>\n</section>\n");
        return;
    }
    html.Markup("<table>\n<thead><tr><th>severity</th><th>kind</th><th>where</th><th>message</th></tr></thead>\n"
                "<tbody>\n");
    for (size_t i = 0; i < data.findings.size(); ++i) {
        const Finding &finding = data.findings[i];
        html.Open("tr", {{"id", Anchor("finding", i + 1)}});
        html.Element("td", {{"class", finding.isError ? "sev-error" : "sev-warning"}},
                     std::string(SeveritySymbol(finding)) + (finding.isError ? " error" : " warning"));
        html.Element("td", {{"class", "mono"}}, finding.kind);
        html.Open("td", {{"class", "mono"}});
        const std::string where = finding.file + (finding.line > 0 ? ":" + std::to_string(finding.line) : "");
        const std::string target = targets.Of(finding);
        if (target.empty()) {
            html.Text(where);
        } else {
            html.Element("a", {{"href", "#" + target}}, where);
        }
        html.Close("td");
        html.Element("td", {{"class", "message"}}, finding.message);
        html.Markup("</tr>\n");
    }
    html.Markup("</tbody>\n</table>\n</section>\n");
}

// Numbers of the variants each row decided; key 0 holds those no row decided.
std::map<int, std::vector<size_t>> VariantsByRow(const ReportData &data)
{
    std::map<int, std::vector<size_t>> byRow;
    for (size_t i = 0; i < data.variants.size(); ++i) {
        if (data.variants[i].mode == "region-table") {
            byRow[i < data.decidingRows.size() ? data.decidingRows[i] : 0].push_back(i + 1);
        }
    }
    return byRow;
}

void WriteDecided(HtmlWriter &html, int row, const std::vector<size_t> &variants)
{
    html.Open("td");
    if (variants.empty()) {
        html.Element("span", {{"class", "badge"}}, "decides none");
        html.Close("td");
        return;
    }
    html.Text(Plural(variants.size(), "variant", "variants") + ": ");
    for (size_t i = 0; i < variants.size() && i < LISTED_VARIANTS; ++i) {
        html.Element("a", {{"href", "#" + Anchor("variant", variants[i])}}, "#" + std::to_string(variants[i]));
        html.Text(" ");
    }
    if (variants.size() > LISTED_VARIANTS) {
        html.Text("\xE2\x80\xA6 ");
    }
    html.Element("a", {{"class", "pick"}, {"href", "#files"}, {"data-row", std::to_string(row)}}, "show in the matrix");
    html.Close("td");
}

void WriteRowFindings(HtmlWriter &html, const ReportData &data, const std::vector<size_t> &findings)
{
    html.Open("td");
    for (size_t number : findings) {
        html.Element("a", {{"href", "#" + Anchor("finding", number)}},
                     std::string(SeveritySymbol(data.findings[number - 1])) + " " + std::to_string(number));
        html.Text(" ");
    }
    html.Close("td");
}

void WriteRegions(HtmlWriter &html, const ReportData &data, const FindingTargets &targets)
{
    html.Markup("<section id=\"regions\">\n<h2>Region table</h2>\n");
    if (!data.regionTable) {
        html.Markup("<p class=\"note\">The country XML holds no region table: the CE decision, the vendor-country "
                    "table and the default decide (the mode column of the matrix says which, for each "
                    "variant).</p>\n</section>\n");
        return;
    }
    html.Open("p", {{"class", "note"}});
    html.Text("Rows of PATH_GROUP in ");
    html.Element("code", data.countryXml);
    html.Text(", in the library's order: the first row that matches a device decides its folder.");
    if (data.unreadRow.number != 0) {
        html.Text(" Row " + std::to_string(data.unreadRow.number) +
                  " cannot be read, so the library uses none of the table: every device gets \"normal\".");
    }
    html.Close("p");
    std::map<int, std::vector<size_t>> findingsOf;
    for (size_t i = 0; i < data.findings.size(); ++i) {
        const std::string target = targets.Of(data.findings[i]);
        if (target.compare(0, 4, "row-") == 0) {
            findingsOf[std::stoi(target.substr(4))].push_back(i + 1);
        }
    }
    std::map<int, std::vector<size_t>> decided = VariantsByRow(data);
    html.Markup("<table>\n<thead><tr><th>row</th><th>line</th><th>boardId</th><th>vendorCountry</th>"
                "<th>countryId</th><th>extraPath</th><th>decides</th><th>findings</th></tr></thead>\n<tbody>\n");
    for (const TableRow &row : data.rows) {
        const std::vector<size_t> &variants = decided[row.number];
        html.Open("tr", {{"id", Anchor("row", row.number)}, {"class", variants.empty() ? "decides-none" : ""}});
        html.Element("td", std::to_string(row.number));
        html.Element("td", row.line > 0 ? std::to_string(row.line) : "?");
        // An empty value is shown as one: an empty extraPath sends files to the root itself.
        for (const std::string *value : {&row.values.boardId, &row.values.vendorCountry, &row.values.countryId,
                                         &row.values.extraPath}) {
            html.Element("td", {{"class", value->empty() ? "mono unknown" : "mono"}}, value->empty() ? "\"\"" : *value);
        }
        WriteDecided(html, row.number, variants);
        WriteRowFindings(html, data, findingsOf[row.number]);
        html.Markup("</tr>\n");
    }
    html.Markup("<tr><td colspan=\"5\">no row decides: none matches, or the vendor country cannot be read</td>"
                "<td class=\"mono\">normal</td>");
    const std::vector<size_t> &fallback = decided[0];
    if (fallback.empty()) {
        html.Markup("<td>none</td>");
    } else {
        WriteDecided(html, 0, fallback);
    }
    html.Markup("<td></td></tr>\n</tbody>\n</table>\n</section>\n");
}

void WriteControls(HtmlWriter &html, const ReportData &data)
{
    html.Markup("<div class=\"controls\">\n"
                "<input type=\"search\" id=\"filter\" placeholder=\"filter variants: 8563 eu \xE2\x9C\x97\" "
                "aria-label=\"filter variants\">\n"
                "<input type=\"search\" id=\"file-filter\" placeholder=\"filter files: param\" "
                "aria-label=\"filter files\">\n"
                "<label><input type=\"checkbox\" id=\"missing-only\"> only variants with a path to nothing</label>\n"
                "<label><input type=\"checkbox\" id=\"missing-files-only\"> only files with a path to nothing"
                "</label>\n");
    if (data.regionTable) {
        html.Markup("<select id=\"by-row\" aria-label=\"variants decided by\"><option value=\"\">decided by any row "
                    "or none</option>");
        for (const TableRow &row : data.rows) {
            html.Element("option", {{"value", std::to_string(row.number)}},
                         "row " + std::to_string(row.number) + " (" + row.values.extraPath + ")");
        }
        html.Markup("<option value=\"0\">no row (normal)</option></select>\n");
    }
    html.Markup("<span id=\"shown\"></span>\n</div>\n"
                "<p class=\"legend note\"><span>\xE2\x9C\x93 folder: the file is there</span>"
                "<span>\xE2\x9C\x97 folder: a path to nothing</span><span>\xE2\x80\x93 a fact the library cannot "
                "read</span></p>\n");
}

void FactCell(HtmlWriter &html, const Fact &fact)
{
    if (fact.known) {
        html.Element("td", {{"class", "mono"}}, fact.value);
    } else {
        html.Element("td", {{"class", "unknown"}, {"title", "cannot be read"}}, "\xE2\x80\x93");
    }
}

void WriteVariant(HtmlWriter &html, const ReportData &data, size_t index)
{
    const VariantRow &variant = data.variants[index];
    const int row = index < data.decidingRows.size() ? data.decidingRows[index] : 0;
    html.Open("tr", {{"id", Anchor("variant", index + 1)},
                     {"data-row", variant.mode == "region-table" ? std::to_string(row) : "-"},
                     {"data-missing", std::to_string(MissingFiles(variant))}});
    html.Element("th", {{"class", "first"}, {"scope", "row"}}, "#" + std::to_string(index + 1));
    for (const Fact *fact : {&variant.board, &variant.vendorCountry, &variant.locale, &variant.ce, &variant.country}) {
        FactCell(html, *fact);
    }
    html.Element("td", ModeLabelOfKey(variant.mode));
    html.Element("td", {{"class", "mono"}}, variant.subdirectory);
    if (data.regionTable) {
        html.Open("td");
        if (row > 0) {
            html.Element("a", {{"href", "#" + Anchor("row", static_cast<size_t>(row))}}, "row " + std::to_string(row));
        } else {
            html.Text(variant.mode == "region-table" ? "none" : "");
        }
        html.Close("td");
    }
    for (const FilePaths &file : variant.files) {
        const std::string folder = FolderOf(file.path, data.root);
        const std::string shown = folder.empty() ? "\"\"" : folder;
        if (file.exists) {
            html.Element("td", {{"class", "y"}, {"title", file.path}}, "\xE2\x9C\x93 " + shown);
        } else {
            html.Element("td", {{"class", "n"}, {"title", file.path + " (no such file)"}}, "\xE2\x9C\x97 " + shown);
        }
    }
    html.Markup("</tr>\n");
}

void WriteMatrix(HtmlWriter &html, const ReportData &data)
{
    html.Markup("<section id=\"files\">\n<h2>Variants \xC3\x97 files</h2>\n");
    html.Open("p", {{"class", "note"}});
    html.Text("Each cell: the folder of the parameter root the library sends the file to, for that variant, and "
              "whether the file is there. The files are those found in any folder of the parameter root.");
    if (data.files.size() < data.filesFound) {
        html.Text(" Only the first " + std::to_string(data.files.size()) + " of " + std::to_string(data.filesFound) +
                  " names are shown.");
    }
    html.Close("p");
    WriteControls(html, data);
    // Columns before the files', for the script's column filter.
    const size_t fixed = data.regionTable ? 9 : 8;
    html.Markup("<div class=\"scroll\">\n");
    html.Open("table", {{"id", "matrix"}, {"data-fixed", std::to_string(fixed)}});
    html.Markup("\n<thead><tr><th class=\"first\">variant</th><th>board</th><th>vendor country</th><th>locale</th>"
                "<th>CE</th><th>country</th><th>mode</th><th>subdirectory</th>");
    if (data.regionTable) {
        html.Markup("<th>decided by</th>");
    }
    for (size_t i = 0; i < data.files.size(); ++i) {
        html.Element("th", {{"class", "file"}, {"id", Anchor("file", i + 1)}, {"title", data.files[i]}}, data.files[i]);
    }
    html.Markup("</tr></thead>\n<tbody>\n");
    for (size_t i = 0; i < data.variants.size(); ++i) {
        WriteVariant(html, data, i);
    }
    html.Markup("</tbody>\n</table>\n</div>\n</section>\n");
}

} // namespace

std::string FolderOf(const std::string &path, const std::string &root)
{
    if (root.empty() || path.compare(0, root.size(), root) != 0) {
        return path;
    }
    const std::string rest = path.substr(root.size());
    const size_t slash = rest.rfind('/');
    return slash == std::string::npos ? "" : rest.substr(0, slash);
}

std::string ReportPage(const ReportData &data)
{
    std::string text;
    HtmlWriter html(text);
    const FindingTargets targets(data);
    WriteHead(html, data);
    html.Markup("<body>\n");
    WriteHeader(html, data);
    WriteFindings(html, data, targets);
    WriteRegions(html, data, targets);
    WriteMatrix(html, data);
    html.Markup("<script>");
    html.Markup(REPORT_SCRIPT);
    html.Markup("</script>\n</body>\n</html>\n");
    return text;
}

} // namespace qvtool
