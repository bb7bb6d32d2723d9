/*
 * Keeps the single FakeOemState, built on first use, even from load-time constructors.
 */
#include "tests/oem/fake_oeminfo_state.h"

FakeOemState &FakeOem()
{
    static FakeOemState state;
    return state;
}
