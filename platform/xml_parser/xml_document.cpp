// Opening and closing documents: the file is read here, within the size
// limit, and parsed from memory with everything external switched off.

#include <fcntl.h>
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "common/unique_fd.h"
#include "linear_attributes.h"
#include "platform/shared/read_all.h"
#include "xml_parser_internal.h"

namespace xmlparser {
namespace {

int ReadDocumentFile(const char *path, std::string &content)
{
    // O_NONBLOCK: a FIFO at the path must not stall the open; it is refused below.
    quorvantis::UniqueFd fd(qvplatform::OpenForReading(path, O_NONBLOCK));
    if (fd.Get() < 0) {
        return -errno;
    }
    struct stat st {};
    if (fstat(fd.Get(), &st) != 0) {
        return -errno;
    }
    if (!S_ISREG(st.st_mode)) {
        return XML_PARSER_EINVAL;
    }
    if (static_cast<unsigned long long>(st.st_size) > XML_PARSER_MAX_DOCUMENT_BYTES) {
        return XML_PARSER_EFBIG;
    }
    content.reserve(static_cast<size_t>(st.st_size));
    // The limit is checked again while reading: the file may grow meanwhile.
    if (!qvplatform::ReadAll(fd.Get(), content, XML_PARSER_MAX_DOCUMENT_BYTES)) {
        return errno == EFBIG ? XML_PARSER_EFBIG : -errno;
    }
    return XML_PARSER_OK;
}

struct ParseState {
    bool refused = false;
};

ParseState *StateOf(void *userData)
{
    return static_cast<ParseState *>(static_cast<xmlParserCtxtPtr>(userData)->_private);
}

// An external entity would read another file (or URL) into the document.
void InternalEntityDeclOnly(void *userData, const xmlChar *name, int type, const xmlChar *publicId,
                            const xmlChar *systemId, xmlChar *content)
{
    if (publicId != nullptr || systemId != nullptr) {
        StateOf(userData)->refused = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(userData));
        return;
    }
    xmlSAX2EntityDecl(userData, name, type, publicId, systemId, content);
}

xmlParserInputPtr ResolveNothing(void *, const xmlChar *, const xmlChar *)
{
    return nullptr;
}

void SkipExternalSubset(void *, const xmlChar *, const xmlChar *, const xmlChar *) {}

void DropError(void *, xmlErrorPtr) {}

void DropMessage(void *, const char *, ...) {}

// Some of libxml2's errors bypass the parser context: those of the encoding
// converters ("input conversion failed ...") go to its handlers for the
// thread, which print on standard error by default. They are set aside for
// the length of a parse and put back afterwards, so that a program using
// libxml2 itself keeps its own.
class QuietThreadHandlers {
public:
    QuietThreadHandlers()
        : generic_(xmlGenericError), genericContext_(xmlGenericErrorContext), structured_(xmlStructuredError),
          structuredContext_(xmlStructuredErrorContext)
    {
        xmlSetGenericErrorFunc(nullptr, DropMessage);
        xmlSetStructuredErrorFunc(nullptr, DropError);
    }
    ~QuietThreadHandlers()
    {
        xmlSetGenericErrorFunc(genericContext_, generic_);
        xmlSetStructuredErrorFunc(structuredContext_, structured_);
    }
    QuietThreadHandlers(const QuietThreadHandlers &) = delete;
    QuietThreadHandlers &operator=(const QuietThreadHandlers &) = delete;

private:
    xmlGenericErrorFunc generic_;
    void *genericContext_;
    xmlStructuredErrorFunc structured_;
    void *structuredContext_;
};

int ParseDocument(const std::string &content, xmlDocPtr &doc)
{
    doc = nullptr;
    if (content.size() > static_cast<size_t>(INT32_MAX)) {
        return XML_PARSER_EFBIG;
    }
    QuietThreadHandlers quiet;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(content.data(), static_cast<int>(content.size()));
    if (ctxt == nullptr) {
        return XML_PARSER_ENOMEM;
    }
    // No network, internal entities substituted at parse time (where libxml2
    // limits their amplification), no error output of its own.
    xmlCtxtUseOptions(ctxt, XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    ParseState state;
    ctxt->_private = &state;
    ctxt->sax->entityDecl = InternalEntityDeclOnly;
    ctxt->sax->startElementNs = StartElementWithLinearAttributes;
    ctxt->sax->resolveEntity = ResolveNothing;
    ctxt->sax->externalSubset = SkipExternalSubset;
    ctxt->sax->serror = DropError;
    ctxt->sax->warning = nullptr;
    ctxt->sax->error = nullptr;
    ctxt->vctxt.error = nullptr;
    ctxt->vctxt.warning = nullptr;

    xmlParseDocument(ctxt);
    const bool ok = ctxt->wellFormed != 0 && !state.refused && ctxt->myDoc != nullptr &&
        xmlDocGetRootElement(ctxt->myDoc) != nullptr;
    if (ok) {
        doc = ctxt->myDoc;
    } else if (ctxt->myDoc != nullptr) {
        xmlFreeDoc(ctxt->myDoc);
    }
    ctxt->myDoc = nullptr;
    ctxt->_private = nullptr;
    xmlFreeParserCtxt(ctxt);
    return ok ? XML_PARSER_OK : XML_PARSER_EMALFORMED;
}

} // namespace

int OpenXml(const char *path, XmlDocContext *ctx)
{
    if (path == nullptr || ctx == nullptr) {
        return XML_PARSER_EINVAL;
    }
    if (DocOf(ctx) != nullptr) {
        return XML_PARSER_EINVAL; // already open: reopening would lose the document
    }
    return NoThrow([&] {
        std::string content;
        int ret = ReadDocumentFile(path, content);
        if (ret != XML_PARSER_OK) {
            return ret;
        }
        xmlDocPtr doc = nullptr;
        ret = ParseDocument(content, doc);
        if (ret != XML_PARSER_OK) {
            return ret;
        }
        *ctx = XmlDocContext {};
        ctx->word[DOC_WORD] = doc;
        ctx->word[ROOT_WORD] = xmlDocGetRootElement(doc);
        return XML_PARSER_OK;
    });
}

int CloseXml(XmlDocContext *ctx)
{
    xmlDocPtr doc = DocOf(ctx);
    if (doc == nullptr) {
        return XML_PARSER_EINVAL;
    }
    xmlFreeDoc(doc);
    *ctx = XmlDocContext {};
    return XML_PARSER_OK;
}

} // namespace xmlparser
