// Attribute reads at the cursor and the conversion of their text.

#include <locale.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "xml_parser_internal.h"

namespace xmlparser {
namespace {

// Looks the attribute up on the element under the cursor, so a navigation call must have placed
// the cursor first; OpenXml leaves it null. A missing document, cursor or name, or a cursor on a
// non-element, gives XML_PARSER_EINVAL, while an absent attribute gives XML_PARSER_ENOATTR. On
// either failure text is left as it was.
int AttributeText(const XmlDocContext *ctx, const char *name, std::string &text)
{
    xmlNodePtr cursor = ctx == nullptr ? nullptr : NodeAt(ctx, CURSOR_WORD);
    if (DocOf(ctx) == nullptr || cursor == nullptr || name == nullptr || cursor->type != XML_ELEMENT_NODE) {
        return XML_PARSER_EINVAL;
    }
    for (xmlAttrPtr attr = cursor->properties; attr != nullptr; attr = attr->next) {
        if (!QualifiedNameIs(attr->ns, attr->name, name)) {
            continue;
        }
        // libxml2 joins the value's text and entity nodes into a new buffer that has to be
        // released with xmlFree. A null result is read as empty text, so an attribute with no
        // value nodes still counts as present.
        xmlChar *value = xmlNodeListGetString(cursor->doc, attr->children, 1);
        text = value == nullptr ? "" : reinterpret_cast<const char *>(value);
        xmlFree(value);
        return XML_PARSER_OK;
    }
    return XML_PARSER_ENOATTR;
}

// The result is a view into the caller's buffer and lives only as long as that does. For " 42 "
// first is 1 and last is 2, so substr(1, 2) yields "42"; text of blanks alone yields an empty
// view.
std::string_view Trim(std::string_view text)
{
    const char *blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// "-12", "+7", "0x1F", " 42 " -> value; "", "1x", "--1", "-1" (unsigned) fail.
template <typename T>
int ConvertInteger(std::string_view text, T &value)
{
    // Blanks are dropped only around the whole number: "- 5" fails, because from_chars does not
    // skip the blank left after the sign.
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    // from_chars does not accept a "0x" prefix, so it is removed here, after the sign: "-0x10" is
    // -16. A bare "0x" stays decimal and fails at the 'x'.
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Catches blank text, a lone sign, a second sign and a sign behind the prefix, as in "0x-5".
    if (text.empty() || text[0] == '-' || text[0] == '+') {
        return XML_PARSER_ESYNTAX;
    }
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    // Tested before the range error because from_chars consumes all matching digits even on
    // overflow. Twenty nines therefore report XML_PARSER_ERANGE, but twenty nines followed by "x"
    // report XML_PARSER_ESYNTAX.
    if (end != text.data() + text.size()) {
        return XML_PARSER_ESYNTAX;
    }
    if (ec == std::errc::result_out_of_range) {
        return XML_PARSER_ERANGE;
    }
    if (ec != std::errc()) {
        return XML_PARSER_ESYNTAX;
    }
    using Limits = std::numeric_limits<T>;
    if (negative) {
        // "-0" is still accepted for unsigned types.
        if (!Limits::is_signed && magnitude != 0) {
            return XML_PARSER_ERANGE;
        }
        // |min| = max + 1 for two's complement types.
        if (magnitude > static_cast<unsigned long long>(Limits::max()) + 1) {
            return XML_PARSER_ERANGE;
        }
        // Subtracting 1 before the negation keeps the most negative value representable: for
        // int8_t "-128" the magnitude is 128, and -(127) - 1 gives -128. Zero is handled apart
        // because magnitude - 1 would wrap.
        value = magnitude == 0 ? T(0) : static_cast<T>(-static_cast<long long>(magnitude - 1) - 1);
        return XML_PARSER_OK;
    }
    // The positive limit is one lower than the negative one: for int8_t "128" fails here although
    // "-128" passes above.
    if (magnitude > static_cast<unsigned long long>(Limits::max())) {
        return XML_PARSER_ERANGE;
    }
    value = static_cast<T>(magnitude);
    return XML_PARSER_OK;
}

// Locale-independent; finite values only, hexadecimal after "0x". strtod
// alone would also take "inf", "nan" and leading blanks or a second sign.
int ConvertDouble(std::string_view text, double &value)
{
    text = Trim(text);
    const size_t start = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    // Demands a digit or a point right after the optional sign. A lone "." gets through, but
    // strtod_l then converts nothing and the end check refuses it.
    if (start >= text.size() || !((text[start] >= '0' && text[start] <= '9') || text[start] == '.')) {
        return XML_PARSER_ESYNTAX;
    }
    // Created on the first call and kept for later ones. It fixes the decimal point as '.',
    // whatever locale the process has set.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    if (cLocale == static_cast<locale_t>(0)) {
        return XML_PARSER_ENOMEM;
    }
    // strtod_l needs a terminated string, and a list item is a view that ends at a comma inside a
    // longer text.
    const std::string copy(text);
    char *end = nullptr;
    // strtod_l does not reset errno on success, so a stale ERANGE could be taken for an overflow.
    errno = 0;
    const double converted = strtod_l(copy.c_str(), &end, cLocale);
    if (end != copy.c_str() + copy.size()) {
        return XML_PARSER_ESYNTAX;
    }
    // ERANGE is reported for both overflow and underflow; only the infinite result, such as from
    // "1e400", is an error.
    if (errno == ERANGE && std::isinf(converted)) {
        return XML_PARSER_ERANGE; // a tiny value that underflows is kept
    }
    if (!std::isfinite(converted)) {
        return XML_PARSER_ESYNTAX;
    }
    value = converted;
    return XML_PARSER_OK;
}

// ReadList picks the conversion through these overloads by its element type. The int8_t one parses
// a number, not a character: "65" becomes 65.
int Convert(std::string_view text, int8_t &value) { return ConvertInteger(text, value); }
int Convert(std::string_view text, int16_t &value) { return ConvertInteger(text, value); }
int Convert(std::string_view text, uint16_t &value) { return ConvertInteger(text, value); }
int Convert(std::string_view text, uint32_t &value) { return ConvertInteger(text, value); }
int Convert(std::string_view text, double &value) { return ConvertDouble(text, value); }

// Hands the attribute's text to use; a failed read, and a failed allocation
// anywhere, become result codes.
template <typename Use>
int WithAttributeText(XmlDocContext *ctx, const char *name, Use use)
{
    // The text exists only while use runs, so whatever goes back to the caller has to be copied
    // out there.
    return NoThrow([&] {
        std::string text;
        const int ret = AttributeText(ctx, name, text);
        return ret != XML_PARSER_OK ? ret : use(text);
    });
}

// Converts into a local first, so *value changes only on success and a caller's preset default
// survives a missing or malformed attribute.
template <typename T>
int ReadScalar(XmlDocContext *ctx, const char *name, T *value)
{
    if (value == nullptr) {
        return XML_PARSER_EINVAL;
    }
    return WithAttributeText(ctx, name, [&](const std::string &text) {
        T converted {};
        const int ret = ConvertInteger(text, converted);
        if (ret == XML_PARSER_OK) {
            *value = converted;
        }
        return ret;
    });
}

// Parses comma-separated text into a malloc'ed array that the caller owns and releases with free.
// One bad item fails the whole call, and *items and *count are written only once everything has
// succeeded.
template <typename T>
int ReadList(XmlDocContext *ctx, const char *name, T **items, int *count)
{
    if (items == nullptr || count == nullptr) {
        return XML_PARSER_EINVAL;
    }
    return WithAttributeText(ctx, name, [&](const std::string &text) {
        std::vector<T> parsed;
        std::string_view rest(text);
        // Blank text is a valid empty list; without this test it would reach Convert as one empty
        // item and fail.
        if (!Trim(rest).empty()) {
            while (true) {
                // For "1, 2" the comma is at 1, so "1" is converted and " 2" remains; then no
                // comma is found and substr takes the rest. A trailing comma, as in "1,", leaves
                // an empty last item, which is a syntax error.
                size_t comma = rest.find(',');
                T item {};
                const int ret = Convert(rest.substr(0, comma), item);
                if (ret != XML_PARSER_OK) {
                    return ret;
                }
                parsed.push_back(item);
                if (comma == std::string_view::npos) {
                    break;
                }
                rest.remove_prefix(comma + 1);
            }
        }
        if (parsed.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
            return XML_PARSER_ERANGE;
        }
        // An empty list is returned as null with count 0, avoiding malloc(0), whose result varies
        // between platforms.
        T *out = nullptr;
        if (!parsed.empty()) {
            out = static_cast<T *>(malloc(parsed.size() * sizeof(T)));
            if (out == nullptr) {
                return XML_PARSER_ENOMEM;
            }
            memcpy(out, parsed.data(), parsed.size() * sizeof(T));
        }
        *items = out;
        *count = static_cast<int>(parsed.size());
        return XML_PARSER_OK;
    });
}

} // namespace

// The match is exact, with no trimming or case folding: " true", "TRUE" and "1" all give
// XML_PARSER_ESYNTAX.
int GetPropBool(XmlDocContext *ctx, const char *name, bool *value)
{
    if (value == nullptr) {
        return XML_PARSER_EINVAL;
    }
    return WithAttributeText(ctx, name, [&](const std::string &text) {
        if (text != "true" && text != "false") {
            return XML_PARSER_ESYNTAX;
        }
        *value = text == "true";
        return XML_PARSER_OK;
    });
}

// The pointer type selects the range, here that of int; a value outside it gives
// XML_PARSER_ERANGE.
int GetPropInt(XmlDocContext *ctx, const char *name, int *value)
{
    return ReadScalar(ctx, name, value);
}

int GetPropUint(XmlDocContext *ctx, const char *name, unsigned int *value)
{
    return ReadScalar(ctx, name, value);
}

// Returns the text untrimmed in a malloc'ed, terminated copy that the caller frees. *length leaves
// out the terminator, so an empty attribute gives a one-byte block and length 0, not null.
int GetPropString(XmlDocContext *ctx, const char *name, char **text, int *length)
{
    if (text == nullptr || length == nullptr) {
        return XML_PARSER_EINVAL;
    }
    return WithAttributeText(ctx, name, [&](const std::string &value) {
        // Keeps the cast to int below from changing the length.
        if (value.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
            return XML_PARSER_ERANGE;
        }
        char *copy = static_cast<char *>(malloc(value.size() + 1));
        if (copy == nullptr) {
            return XML_PARSER_ENOMEM;
        }
        memcpy(copy, value.c_str(), value.size() + 1);
        *text = copy;
        *length = static_cast<int>(value.size());
        return XML_PARSER_OK;
    });
}

// "-128,127" gives two items; a single "128" fails the list with XML_PARSER_ERANGE.
int GetPropInt8List(XmlDocContext *ctx, const char *name, int8_t **items, int *count)
{
    return ReadList(ctx, name, items, count);
}

int GetPropInt16List(XmlDocContext *ctx, const char *name, int16_t **items, int *count)
{
    return ReadList(ctx, name, items, count);
}

// Items range from 0 to 65535, and hexadecimal items such as "0xFFFF" may be mixed with decimal
// ones.
int GetPropUint16List(XmlDocContext *ctx, const char *name, uint16_t **items, int *count)
{
    return ReadList(ctx, name, items, count);
}

int GetPropUint32List(XmlDocContext *ctx, const char *name, uint32_t **items, int *count)
{
    return ReadList(ctx, name, items, count);
}

// Items go through ConvertDouble, so "0.5, 1e-3" gives two values, while "inf" as an item is a
// syntax error.
int GetPropDoubleList(XmlDocContext *ctx, const char *name, double **items, int *count)
{
    return ReadList(ctx, name, items, count);
}

} // namespace xmlparser
