#include "tools/quorvantis/variants/csv_reader.h"

namespace qvtool {
namespace {

const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool AtLineEnd(const std::string &text, size_t at)
{
    return at == text.size() || text[at] == '\n' || (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ||
        (text[at] == '\r' && at + 1 == text.size());
}

// Past the line end at at.
size_t SkipLineEnd(const std::string &text, size_t at)
{
    if (at < text.size() && text[at] == '\r') {
        ++at;
    }
    return at < text.size() && text[at] == '\n' ? at + 1 : at;
}

} // namespace

bool ReadCsv(const std::string &text, std::vector<CsvRecord> &records, std::string &error)
{
    size_t at = text.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0 ? BYTE_ORDER_MARK.size() : 0;
    int line = 1;
    while (at < text.size()) {
        if (AtLineEnd(text, at)) {
            at = SkipLineEnd(text, at);
            ++line;
            continue;
        }
        CsvRecord record;
        record.line = line;
        for (;;) {
            std::string field;
            if (text[at] == '"') {
                const int opened = line;
                for (++at;; ++at) {
                    if (at == text.size()) {
                        error = "line " + std::to_string(opened) + ": a quoted field is never closed";
                        return false;
                    }
                    if (text[at] == '"') {
                        if (at + 1 < text.size() && text[at + 1] == '"') {
                            field += '"';
                            ++at;
                            continue;
                        }
                        ++at;
                        break;
                    }
                    line += text[at] == '\n' ? 1 : 0;
                    field += text[at];
                }
                if (!AtLineEnd(text, at) && text[at] != ',') {
                    error = "line " + std::to_string(line) + ": a closing quote must end its field";
                    return false;
                }
            } else {
                while (!AtLineEnd(text, at) && text[at] != ',') {
                    if (text[at] == '"') {
                        error = "line " + std::to_string(line) +
                            ": a quote inside a field must be doubled, in a field that is quoted whole";
                        return false;
                    }
                    field += text[at++];
                }
            }
            record.fields.push_back(field);
            if (AtLineEnd(text, at)) {
                break;
            }
            ++at; // the comma
        }
        records.push_back(record);
        at = SkipLineEnd(text, at);
        ++line;
    }
    return true;
}

} // namespace qvtool
