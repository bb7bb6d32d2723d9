// A writer that uses the rules, which use the writers: a cycle.
#include "tools/quorvantis/check/checks.h"
