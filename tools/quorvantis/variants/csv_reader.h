#ifndef QUORVANTIS_TOOLS_CSV_READER_H
#define QUORVANTIS_TOOLS_CSV_READER_H

#include <string>
#include <vector>

namespace qvtool {

// One record of a CSV text and the line it starts on (from 1).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// Reads text as RFC 4180 does: fields separated by commas, records by LF or
// CRLF; a field in double quotes may hold commas, line breaks and doubled
// quotes ("a ""b""" is a "b"). A leading UTF-8 byte-order mark, as
// spreadsheets write, is skipped; blank lines hold no record. False with
// error set ("line 3: ...") on a quote out of place or one never closed.
bool ReadCsv(const std::string &text, std::vector<CsvRecord> &records, std::string &error);

} // namespace qvtool

#endif
