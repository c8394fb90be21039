// How the process's allocator treats memory the solves free.
#pragma once

namespace quintora {

// Keeps memory freed by the solves for their next allocations instead of
// handing it back to the system at once: each solve's exact step runs in a
// thread of its own, whose allocations would otherwise fault their pages in
// afresh every time. Call first thing in main, before any thread starts.
void KeepFreedMemory();

} // namespace quintora
