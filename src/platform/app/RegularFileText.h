#pragma once

#include <filesystem>
#include <string>

namespace crumple::platform {

/// What reading a small file the player keeps by hand found.
struct RegularFileText {
    bool missing = false;  ///< nothing at all by that name: not even a link
    std::string text;      ///< the whole file, when `problem` is empty
    std::string problem;   ///< why it could not be read, for a message after the file's name
};

/// Reads the whole of `file`, which must be a regular file. A pipe, a device or a folder in its
/// place is refused without reading from it (and without waiting for a writer); so are a link
/// that leads nowhere or round in a loop, and a file the player may not read.
RegularFileText ReadRegularFileText(const std::filesystem::path& file);

}  // namespace crumple::platform
