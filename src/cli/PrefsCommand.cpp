#include "cli/PrefsCommand.h"

#include <charconv>
#include <ostream>
#include <variant>

#include "garage/Utilities.h"
#include "platform/prefs/DataFolder.h"
#include "platform/prefs/PrefsStore.h"

namespace crumple::cli {

namespace {

bool ParseInt(const std::string& text, int& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

void PrintValue(std::ostream& out, const std::variant<int, std::string>& value) {
    if (const int* i = std::get_if<int>(&value)) {
        out << *i;
    } else {
        out << std::get<std::string>(value);
    }
}

}  // namespace

int RunPrefsCommand(const PrefsRequest& request, const std::filesystem::path& dataFolder,
                    std::ostream& out, std::ostream& err) {
    auto file = platform::PrefsFileIn(dataFolder);
    if (request.action == PrefsRequest::Action::Path) {
        out << file.string() << '\n';
        return 0;
    }
    auto store = platform::PrefsStore::Open(file, err);
    // The coin tag's key is a setting of the build that is never shown.
    const std::string hiddenKey = garage::Utilities::moneyVerifyField;
    switch (request.action) {
        case PrefsRequest::Action::List: {
            int hidden = 0;
            for (const auto& entry : store->List()) {
                if (entry.key == hiddenKey) {
                    ++hidden;
                    continue;
                }
                out << entry.key << " = ";
                PrintValue(out, entry.value);
                out << '\n';
            }
            if (hidden)
                out << "(and the coin count's integrity tag)\n";
            return 0;
        }
        case PrefsRequest::Action::Get: {
            for (const auto& entry : store->List()) {
                if (entry.key != request.key)
                    continue;
                PrintValue(out, entry.value);
                out << '\n';
                return 0;
            }
            err << "crumple: no saved value under '" << request.key << "'\n";
            return 1;
        }
        case PrefsRequest::Action::Set: {
            int number = 0;
            if (!request.valueIsText && ParseInt(request.value, number)) {
                store->SetInt(request.key, number);
            } else {
                store->SetString(request.key, request.value);
            }
            return 0;
        }
        case PrefsRequest::Action::Path:
            break;
    }
    return 0;
}

}  // namespace crumple::cli
