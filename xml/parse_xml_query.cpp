/*
 * Carries out a ParseXml handle's navigation and attribute reads by calling the parser library
 * through the slots in ops. The library keeps its position in docContext, so navigation calls
 * decide which node later reads see. Scalar reads let the library write straight into the caller's
 * variable, while strings and lists arrive in library buffers that are copied and then freed. The
 * list overloads share ReadList and differ in their slot and, for uint32_t, in what they return.
 */
#include <cstdlib>
#include <memory>

#include "xml/parse_xml.h"

// Queries forward to one slot each; a clear valid flag or a missing slot
// gives -1 without calling the library.

namespace {

// A string or array the parser library handed out. The library may hand one
// out and still fail the read, so the buffer is owned from the moment the
// slot returns and freed on every path.
struct FreeWithPlatformAllocator {
    void operator()(void *buffer) const
    {
        // These buffers come from malloc, so the default delete of unique_ptr would not match; a
        // null pointer never reaches this call.
        free(buffer);
    }
};
template <typename T>
using HandedOut = std::unique_ptr<T, FreeWithPlatformAllocator>;

} // namespace

int ParseXml::GetFirstNode(const std::string &selector)
{
    if (!valid || ops.getFirstNode == nullptr) {
        return -1;
    }
    return ops.getFirstNode(&docContext, selector.c_str());
}

int ParseXml::GetNextNode(const std::string &selector, bool flag)
{
    // Both slots are checked before flag is looked at, so a table lacking getNextNodeFalse gives
    // -1 even when flag is true.
    if (!valid || ops.getNextNodeTrue == nullptr || ops.getNextNodeFalse == nullptr) {
        return -1;
    }
    return (flag ? ops.getNextNodeTrue : ops.getNextNodeFalse)(&docContext, selector.c_str());
}

int ParseXml::GetChildrenNode(const std::string &selector, bool flag)
{
    if (!valid || ops.getChildrenNodeTrue == nullptr || ops.getChildrenNodeFalse == nullptr) {
        return -1;
    }
    return (flag ? ops.getChildrenNodeTrue : ops.getChildrenNodeFalse)(&docContext, selector.c_str());
}

int ParseXml::GetChildrenNodeCount(const std::string &selector)
{
    if (!valid || ops.getChildrenNodeCount == nullptr) {
        return -1;
    }
    return ops.getChildrenNodeCount(&docContext, selector.c_str());
}

ParseXml ParseXml::ToggleToChildren()
{
    // The copy takes its own share of the document, so the child stays usable after this handle is
    // destroyed.
    ParseXml child(*this);
    // Word 4 has to be read before it is cleared below. With words 2 to 5 holding A, B, C, D, the
    // child ends up with C, null, null, C.
    void *reached = child.docContext.word[4];
    child.docContext.word[2] = reached;
    child.docContext.word[5] = reached;
    child.docContext.word[3] = nullptr;
    child.docContext.word[4] = nullptr;
    return child;
}

int ParseXml::GetPropValue(const std::string &name, int &value)
{
    if (!valid || ops.getPropInt == nullptr) {
        return -1;
    }
    return ops.getPropInt(&docContext, name.c_str(), &value);
}

int ParseXml::GetPropValue(const std::string &name, unsigned int &value)
{
    if (!valid || ops.getPropUint == nullptr) {
        return -1;
    }
    return ops.getPropUint(&docContext, name.c_str(), &value);
}

int ParseXml::GetPropValueBool(const std::string &name, bool &value)
{
    if (!valid || ops.getPropBool == nullptr) {
        return -1;
    }
    return ops.getPropBool(&docContext, name.c_str(), &value);
}

int ParseXml::GetPropValue(const std::string &name, std::string &value)
{
    if (!valid || ops.getPropString == nullptr) {
        return -1;
    }
    char *text = nullptr;
    int length = 0;
    int ret = ops.getPropString(&docContext, name.c_str(), &text, &length);
    // Take ownership before looking at ret, so that the early return frees the text too.
    HandedOut<char> owned(text);
    // A null text with a ret of 0 returns 0 and leaves value as it was.
    if (ret < 0 || text == nullptr) {
        return ret;
    }
    // Copies up to the first NUL; the reported length is not used.
    value.assign(text);
    return 0;
}

// handedOut: the library gave an array, whose count it reported in count.
template <typename T>
int ParseXml::ReadList(int (*slot)(XmlDocContext *, const char *, T **, int *), const std::string &name,
                       std::vector<T> &value, int &count, bool &handedOut)
{
    // Both outputs are reset before the first return, so callers can read them after any failure.
    count = 0;
    handedOut = false;
    if (!valid || slot == nullptr) {
        return -1;
    }
    T *items = nullptr;
    int ret = slot(&docContext, name.c_str(), &items, &count);
    HandedOut<T> owned(items);
    if (ret < 0 || items == nullptr) {
        return ret;
    }
    // A negative count would make the range run backwards, so it appends nothing, as does zero.
    if (count > 0) {
        value.insert(value.end(), items, items + count);
    }
    // Set even when count is 0: an empty array was still handed out.
    handedOut = true;
    return ret;
}

int ParseXml::GetPropValue(const std::string &name, std::vector<int8_t> &value)
{
    int count = 0;
    bool handedOut = false;
    return ReadList(ops.getPropInt8List, name, value, count, handedOut);
}

int ParseXml::GetPropValue(const std::string &name, std::vector<int16_t> &value)
{
    int count = 0;
    bool handedOut = false;
    return ReadList(ops.getPropInt16List, name, value, count, handedOut);
}

int ParseXml::GetPropValue(const std::string &name, std::vector<uint16_t> &value)
{
    int count = 0;
    bool handedOut = false;
    return ReadList(ops.getPropUint16List, name, value, count, handedOut);
}

// This one reports how many items it read.
int ParseXml::GetPropValue(const std::string &name, std::vector<uint32_t> &value)
{
    int count = 0;
    bool handedOut = false;
    int ret = ReadList(ops.getPropUint32List, name, value, count, handedOut);
    // Three items read give 3 even though the slot returned 0; without an array the slot's own
    // result, or -1, passes through.
    return handedOut ? count : ret;
}

int ParseXml::GetPropValue(const std::string &name, std::vector<double> &value)
{
    int count = 0;
    bool handedOut = false;
    return ReadList(ops.getPropDoubleList, name, value, count, handedOut);
}
