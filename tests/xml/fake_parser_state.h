#ifndef QUORVANTIS_TESTS_XML_FAKE_PARSER_STATE_H
#define QUORVANTIS_TESTS_XML_FAKE_PARSER_STATE_H

#include <string>
#include <vector>

#include "xml/xml_ops.h"

// State shared by the tests and the fake parser library they load. It lives
// in its own shared object so that it survives the fake's unloading.
struct FakeParserState {
    // What the fake saw.
    int entryCalls = 0;
    int opens = 0;
    int closes = 0;
    int deinits = 0;
    int calls = 0;    // query slots called
    int lastSlot = -1;
    std::string lastArg; // selector or attribute name
    std::string lastPath;
    bool tableZeroAtEntry = false;   // every slot was zero when the entry point ran
    bool contextZeroAtOpen = false;  // every context word was zero when openXml ran
    XmlDocContext lastContext {};
    const XmlDocContext *lastContextAddress = nullptr;

    // What the fake does.
    int entryResult = 0;
    int openResult = 0;
    bool nullSlot[XML_PARSER_OPS_SLOTS] = {};
    int result = 0;                    // returned by every query slot
    bool handOut = true;               // string and list reads hand out a buffer
    std::string text = "text";         // handed out by the string read
    std::vector<double> items;         // handed out by the list reads, converted
    bool overrideCount = false;        // report count instead of items.size()
    int count = 0;
    int boolValue = -1;                // written by the bool read when >= 0
    long long number = 7;              // written by the int and uint reads
    bool writeNumber = true;
    // Words the fake writes into the context on every navigation call.
    bool setWords = false;
    XmlDocContext words {};
};

FakeParserState &FakeState();
void ResetFakeState();

#endif
