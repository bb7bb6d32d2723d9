#ifndef QUORVANTIS_TOOLS_RUN_LIFETIME_H
#define QUORVANTIS_TOOLS_RUN_LIFETIME_H

#include <spawn.h>
#include <sys/types.h>

#include <functional>
#include <string>

// A run's scratch directory goes with the run, however it ends: the process
// that owns it turns SIGINT, SIGTERM and SIGHUP into passing the signal to
// its children, waiting for them, removing the directory and dying of the
// signal; a child dies with its parent (a variant process whose parent was
// killed); and what a killed owner leaves is swept by a later run (scratch.h).
namespace qvtool {

// The environment entry that makes a child of the tool die with it:
// "QUORVANTIS_TOOL_PARENT=<pid of this process>".
std::string ParentEntry();

// Holds SIGINT, SIGTERM and SIGHUP back (a plain system call), from the
// restart on, until the guard takes them: one that comes while the library
// loads waits for it. Release undoes it, where the restart failed.
void HoldBackEndingSignals();
void ReleaseEndingSignals();

// From here on SIGINT, SIGTERM and SIGHUP end the run as above, dir
// removed. Called once, by the process that owns dir.
void GuardScratchDir(const std::string &dir);

// Attributes for a child: the signals the guard holds back are delivered
// to it, with their default actions. Destroy them after the spawn.
bool ChildSpawnAttributes(posix_spawnattr_t &attributes);

// Starts a child the guard passes a signal to: start lays out what the
// child needs in the scratch directory and spawns it, so that the guard
// never removes the directory while a child is being made. False, with
// nothing started, when the run is ending; else what start returned.
bool StartChild(const std::function<bool(pid_t &)> &start, pid_t &pid);
// After the child was reaped.
void RemoveChild(pid_t pid);

// Does not return while a signal is ending the run: the guard ends it.
void WaitWhileEnding();

} // namespace qvtool

#endif
