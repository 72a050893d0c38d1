#include "cli/ShotCommand.h"

#include <algorithm>

#include "platform/app/App.h"

// What the window, script and shot commands share: the picture size and recording the sound.
namespace crumple::cli {

bool ParsePictureSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    auto number = [](const std::string& digits, int& value) {
        if (digits.empty() || digits.size() > 5 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        value = std::stoi(digits);
        return value >= 1 && value <= 8192;
    };
    return number(text.substr(0, x), width) && number(text.substr(x + 1), height);
}

bool RecordSound(platform::App& app, const std::filesystem::path& file) {
    // A folder that cannot be made shows up as the file failing to open.
    std::error_code ignored;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ignored);
    return app.Audio().RecordTo(file, app.GetLog());
}

}  // namespace crumple::cli
