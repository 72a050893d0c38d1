#pragma once

namespace crumple::platform {

/// Hands the pages the allocator holds free back to the system. A scene load frees most of what
/// it made on the way (decoded files, build buffers), and those holes would otherwise stay
/// resident for the whole run. A few milliseconds on a large heap; nothing where the allocator
/// cannot do it.
void ReturnFreeMemory();

}  // namespace crumple::platform
