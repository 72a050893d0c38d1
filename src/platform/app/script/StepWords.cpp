/*
 * Rejects a script step whose words are malformed or out of range by throwing ScriptError, and
 * returns quietly otherwise. CheckStepWords picks the check by the step's kind, and a kind without
 * one passes untouched. The checks read words by position, so a wait or screenshot step must
 * already hold at least one argument when it gets here.
 */
#include "platform/app/script/StepWords.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>

#include "platform/app/script/Script.h"

namespace crumple::platform {

namespace {

/// The longest any step may wait or give itself: a day of game time. A longer one is a typo, and
/// a day of frames still counts exactly in the runner's single-precision seconds.
constexpr double LongestWaitSeconds = 24 * 60 * 60;
constexpr double FramesPerSecond = 60;

/// The word as the runner reads a number, or nothing.
std::optional<double> NumberIn(const std::string& word) {
    try {
        std::size_t used = 0;
        double value = std::stod(word, &used);
        // stod stops at the first character it cannot use, so "5x" gives 5 with one character
        // used; comparing that with the word's size rejects it.
        if (used == word.size())
            return value;
    } catch (const std::logic_error&) {
    }
    // invalid_argument and out_of_range both derive from logic_error, so "abc" and "1e999" both
    // end here.
    return std::nullopt;
}

// Ten significant digits keep a day of frames, 86400 × 60 = 5184000, in plain digits; the default
// six would print 5.184e+06.
std::string Decimal(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

void CheckWait(const ScriptStep& step, const std::string& where) {
    std::string amount = step.args[0];
    std::string unit = step.args.size() > 1 ? step.args[1] : "";
    // Splits "5s" into 5 and "s", but only when no separate unit was given: in "5s frames" the
    // suffix stays and the number check fails.
    if (unit.empty() && amount.size() > 1 && amount.back() == 's') {
        unit = "s";
        amount.pop_back();
    }
    const std::string said = where + ": wait " + amount + (unit.empty() ? "" : " " + unit);
    const bool frames = unit == "frames" || unit == "frame";
    const double longest = frames ? LongestWaitSeconds * FramesPerSecond : LongestWaitSeconds;
    const std::optional<double> value = NumberIn(amount);
    // Written so that NaN fails too.
    const bool fits =
        value && *value >= 0 && *value <= longest && (!frames || std::floor(*value) == *value);
    if (!fits) {
        throw ScriptError(said + ": a wait is " + (frames ? "a whole number of frames, " : "") +
                          "0 to " + Decimal(longest) + (frames ? " frames" : " s") +
                          " (a day), not '" + amount + "'");
    }
    // A bare "wait 5" passes the range check as if in seconds and is stopped here for its missing
    // unit.
    if (unit != "s" && !frames)
        throw ScriptError(said + ": wait in s or frames");
}

/// The place of the SECONDS word of the steps that wait for something and give up after it.
const std::map<std::string, std::size_t>& TimeLimitWords() {
    // Positions count from 0 within args, which leaves out the kind itself.
    static const std::map<std::string, std::size_t> words = {
        {"wait-until-active", 2},
        {"wait-until-scene", 1},
        {"wait-until-fill", 3},
        {"wait-until-text", 2},
        {"wait-until-opponent-hurt", 2},
        {"drag", 4},
        {"pinch", 4},
    };
    return words;
}

void CheckSeconds(const std::string& word, const std::string& where) {
    const std::optional<double> value = NumberIn(word);
    if (!(value && *value >= 0 && *value <= LongestWaitSeconds)) {
        throw ScriptError(where + ": the time is 0 to " + Decimal(LongestWaitSeconds) +
                          " s (a day), not '" + word + "'");
    }
}

void CheckScreenshotName(const std::string& name, const std::string& where) {
    // Folds inner .. parts by text alone: "a/../b.png" becomes "b.png" and passes, while
    // "a/../../b.png" becomes "../b.png" and fails on its first part.
    const std::filesystem::path file = std::filesystem::path(name).lexically_normal();
    // The empty test must come first, since begin() of an empty path cannot be dereferenced.
    const bool leaves = file.empty() || file.is_absolute() || file.has_root_name() ||
                        *file.begin() == ".." || !file.has_filename() || file == ".";
    if (leaves) {
        throw ScriptError(where + ": screenshot '" + name +
                          "': name a file inside the screenshots folder (not an absolute path, "
                          "and no .. that leaves it)");
    }
}

}  // namespace

void CheckStepWords(const ScriptStep& step, const std::string& where) {
    if (step.kind == "wait") {
        CheckWait(step, where);
    } else if (step.kind == "screenshot") {
        CheckScreenshotName(step.args[0], where);
    } else if (auto limit = TimeLimitWords().find(step.kind);
               limit != TimeLimitWords().end() && limit->second < step.args.size()) {
        // Reached only when the time limit was written: wait-until-scene with a single argument
        // has no args[1], so nothing is checked.
        CheckSeconds(step.args[limit->second], where + ": " + step.kind);
    }
}

}  // namespace crumple::platform
