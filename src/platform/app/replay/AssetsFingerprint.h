#pragma once

#include <filesystem>
#include <string>

namespace crumple::platform {

/// MD5 (hex) of every file under the game's data folder, names and contents, in name order:
/// two installs with the same fingerprint play the same matches. Throws
/// std::filesystem::filesystem_error when the folder cannot be read.
std::string AssetsFingerprint(const std::filesystem::path& assetRoot);

}  // namespace crumple::platform
