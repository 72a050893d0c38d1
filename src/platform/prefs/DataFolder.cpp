/*
 * Works out paths for the game's data from values the caller passes in, without creating or
 * checking anything on disk. DefaultDataFolder tries its two candidates in order and explains both
 * when neither will do.
 */
#include "platform/prefs/DataFolder.h"

#include <stdexcept>
#include <string>

namespace crumple::platform {

namespace {

// The null test has to come first, since a path cannot be built from a null pointer.
bool IsAbsolutePath(const char* value) {
    return value != nullptr && *value != '\0' && std::filesystem::path(value).is_absolute();
}

}  // namespace

std::filesystem::path DefaultDataFolder(const char* xdgDataHome, const char* home) {
    if (IsAbsolutePath(xdgDataHome)) {
        return std::filesystem::path(xdgDataHome) / "crumple";
    }
    if (IsAbsolutePath(home)) {
        return std::filesystem::path(home) / ".local" / "share" / "crumple";
    }
    // A relative HOME would put the player's data wherever the game happened to be started.
    std::string message = "cannot choose a folder for the game's data: XDG_DATA_HOME is ";
    // Null and empty both read as "not set"; a relative value such as "data" is quoted, so the
    // player can see what to correct.
    message += xdgDataHome == nullptr || *xdgDataHome == '\0'
                   ? std::string("not set")
                   : "not an absolute path (\"" + std::string(xdgDataHome) + "\")";
    message += " and HOME is ";
    message += home == nullptr || *home == '\0'
                   ? std::string("not set")
                   : "not an absolute path (\"" + std::string(home) + "\")";
    throw std::runtime_error(message);
}

std::filesystem::path PrefsFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "prefs.db";
}

}  // namespace crumple::platform
