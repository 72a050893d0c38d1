#pragma once

#include <filesystem>

namespace crumple::platform {

// Where the game keeps what it writes for the player: $XDG_DATA_HOME/crumple when that is an
// absolute path (a relative one is ignored, as the XDG rules say), else $HOME/.local/share/crumple.
// Takes the variables' values (nullptr when unset) rather than reading the environment, so the
// caller decides where they come from. Throws std::runtime_error when neither gives a usable
// folder.
std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home);

std::filesystem::path PrefsFileIn(const std::filesystem::path& dataFolder);

}  // namespace crumple::platform
