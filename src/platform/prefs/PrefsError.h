#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

namespace crumple::platform {

// A preferences file that could not be read or written. The message names the file and
// the cause, with every unprintable byte escaped, so it can go to the player or the log as it
// is.
class PrefsError : public std::runtime_error {
public:
    PrefsError(const std::filesystem::path& storeFile, std::string_view problem);

    // Empty for an in-memory store.
    const std::filesystem::path& File() const;

private:
    std::filesystem::path file;
};

}  // namespace crumple::platform
