#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace crumple::cli {

/// Where the game looks for its data files when --assets is not given.
struct AssetPlaces {
    std::filesystem::path executable;      ///< the running program; empty when it cannot be told
    std::filesystem::path buildTree;       ///< the build folder the program was built in
    std::filesystem::path checkoutAssets;  ///< the assets of the checkout it was built from
};

/// No folder of game data in any of the places looked at.
class MissingAssetsError : public std::runtime_error {
public:
    explicit MissingAssetsError(const std::vector<std::filesystem::path>& looked);
};

/// The folders tried, in order: `share/crumple` beside the program's `bin/` (an install, moved
/// or not), then, for a program that runs from inside its build tree, the checkout's assets. An
/// installed copy never reads the checkout, so removing the checkout cannot change what it plays.
std::vector<std::filesystem::path> AssetCandidates(const AssetPlaces& places);

/// The first candidate that holds game data (a `scenes` folder); throws MissingAssetsError,
/// naming every place it looked, when none does.
std::filesystem::path FindAssetFolder(const AssetPlaces& places);

/// The running program, from /proc/self/exe; empty where that cannot be read.
std::filesystem::path RunningExecutable();

}  // namespace crumple::cli
