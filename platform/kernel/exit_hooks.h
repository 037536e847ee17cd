// Exit hooks: how a part above the kernel that runs threads of its own (the
// multimedia timer) stops them when the process ends, without the kernel knowing it.
//
// ExitProcess runs every registered hook first, before anything else of the exit,
// the most recently registered first, on each thread that enters it (a thread that
// comes second must stop what the first may be waiting for, so hooks are safe to run
// again, also at the same time on two threads). A hook must
// leave nothing of its part running when it returns: the multimedia timer's ends the
// timer thread (waiting for a callback in progress unless the exit comes from that
// callback), so no timer callback runs during or after the exit.
#pragma once

namespace kernel {

using ExitHook = void (*)();

// Registers `hook`; a hook registered twice runs once. Thread-safe. There is room for
// a few hooks only (one per part that needs one); past that the process aborts, as a
// hook that silently did not run would leave threads going during the exit.
void AddExitHook(ExitHook hook);

// Runs the hooks (ExitProcess calls this on every thread that enters it, once per
// thread). Hooks registered while they run are not run.
void RunExitHooks();

}  // namespace kernel
