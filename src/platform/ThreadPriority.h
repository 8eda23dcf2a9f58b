#pragma once
// Priority of the calling thread, as its nice value (Linux gives each thread
// its own). Long operations on the user-interface thread lower it so that the
// rest of the system stays responsive.

namespace pelmora {

// Nice value 10 (below normal) for the calling thread; a thread that is
// already lower stays as it is. False when the change failed.
bool LowerThreadPriority();
// Nice value 0 for the calling thread. Raising the priority again needs
// CAP_SYS_NICE or a permitting RLIMIT_NICE; without them this returns false
// and the thread keeps its lower priority.
bool NormalThreadPriority();
// The calling thread's nice value.
int CurrentThreadNiceValue();

}  // namespace pelmora
