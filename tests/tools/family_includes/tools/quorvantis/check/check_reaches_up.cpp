// A family file that calls a command: the check must refuse it.
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/commands.h"
