/*
 * Adjusts glibc's allocator through malloc_trim and mallopt; under another C library each function
 * body is empty.
 */
#include "platform/core/HeapRelease.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace crumple::platform {

void ReleaseFreeHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void MapLargeBlocksApart() {
#if defined(__GLIBC__)
    constexpr int LargeBlockBytes = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, LargeBlockBytes);
#endif
}

void KeepFreedHeapTop() {
#if defined(__GLIBC__)
    constexpr int TopPadBytes = 16 * 1024 * 1024;
    // Setting this also stops glibc from adjusting its mmap threshold by itself.
    mallopt(M_TOP_PAD, TopPadBytes);
#endif
}

}  // namespace crumple::platform
