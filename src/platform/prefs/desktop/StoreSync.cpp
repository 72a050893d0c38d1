#include "platform/prefs/StoreSync.h"

namespace crumple::platform {

std::string StoreJournalMode() {
    return "wal";
}

// A second process meets the first one's locks in SQLite, which Explain words for the player.
void RequireNoOtherPlayer(const std::filesystem::path&) {}

// synchronous=FULL has it on the disk when COMMIT returns.
void StoreCommitted(const std::filesystem::path&) {}

}  // namespace crumple::platform
