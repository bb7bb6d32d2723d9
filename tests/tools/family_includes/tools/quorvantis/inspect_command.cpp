// A command that includes another command's source: refused too.
#include "tools/quorvantis/check_command.cpp"
