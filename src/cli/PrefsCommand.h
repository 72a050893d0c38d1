#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace crumple::cli {

/// `crumple prefs ...`: looks into and edits the saved data of the data folder.
struct PrefsRequest {
    enum class Action { List, Get, Set, Path } action = Action::List;
    std::string key;
    std::string value;
    bool valueIsText = false;  ///< store VALUE as text even when it reads as a whole number
};

int RunPrefsCommand(const PrefsRequest& request, const std::filesystem::path& dataFolder,
                    std::ostream& out, std::ostream& err);

}  // namespace crumple::cli
