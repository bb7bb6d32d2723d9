// A stand-in for libaudio_xml_parser.so whose behaviour the tests script
// through FakeState(). Built three ways: complete, without the entry point,
// and with an unresolvable symbol so that loading it fails.

#include <cstdlib>
#include <cstring>

#include "tests/xml/fake_parser_state.h"

#if defined(FAKE_PARSER_UNLOADABLE)
extern "C" void qvtest_symbol_nobody_defines();
// The call keeps a reference to the undefined symbol in the library, which gives the loader
// something it cannot resolve.
__attribute__((constructor)) static void NeedsMissingSymbol()
{
    qvtest_symbol_nobody_defines();
}
#else

#if !defined(FAKE_PARSER_NO_ENTRY)
namespace {

// Copies the context as it was on entry, so callers run this before they change it. A null arg, as
// Close passes, is stored as an empty string.
void Record(int slot, XmlDocContext *ctx, const char *arg)
{
    FakeParserState &s = FakeState();
    ++s.calls;
    s.lastSlot = slot;
    s.lastArg = arg != nullptr ? arg : "";
    s.lastContextAddress = ctx;
    if (ctx != nullptr) {
        s.lastContext = *ctx;
    }
}

int Deinit(XmlParserOps *)
{
    ++FakeState().deinits;
    return 0;
}

// The words are checked before word[0] is set, so the flag tells what the caller passed in. A
// negative openResult leaves the context untouched. Record is not called, so an open shows in
// opens and not in calls.
int Open(const char *path, XmlDocContext *ctx)
{
    FakeParserState &s = FakeState();
    ++s.opens;
    s.lastPath = path;
    s.contextZeroAtOpen = true;
    for (void *word : ctx->word) {
        s.contextZeroAtOpen = s.contextZeroAtOpen && word == nullptr;
    }
    if (s.openResult >= 0) {
        ctx->word[0] = &s; // any non-null document word
    }
    return s.openResult;
}

int Close(XmlDocContext *ctx)
{
    ++FakeState().closes;
    Record(6, ctx, nullptr);
    return 0;
}

// The slot is a template parameter so that one body can fill several table entries and still
// report which one was called.
template <int SLOT>
int Node(XmlDocContext *ctx, const char *selector)
{
    Record(SLOT, ctx, selector);
    FakeParserState &s = FakeState();
    if (s.setWords) {
        *ctx = s.words;
    }
    return s.result;
}

template <int SLOT, typename T>
int Number(XmlDocContext *ctx, const char *name, T *value)
{
    Record(SLOT, ctx, name);
    FakeParserState &s = FakeState();
    // Writing the value and returning the result are scripted separately, so a test can have a
    // failure that writes or a success that does not.
    if (s.writeNumber) {
        *value = static_cast<T>(s.number);
    }
    return s.result;
}

int Bool(XmlDocContext *ctx, const char *name, bool *value)
{
    Record(17, ctx, name);
    FakeParserState &s = FakeState();
    // A negative boolValue leaves the caller's variable as it was.
    if (s.boolValue >= 0) {
        *value = s.boolValue != 0;
    }
    return s.result;
}

int String(XmlDocContext *ctx, const char *name, char **text, int *length)
{
    Record(18, ctx, name);
    FakeParserState &s = FakeState();
    // The text is allocated with malloc by strdup and not freed here; the length leaves out the
    // terminator.
    if (s.handOut) {
        *text = strdup(s.text.c_str());
        *length = static_cast<int>(s.text.size());
    }
    return s.result;
}

template <int SLOT, typename T>
int List(XmlDocContext *ctx, const char *name, T **items, int *count)
{
    Record(SLOT, ctx, name);
    FakeParserState &s = FakeState();
    if (s.handOut) {
        // The extra element keeps the size above zero, so an empty list does not depend on what
        // malloc(0) returns. With overrideCount, the count reported can differ from the items
        // allocated.
        T *out = static_cast<T *>(malloc((s.items.size() + 1) * sizeof(T)));
        for (size_t i = 0; i < s.items.size(); ++i) {
            out[i] = static_cast<T>(s.items[i]);
        }
        *items = out;
        *count = s.overrideCount ? s.count : static_cast<int>(s.items.size());
    }
    return s.result;
}

template <typename Fn>
void Fill(XmlParserOps *ops, int slot, Fn fn)
{
    // A slot marked null is skipped and keeps what the caller had there. The table is addressed as
    // pointer-sized words: with 8-byte pointers, slot 18 starts at byte 144.
    if (!FakeState().nullSlot[slot]) {
        void *word = nullptr;
        static_assert(sizeof(fn) == sizeof(word), "function slot");
        memcpy(&word, &fn, sizeof(word));
        memcpy(reinterpret_cast<char *>(ops) + slot * sizeof(void *), &word, sizeof(word));
    }
}

} // namespace

extern "C" __attribute__((visibility("default"))) int open_audio_utils_lib(XmlParserOps *ops)
{
    FakeParserState &s = FakeState();
    ++s.entryCalls;
    static const XmlParserOps zero {};
    // Has to run before the first write to the table, or it would see this function's own entries.
    s.tableZeroAtEntry = memcmp(ops, &zero, sizeof(zero)) == 0;
    // Something in slot 0 that the caller must overwrite with its handle.
    ops->handle = &s;
    Fill(ops, 1, Deinit);
    Fill(ops, 5, Open);
    Fill(ops, 6, Close);
    // The two numbers must agree: the first places the function, the second is what it records as
    // lastSlot.
    Fill(ops, 8, Node<8>);
    Fill(ops, 10, Node<10>);
    Fill(ops, 11, Node<11>);
    Fill(ops, 12, Node<12>);
    Fill(ops, 13, Node<13>);
    Fill(ops, 15, Node<15>);
    Fill(ops, 17, Bool);
    Fill(ops, 18, String);
    Fill(ops, 19, List<19, int8_t>);
    Fill(ops, 20, List<20, int16_t>);
    Fill(ops, 23, List<23, uint16_t>);
    Fill(ops, 24, List<24, uint32_t>);
    Fill(ops, 26, List<26, double>);
    Fill(ops, 38, Number<38, int>);
    Fill(ops, 41, Number<41, unsigned int>);
    return s.entryResult;
}
#endif

#endif
