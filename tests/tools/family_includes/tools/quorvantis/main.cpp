// The top may include the commands and the families.
#include "tools/quorvantis/commands.h"
#include "tools/quorvantis/check/checks.h"
