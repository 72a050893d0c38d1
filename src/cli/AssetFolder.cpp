/*
 * Finds the game's data folder from the running program's own path. AssetCandidates builds an
 * ordered list of places and FindAssetFolder takes the first that qualifies; when none does, the
 * same list becomes the text of the error.
 */
#include "cli/AssetFolder.h"

#include <string>
#include <system_error>

namespace crumple::cli {

namespace {

std::string Listed(const std::vector<std::filesystem::path>& looked) {
    std::string text;
    for (const auto& place : looked)
        text += (text.empty() ? "" : ", ") + place.string();
    return text.empty() ? "nowhere (the program's own location is unknown)" : text;
}

// Both paths are resolved first, so symbolic links and ".." parts do not affect the answer. A path
// that cannot be resolved counts as outside.
bool IsInside(const std::filesystem::path& file, const std::filesystem::path& folder) {
    std::error_code error;
    auto f = std::filesystem::weakly_canonical(file, error);
    if (error)
        return false;
    auto d = std::filesystem::weakly_canonical(folder, error);
    if (error)
        return false;
    auto relative = f.lexically_relative(d);
    // For the folder /b, the file /b/bin/x gives bin/x and is inside, while /c/x gives ../c/x and
    // is not.
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

MissingAssetsError::MissingAssetsError(const std::vector<std::filesystem::path>& looked)
    : std::runtime_error("no game data found: looked in " + Listed(looked) +
                         "; give its folder with --assets") {}

std::vector<std::filesystem::path> AssetCandidates(const AssetPlaces& places) {
    std::vector<std::filesystem::path> candidates;
    // For example, /opt/bin/crumple gives /opt/share/crumple.
    if (!places.executable.empty())
        candidates.push_back(
            (places.executable.parent_path() / ".." / "share" / "crumple").lexically_normal());
    if (!places.executable.empty() && !places.buildTree.empty() &&
        IsInside(places.executable, places.buildTree))
        candidates.push_back(places.checkoutAssets);
    return candidates;
}

std::filesystem::path FindAssetFolder(const AssetPlaces& places) {
    std::vector<std::filesystem::path> candidates = AssetCandidates(places);
    for (const auto& folder : candidates) {
        // With an error code, an unreadable place is a miss and the search goes on instead of
        // throwing.
        std::error_code error;
        if (std::filesystem::is_directory(folder / "scenes", error))
            return folder;
    }
    throw MissingAssetsError(candidates);
}

std::filesystem::path RunningExecutable() {
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self;
}

}  // namespace crumple::cli
