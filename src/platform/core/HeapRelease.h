#pragma once

namespace crumple::platform {

/// Hands the heap's wholly free pages back to the system where the C library can (glibc); a
/// no-op elsewhere. Scene changes free a whole scene, and a long batch of matches otherwise keeps
/// the pages of every hole the heap fragments into.
void ReleaseFreeHeap();

/// From now on, blocks of 128 KB and more (a model's arrays, a report's text) are mapped on their
/// own and unmapped when freed, instead of glibc raising that threshold after the first large
/// block is freed and keeping later ones in the heap. For long headless runs; mapping fresh
/// pages each time would slow a game that draws.
void MapLargeBlocksApart();

/// From now on, the heap keeps 16 MB of freed room at its top instead of handing every freed
/// stretch back at once: loading a scene and drawing its first frame free and take again
/// megabytes at a time, and each page handed back is faulted in, zeroed, the next time. For
/// games that draw; an explicit ReleaseFreeHeap still hands everything back.
void KeepFreedHeapTop();

}  // namespace crumple::platform
