#ifndef QUORVANTIS_XML_PARSE_XML_H
#define QUORVANTIS_XML_PARSE_XML_H

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "../common/api.h"
#include "xml_parser_table.h"

/**
 * @file parse_xml.h
 * @ingroup cxx_interface
 * @brief XML documents opened through the run-time-loaded parser library.
 */

/**
 * @ingroup cxx_interface
 * @brief A copyable handle on one XML document opened by the parser library
 *        "libaudio_xml_parser.so", which each opening handle loads at run time.
 *
 * Copies share the document and the loaded library; each copy has its own
 * cursor, copied as it stood. The last valid handle of a document closes it
 * and unloads the library. A handle and its copies are used from one thread
 * at a time; different documents may be used on different threads (the
 * shared reference counts are guarded by cntsMutex). Opening loads the
 * library and parses the file once; navigation and attribute reads are calls
 * into the library on the parsed document and read no file. Nothing throws,
 * and errno may change and carries no result in every member.
 */
class QUORVANTIS_API ParseXml {
public:
    /** @brief A handle with no document; it takes the current uid without advancing it. */
    ParseXml();
    /**
     * @brief Opens @p path (a device path) through the parser library.
     *
     * IsValid() tells whether it worked: it fails (and logs) when the library
     * cannot be loaded, lacks its entry point or required slots, or cannot
     * open the file. An empty path opens nothing.
     */
    explicit ParseXml(const std::string &path);
    /** @brief Shares @p other's document, cursor copied. */
    ParseXml(const ParseXml &other);
    /** @brief Shares @p other's document: the move form copies, @p other stays valid. */
    ParseXml(ParseXml &&other);
    /** @brief Drops this handle's share; the last one closes the document and unloads the library. */
    virtual ~ParseXml();

    /**
     * @brief Makes this handle share @p other's document, cursor copied. A
     *        document this handle held before is released first, as its
     *        destruction would.
     */
    void Assign(const ParseXml &other);
    /** @brief Assign(@p other). */
    ParseXml &operator=(const ParseXml &other);
    /** @brief Assign(@p other): the move form copies, @p other stays valid. */
    ParseXml &operator=(ParseXml &&other);

    /** @brief Whether the handle holds an open document. */
    bool IsValid();

    /**
     * @brief Moves the cursor to the first element matching @p selector.
     *
     * The navigation functions forward the selector (e.g. "-TNV") unchanged
     * to the library and return its result: 0 when the cursor moved,
     * non-zero when nothing (more) matches. -1: empty handle or a missing
     * library slot; GetNextNode and GetChildrenNode need both of their slots.
     */
    int GetFirstNode(const std::string &selector);
    /** @brief Moves the cursor to the next matching sibling; @p flag picks the library's variant. */
    int GetNextNode(const std::string &selector, bool flag);
    /** @brief Moves the cursor to the next matching child; @p flag picks the library's variant. */
    int GetChildrenNode(const std::string &selector, bool flag);
    /** @brief The library's count of children matching @p selector; -1 for an empty handle or a missing slot. */
    int GetChildrenNodeCount(const std::string &selector);

    /**
     * @brief A copy whose navigation starts one level down, at the node this
     *        handle's cursor has reached. This handle's cursor is unchanged.
     */
    ParseXml ToggleToChildren();

    /**
     * @brief Reads the attribute @p name at the cursor as an int.
     *
     * The attribute reads return 0 on success; -1 for an empty handle or a
     * missing slot; other negative values are the library's own failures. A
     * failed read leaves @p value untouched. The list forms append to
     * @p value; the unsigned 32-bit list returns the number of items read
     * instead of 0.
     */
    int GetPropValue(const std::string &name, int &value);
    /** @brief Reads the attribute @p name as an unsigned int. */
    int GetPropValue(const std::string &name, unsigned int &value);
    /** @brief Reads the attribute @p name as text. */
    int GetPropValue(const std::string &name, std::string &value);
    /** @brief Appends the attribute @p name's list of 8-bit integers. */
    int GetPropValue(const std::string &name, std::vector<int8_t> &value);
    /** @brief Appends the attribute @p name's list of 16-bit integers. */
    int GetPropValue(const std::string &name, std::vector<int16_t> &value);
    /** @brief Appends the attribute @p name's list of unsigned 16-bit integers. */
    int GetPropValue(const std::string &name, std::vector<uint16_t> &value);
    /** @brief Appends the attribute @p name's list of unsigned 32-bit integers; returns their number. */
    int GetPropValue(const std::string &name, std::vector<uint32_t> &value);
    /** @brief Appends the attribute @p name's list of numbers. */
    int GetPropValue(const std::string &name, std::vector<double> &value);
    /** @brief Reads the attribute @p name as a bool, as the library reads it. */
    int GetPropValueBool(const std::string &name, bool &value);

    /** @brief The id the next opened document takes. */
    static std::atomic<int> uid;
    /** @brief Document id -> number of valid handles sharing that document; guarded by cntsMutex. */
    static std::map<int, int> refCnts;
    /** @brief Guards refCnts; held only around operations on it. */
    static std::mutex cntsMutex;

private:
    QUORVANTIS_LOCAL bool ZeroTables();
    QUORVANTIS_LOCAL bool LoadParserLibrary();
    // Drops this handle's share; true when it was the document's last.
    QUORVANTIS_LOCAL bool DropShare();
    QUORVANTIS_LOCAL void CloseDocument();
    QUORVANTIS_LOCAL void UnloadParserLibrary();
    template <typename T>
    QUORVANTIS_LOCAL int ReadList(int (*slot)(XmlDocContext *, const char *, T **, int *), const std::string &name,
                                  std::vector<T> &value, int &count, bool &handedOut);

    std::string fileName;
    bool valid = false;
    int docId = 0;
    XmlParserOps ops {};
    XmlDocContext docContext {};
};

#endif
