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

// A copyable handle on one XML document opened by the parser library
// "libaudio_xml_parser.so", which each opening handle loads at run time.
// Copies share the document and the loaded library; each copy has its own
// cursor, copied as it stood. The last valid handle of a document closes it
// and unloads the library. A handle and its copies are used from one thread
// at a time; different documents may be used on different threads.
class QUORVANTIS_API ParseXml {
public:
    // A handle with no document; it takes the current uid without advancing it.
    ParseXml();
    // Opens path (a device path) through the parser library; IsValid() tells
    // whether it worked. An empty path opens nothing.
    explicit ParseXml(const std::string &path);
    // Both share other's document; the move form copies, other stays valid.
    ParseXml(const ParseXml &other);
    ParseXml(ParseXml &&other);
    virtual ~ParseXml();

    // Makes this handle share other's document, cursor copied. A document
    // this handle held before is released first, as its destruction would.
    void Assign(const ParseXml &other);
    ParseXml &operator=(const ParseXml &other);
    ParseXml &operator=(ParseXml &&other);

    bool IsValid();

    // Navigation. Each forwards the selector (e.g. "-TNV") unchanged to the
    // library and returns its result: 0 when the cursor moved, non-zero when
    // nothing (more) matches. -1: empty handle or a missing library slot;
    // GetNextNode and GetChildrenNode need both of their slots.
    int GetFirstNode(const std::string &selector);
    int GetNextNode(const std::string &selector, bool flag);
    int GetChildrenNode(const std::string &selector, bool flag);
    int GetChildrenNodeCount(const std::string &selector);

    // A copy whose navigation starts one level down, at the node this
    // handle's cursor has reached. This handle's cursor is unchanged.
    ParseXml ToggleToChildren();

    // Attribute reads at the cursor. 0 on success; -1 for an empty handle or
    // a missing slot; other negative values are the library's own failures.
    // A failed read leaves value untouched. The list forms append to value;
    // the unsigned 32-bit list returns the number of items read instead of 0.
    int GetPropValue(const std::string &name, int &value);
    int GetPropValue(const std::string &name, unsigned int &value);
    int GetPropValue(const std::string &name, std::string &value);
    int GetPropValue(const std::string &name, std::vector<int8_t> &value);
    int GetPropValue(const std::string &name, std::vector<int16_t> &value);
    int GetPropValue(const std::string &name, std::vector<uint16_t> &value);
    int GetPropValue(const std::string &name, std::vector<uint32_t> &value);
    int GetPropValue(const std::string &name, std::vector<double> &value);
    int GetPropValueBool(const std::string &name, bool &value);

    // The id the next opened document takes.
    static std::atomic<int> uid;
    // Document id -> number of valid handles sharing that document.
    static std::map<int, int> refCnts;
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
