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

}  // namespace crumple::platform
