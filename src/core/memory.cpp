#include "memory.h"

#include "cover/tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quintora {

void KeepFreedMemory()
{
#if defined(__GLIBC__)
    // Setting either threshold stops glibc from raising them as it goes, so
    // both are set: blocks up to the largest it allows come from the heap,
    // and a heap gives back only what lies past kKeptFreeBytes.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(kKeptFreeBytes));
#endif
}

} // namespace quintora
