#pragma once

// Where keeping the store's file differs between the desktop and the browser. On the desktop
// SQLite's own file locks and fsync do it all. In the browser the file lives in memory and is
// copied to IndexedDB after each commit, and other tabs of the game cannot see SQLite's locks.

#include <filesystem>
#include <string>

namespace crumple::platform {

// SQLite's journal_mode for a store file: "wal" on the desktop; "delete" in the browser, where
// a -wal and -shm would be copied to IndexedDB beside the file on every commit.
std::string StoreJournalMode();

// Throws PrefsError naming `file` when another copy of the game (another tab) is playing on it
// and SQLite cannot tell.
void RequireNoOtherPlayer(const std::filesystem::path& file);

// Called when a transaction on `file` has committed: in the browser, writes it back to
// IndexedDB, so closing the tab right after loses nothing.
void StoreCommitted(const std::filesystem::path& file);

}  // namespace crumple::platform
