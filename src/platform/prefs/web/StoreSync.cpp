#include "platform/prefs/StoreSync.h"

#include <emscripten.h>

#include "platform/prefs/PrefsError.h"

namespace crumple::platform {

std::string StoreJournalMode() {
    return "delete";
}

// SavedData.js, run before the game starts, holds the page's claim on the saved data and says
// whether another tab had it first.
void RequireNoOtherPlayer(const std::filesystem::path& file) {
    const int otherTab = EM_ASM_INT({ return Module.crumpleSavedData.otherTabPlaying ? 1 : 0; });
    if (otherTab)
        throw PrefsError(file,
                         "another tab is playing Crumple with this saved data; play on there, or "
                         "close it and reload this page");
}

void StoreCommitted(const std::filesystem::path& file) {
    if (!file.empty())
        EM_ASM({ Module.crumpleSavedData.writeBack(); });
}

}  // namespace crumple::platform
