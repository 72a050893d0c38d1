#include "platform/prefs/PrefsError.h"

#include <string>

#include "platform/core/Printable.h"

namespace crumple::platform {

namespace {

std::string Describe(const std::filesystem::path& file, std::string_view problem) {
    std::string message =
        file.empty() ? std::string("in-memory preferences") : "preferences file " + file.string();
    message += ": ";
    message += problem;
    // The path and the problem may quote the file's own bytes: table names, keys, SQLite's words.
    return Printable(message);
}

}  // namespace

PrefsError::PrefsError(const std::filesystem::path& storeFile, std::string_view problem)
    : std::runtime_error(Describe(storeFile, problem)), file(storeFile) {}

const std::filesystem::path& PrefsError::File() const {
    return file;
}

}  // namespace crumple::platform
