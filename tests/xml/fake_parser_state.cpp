/*
 * Keeps one shared state, built at first call, even during loading.
 */
#include "tests/xml/fake_parser_state.h"

FakeParserState &FakeState()
{
    static FakeParserState state;
    return state;
}

void ResetFakeState()
{
    FakeState() = FakeParserState {};
}
