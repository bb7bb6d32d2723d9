// A family file that calls a command: the check must refuse it. It also uses
// the writers, which use the rules: a cycle.
#include "tools/quorvantis/check/checks.h"
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/output/writer.h"
