#ifndef QUORVANTIS_TOOLS_TOOL_CHILD_H
#define QUORVANTIS_TOOLS_TOOL_CHILD_H

#include <sys/types.h>

#include <string>
#include <vector>

namespace qvtool {

// This process's environment less what a child of the tool gets afresh: the
// stores, overlay and log of its own, the image it reads, and what belongs to
// this run alone (its log file, its scratch's owner, its parent, the verdict
// on its property store).
std::vector<std::string> InheritedEnvironment();

// Starts this program again with args (what follows its own path) and the
// whole environment env, standard output into out and standard error into
// err, with the signals the guard holds back delivered as by default. Call it
// from StartChild, so that the guard knows the child. False with errno set
// when nothing was started.
bool SpawnTool(std::vector<std::string> args, std::vector<std::string> env, const std::string &out,
               const std::string &err, pid_t &pid);

} // namespace qvtool

#endif
