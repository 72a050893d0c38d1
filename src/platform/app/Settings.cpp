/*
 * Works out where the settings file lives and turns its JSON into a Settings. LoadSettings reads
 * the text, parses it while tracking which field the parser is in, and hands the root object to a
 * SettingsReader, which writes accepted values straight into the result and collects a message for
 * each refused one. Trouble with the file as a whole gives fresh defaults and a warning; trouble
 * with single fields ends in one joined warning and leaves the other values standing.
 */
#include "platform/app/Settings.h"

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/app/RegularFileText.h"
#include "platform/core/Log.h"

namespace crumple::platform {

namespace {

using Json = nlohmann::ordered_json;

constexpr int MinSize = 320;
constexpr int MaxSize = 16384;
constexpr double MinTouchSize = 0.5;
constexpr double MaxTouchSize = 2;

/// Reads the fields of one file into a Settings that starts from the defaults, noting each
/// field it had to leave at its default.
class SettingsReader {
public:
    // Keeps a reference, so `out` must outlive the reader. It must hold the defaults already: a
    // refused or absent field is just not written.
    explicit SettingsReader(Settings& out) : out_(out) {}

    void Read(const Json& root) {
        for (const auto& [name, value] : root.items()) {
            if (name == "resolution")
                Resolution(value);
            else if (name == "fullscreen")
                Flag(name, value, out_.fullscreen);
            else if (name == "vsync")
                Flag(name, value, out_.vsync);
            else if (name == "touchControls")
                Flag(name, value, out_.touchControls);
            else if (name == "touchControlsSize")
                Number(name, value, MinTouchSize, MaxTouchSize, out_.touchControlsSize);
            else if (name == "cameraShake")
                Flag(name, value, out_.cameraShake);
            else if (name == "graphicsQuality")
                Quality(value);
            else if (name == "masterVolume")
                Volume(name, value, out_.masterVolume);
            else if (name == "musicVolume")
                Volume(name, value, out_.musicVolume);
            else if (name == "effectsVolume")
                Volume(name, value, out_.effectsVolume);
            else if (name == "keys")
                Keys(value);
            else
                Problem(name, "unknown field");
        }
    }

    const std::vector<std::string>& Problems() const { return problems_; }

private:
    void Problem(const std::string& field, const std::string& reason) {
        problems_.push_back(field + ": " + reason);
    }

    // Only a JSON boolean will do: 1 or "true" is refused and `out` stays as it was.
    void Flag(const std::string& name, const Json& v, bool& out) {
        if (v.is_boolean())
            out = v.get<bool>();
        else
            Problem(name, "expected true or false");
    }

    void Volume(const std::string& name, const Json& v, float& out) { Number(name, v, 0, 1, out); }

    // Both ends are allowed, and the check is made on the double before it is narrowed to float.
    // For touchControlsSize, 2 is taken, while 2.1 gives "expected a number from 0.5 to 2".
    void Number(const std::string& name, const Json& v, double least, double most, float& out) {
        if (v.is_number() && v.get<double>() >= least && v.get<double>() <= most)
            out = v.get<float>();
        else
            Problem(name, "expected a number from " + Decimal(least) + " to " + Decimal(most));
    }

    void Quality(const Json& v) {
        if (v.is_string() && (v.get<std::string>() == "low" || v.get<std::string>() == "high"))
            out_.graphicsQuality = v.get<std::string>();
        else
            Problem("graphicsQuality", "expected \"low\" or \"high\"");
    }

    // std::to_string writes six decimals, so 0.5 comes as "0.500000" and is cut to "0.5", and 2
    // comes as "2.000000", is cut to "2." and then loses its point. The point stops the erasing,
    // so the zeros of a whole number such as 10 survive.
    static std::string Decimal(double value) {
        std::string text = std::to_string(value);
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
        return text;
    }

    void Resolution(const Json& v) {
        // Compares as long long before anything is narrowed to int: 4294968576 would wrap to 1280
        // in 32 bits, but is refused here. A number written with a fraction, even 1280.0, is not
        // an integer to the parser and is refused too.
        auto fits = [](const Json& n) {
            return n.is_number_integer() && n.get<long long>() >= MinSize &&
                   n.get<long long>() <= MaxSize;
        };
        // Width and height are taken together or not at all: [1920, 10] keeps both defaults and
        // gives one message.
        if (v.is_array() && v.size() == 2 && fits(v[0]) && fits(v[1])) {
            out_.width = v[0].get<int>();
            out_.height = v[1].get<int>();
        } else {
            Problem("resolution", "expected [width, height], whole numbers from " +
                                      std::to_string(MinSize) + " to " + std::to_string(MaxSize));
        }
    }

    void Keys(const Json& v) {
        if (!v.is_object()) {
            Problem("keys", "expected an object of actions and their keys");
            return;
        }
        // Outlives the loop over actions, unlike `chosen`, which belongs to one action. Whichever
        // action comes first in the file keeps a disputed key: when two driving actions list "W",
        // the later one gets the message and keeps just its other keys.
        std::vector<std::pair<Key, InputAction>> claimed;  // by this file, for clashes
        for (const auto& [actionName, keys] : v.items()) {
            std::string field = "keys/" + actionName;
            auto action = ActionFromName(actionName);
            if (!action) {
                Problem(field, "unknown action");
                continue;
            }
            if (!keys.is_array()) {
                Problem(field, "expected a list of key names");
                continue;
            }
            std::vector<Key> chosen;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                // Names the entry by its place in the list, counted from 0: the second key of
                // Nitro is "keys/Nitro/1".
                std::string at = field + "/" + std::to_string(i);
                auto key =
                    keys[i].is_string() ? KeyFromName(keys[i].get<std::string>()) : std::nullopt;
                if (!key) {
                    Problem(at, "unknown key " + keys[i].dump());
                    continue;
                }
                // Menu keys may repeat driving keys: menus only take them while shown.
                auto clash = std::find_if(claimed.begin(), claimed.end(), [&](const auto& c) {
                    // A key repeated within one action's own list is no clash, hence the
                    // comparison of actions.
                    return c.first == *key && c.second != *action &&
                           IsMenuAction(c.second) == IsMenuAction(*action);
                });
                if (clash != claimed.end()) {
                    Problem(at, "\"" + KeyName(*key) + "\" is already bound to " +
                                    ActionName(clash->second));
                    continue;
                }
                claimed.emplace_back(*key, *action);
                chosen.push_back(*key);
            }
            // A list of nothing but mistakes keeps the defaults; an empty list unbinds.
            if (!chosen.empty() || keys.empty())
                out_.keys.Rebind(*action, chosen);
        }
    }

    Settings& out_;
    std::vector<std::string> problems_;
};

// Null is tested first because a path cannot be built from a null pointer. A variable that is set
// but empty or relative counts as unset, so DefaultSettingsFile goes on to its next choice.
bool IsAbsolutePath(const char* value) {
    return value != nullptr && *value != '\0' && std::filesystem::path(value).is_absolute();
}

}  // namespace

std::optional<std::filesystem::path> DefaultSettingsFile(const char* xdgConfigHome,
                                                         const char* home) {
    if (IsAbsolutePath(xdgConfigHome))
        return std::filesystem::path(xdgConfigHome) / "crumple" / "settings.json";
    if (IsAbsolutePath(home))
        return std::filesystem::path(home) / ".config" / "crumple" / "settings.json";
    return std::nullopt;
}

Settings LoadSettings(const std::filesystem::path& file, Log& log) {
    Settings settings;
    const std::string name = "settings: " + file.string() + ": ";
    // Returns a new Settings rather than the captured one, so the result is the defaults whatever
    // was done before the call.
    auto useDefaults = [&](const std::string& problem) {
        log.Warning(name + problem + "; using the default settings");
        return Settings{};
    };
    RegularFileText read = ReadRegularFileText(file);
    if (read.missing)
        return settings;
    if (!read.problem.empty())
        return useDefaults(read.problem);
    // Caught before parsing, so that a file of nothing but white space is called empty rather than
    // given a syntax error.
    if (read.text.find_first_not_of(" \t\r\n") == std::string::npos)
        return useDefaults("is empty");
    Json root;
    // The fields the parser is in, one a level of nesting (none for a list's level), so that a
    // value it cannot hold is named by its field.
    std::vector<std::string> fields;
    // The parser reports depth 1 for the root's fields and one more for each object or list around
    // a key. In {"keys": {"Nitro": [1e999]}} `fields` grows to "keys", "Nitro", and the list adds
    // nothing. Returning true keeps the parsed value.
    auto follow = [&fields](int depth, Json::parse_event_t event, Json& parsed) {
        const auto level = static_cast<std::size_t>(std::max(depth, 0));
        if (event == Json::parse_event_t::key) {
            // Drops the previous field of this level and whatever was below it. A key is always
            // inside an object, so the level is at least 1 and back() exists.
            fields.resize(level);
            fields.back() = parsed.get<std::string>();
        } else if (event == Json::parse_event_t::object_end ||
                   event == Json::parse_event_t::array_end) {
            // Forgets the names inside what just closed. Without the min, closing could lengthen
            // the list with blank names.
            fields.resize(std::min(fields.size(), level));
        }
        return true;
    };
    try {
        root = Json::parse(read.text, follow);
    } catch (const Json::parse_error& e) {
        // The parser's message names the line and column (and nothing from outside the file).
        return useDefaults(std::string("not valid JSON (") + e.what() + ")");
    } catch (const Json::out_of_range& e) {
        std::string field;
        // Blank names stand for list levels and are skipped: in {"a": [{"b": 1e999}]} the names
        // are "a", "", "b", which gives "a/b".
        for (const std::string& f : fields)
            field += f.empty() ? "" : (field.empty() ? "" : "/") + f;
        return useDefaults((field.empty() ? "" : field + ": ") + "a number out of range (" +
                           e.what() + ")");
    }
    // A bare number or a list is valid JSON too, but has no fields to read.
    if (!root.is_object())
        return useDefaults("expected an object of settings");
    SettingsReader reader(settings);
    reader.Read(root);
    // The refused fields still hold their defaults, so `settings` is returned the same way with or
    // without a warning.
    if (!reader.Problems().empty()) {
        std::string line = name;
        for (std::size_t i = 0; i < reader.Problems().size(); ++i)
            line += (i ? "; " : "") + reader.Problems()[i];
        log.Warning(line + "; using the defaults for these");
    }
    return settings;
}

}  // namespace crumple::platform
