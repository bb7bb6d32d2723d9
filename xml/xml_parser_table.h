#ifndef QUORVANTIS_XML_XML_PARSER_TABLE_H
#define QUORVANTIS_XML_XML_PARSER_TABLE_H

#include <cstddef>
#include <cstdint>

/**
 * @file xml_parser_table.h
 * @ingroup cxx_interface
 * @brief The two structures a ParseXml handle holds for the XML parser
 *        library it loads at run time.
 *
 * Both layouts are fixed: the parser library is built separately and fills
 * or reads these words by position. Plain data: no function, no cost.
 */

/**
 * @ingroup cxx_interface
 * @brief The parser library's cursor state for one handle: six pointer-sized words.
 *
 * ParseXml zero-fills it before the document is opened, copies it with the
 * handle and otherwise leaves it to the library, except in ToggleToChildren,
 * which makes word 4 the new starting point (words 2 and 5) and clears words
 * 3 and 4.
 */
struct XmlDocContext {
    void *word[6]; ///< the library's words
};

/**
 * @ingroup cxx_interface
 * @brief The parser library's operation table: 44 pointer-sized slots,
 *        zero-filled before the library fills them.
 *
 * Slot 0 is not a function: ParseXml stores the loader handle there after
 * the entry point returns. Every function takes the handle's XmlDocContext
 * first, except deinit (the table) and openXml (the path, then the context).
 * Strings and arrays handed out are malloc'ed by the library; the receiver
 * releases them with free. The reserved slots are never called.
 */
struct XmlParserOps {
    void *handle;                                                                         ///< slot 0
    int (*deinit)(XmlParserOps *ops);                                                     ///< slot 1, may be null
    void (*reserved2[3])();                                                               ///< slot 2-4
    int (*openXml)(const char *path, XmlDocContext *ctx);                                 ///< slot 5, required
    int (*closeXml)(XmlDocContext *ctx);                                                  ///< slot 6, required
    void (*reserved7)();                                                                  ///< slot 7
    int (*getFirstNode)(XmlDocContext *ctx, const char *selector);                        ///< slot 8
    void (*reserved9)();                                                                  ///< slot 9
    int (*getNextNodeFalse)(XmlDocContext *ctx, const char *selector);                    ///< slot 10
    int (*getChildrenNodeFalse)(XmlDocContext *ctx, const char *selector);                ///< slot 11
    int (*getNextNodeTrue)(XmlDocContext *ctx, const char *selector);                     ///< slot 12
    int (*getChildrenNodeTrue)(XmlDocContext *ctx, const char *selector);                 ///< slot 13
    void (*reserved14)();                                                                 ///< slot 14
    int (*getChildrenNodeCount)(XmlDocContext *ctx, const char *selector);                ///< slot 15
    void (*reserved16)();                                                                 ///< slot 16
    int (*getPropBool)(XmlDocContext *ctx, const char *name, bool *value);                ///< slot 17
    int (*getPropString)(XmlDocContext *ctx, const char *name, char **text, int *length); ///< slot 18
    int (*getPropInt8List)(XmlDocContext *ctx, const char *name, int8_t **items, int *count);     ///< slot 19
    int (*getPropInt16List)(XmlDocContext *ctx, const char *name, int16_t **items, int *count);   ///< slot 20
    void (*reserved21[2])();                                                                      ///< slot 21-22
    int (*getPropUint16List)(XmlDocContext *ctx, const char *name, uint16_t **items, int *count); ///< slot 23
    int (*getPropUint32List)(XmlDocContext *ctx, const char *name, uint32_t **items, int *count); ///< slot 24
    void (*reserved25)();                                                                         ///< slot 25
    int (*getPropDoubleList)(XmlDocContext *ctx, const char *name, double **items, int *count);   ///< slot 26
    void (*reserved27[11])();                                                             ///< slot 27-37
    int (*getPropInt)(XmlDocContext *ctx, const char *name, int *value);                  ///< slot 38
    void (*reserved39[2])();                                                              ///< slot 39-40
    int (*getPropUint)(XmlDocContext *ctx, const char *name, unsigned int *value);        ///< slot 41
    void (*reserved42[2])();                                                              ///< slot 42-43
};

static_assert(sizeof(XmlDocContext) == 6 * sizeof(void *), "six context words");
static_assert(sizeof(XmlParserOps) == 44 * sizeof(void *), "44 table slots");
static_assert(offsetof(XmlParserOps, openXml) == 5 * sizeof(void *), "slot 5");
static_assert(offsetof(XmlParserOps, getFirstNode) == 8 * sizeof(void *), "slot 8");
static_assert(offsetof(XmlParserOps, getChildrenNodeCount) == 15 * sizeof(void *), "slot 15");
static_assert(offsetof(XmlParserOps, getPropString) == 18 * sizeof(void *), "slot 18");
static_assert(offsetof(XmlParserOps, getPropUint16List) == 23 * sizeof(void *), "slot 23");
static_assert(offsetof(XmlParserOps, getPropDoubleList) == 26 * sizeof(void *), "slot 26");
static_assert(offsetof(XmlParserOps, getPropInt) == 38 * sizeof(void *), "slot 38");
static_assert(offsetof(XmlParserOps, getPropUint) == 41 * sizeof(void *), "slot 41");

#endif
