#ifndef QUORVANTIS_XML_XML_OPS_H
#define QUORVANTIS_XML_XML_OPS_H

#include <cstddef>
#include <cstdint>

// The call interface between ParseXml and the XML parser library it loads at
// run time. Both layouts are fixed: the parser library is built separately and
// fills or reads these words by position.

// The parser library's cursor state for one handle: six pointer-sized words.
// ParseXml zero-fills it before the document is opened, copies it with the
// handle and otherwise leaves it to the library, except in ToggleToChildren,
// which makes word 4 the new starting point (words 2 and 5) and clears words
// 3 and 4.
struct XmlDocContext {
    void *word[6];
};

struct XmlParserOps;

using XmlOpsDeinitFn = int (*)(XmlParserOps *ops);
using XmlOpenFn = int (*)(const char *path, XmlDocContext *ctx);
using XmlCloseFn = int (*)(XmlDocContext *ctx);
using XmlNodeFn = int (*)(XmlDocContext *ctx, const char *selector);
using XmlPropBoolFn = int (*)(XmlDocContext *ctx, const char *name, bool *value);
using XmlPropIntFn = int (*)(XmlDocContext *ctx, const char *name, int *value);
using XmlPropUintFn = int (*)(XmlDocContext *ctx, const char *name, unsigned int *value);
// Strings and arrays handed out below are malloc'ed by the library; the
// receiver releases them with free.
using XmlPropStringFn = int (*)(XmlDocContext *ctx, const char *name, char **text, int *length);
template <typename T>
using XmlPropListFn = int (*)(XmlDocContext *ctx, const char *name, T **items, int *count);
// Placeholder for the slots this library never calls.
using XmlReservedSlot = void (*)();

// 44 pointer-sized slots, zero-filled before the library fills them. Slot 0
// is not a function: ParseXml stores the loader handle there after the entry
// point returns. Every function takes the handle's XmlDocContext first,
// except deinit (the table) and openXml (the path, then the context).
struct XmlParserOps {
    void *handle;                                   // 0
    XmlOpsDeinitFn deinit;                          // 1, may be null
    XmlReservedSlot reserved2[3];                   // 2-4
    XmlOpenFn openXml;                              // 5, required
    XmlCloseFn closeXml;                            // 6, required
    XmlReservedSlot reserved7;                      // 7
    XmlNodeFn getFirstNode;                         // 8
    XmlReservedSlot reserved9;                      // 9
    XmlNodeFn getNextNodeFalse;                     // 10
    XmlNodeFn getChildrenNodeFalse;                 // 11
    XmlNodeFn getNextNodeTrue;                      // 12
    XmlNodeFn getChildrenNodeTrue;                  // 13
    XmlReservedSlot reserved14;                     // 14
    XmlNodeFn getChildrenNodeCount;                 // 15
    XmlReservedSlot reserved16;                     // 16
    XmlPropBoolFn getPropBool;                      // 17
    XmlPropStringFn getPropString;                  // 18
    XmlPropListFn<int8_t> getPropInt8List;          // 19
    XmlPropListFn<int16_t> getPropInt16List;        // 20
    XmlReservedSlot reserved21[2];                  // 21-22
    XmlPropListFn<uint16_t> getPropUint16List;      // 23
    XmlPropListFn<uint32_t> getPropUint32List;      // 24
    XmlReservedSlot reserved25;                     // 25
    XmlPropListFn<double> getPropDoubleList;        // 26
    XmlReservedSlot reserved27[11];                 // 27-37
    XmlPropIntFn getPropInt;                        // 38
    XmlReservedSlot reserved39[2];                  // 39-40
    XmlPropUintFn getPropUint;                      // 41
    XmlReservedSlot reserved42[2];                  // 42-43
};

constexpr size_t XML_PARSER_OPS_SLOTS = 44;
static_assert(sizeof(XmlDocContext) == 6 * sizeof(void *), "six context words");
static_assert(sizeof(XmlParserOps) == XML_PARSER_OPS_SLOTS * sizeof(void *), "44 table slots");
static_assert(offsetof(XmlParserOps, openXml) == 5 * sizeof(void *), "slot 5");
static_assert(offsetof(XmlParserOps, getFirstNode) == 8 * sizeof(void *), "slot 8");
static_assert(offsetof(XmlParserOps, getChildrenNodeCount) == 15 * sizeof(void *), "slot 15");
static_assert(offsetof(XmlParserOps, getPropString) == 18 * sizeof(void *), "slot 18");
static_assert(offsetof(XmlParserOps, getPropUint16List) == 23 * sizeof(void *), "slot 23");
static_assert(offsetof(XmlParserOps, getPropDoubleList) == 26 * sizeof(void *), "slot 26");
static_assert(offsetof(XmlParserOps, getPropInt) == 38 * sizeof(void *), "slot 38");
static_assert(offsetof(XmlParserOps, getPropUint) == 41 * sizeof(void *), "slot 41");

// The parser library and its single entry point: fills the table's function
// slots and returns 0, or a negative value on failure.
constexpr const char *XML_PARSER_LIB_NAME = "libaudio_xml_parser.so";
constexpr const char *XML_PARSER_ENTRY_NAME = "open_audio_utils_lib";
using XmlParserEntryFn = int (*)(XmlParserOps *ops);

#endif
