/*
 * Where __GLIBC__ is defined, asks malloc_trim to give back free heap pages.
 */
#include "platform/core/ReturnFreeMemory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace crumple::platform {

void ReturnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace crumple::platform
