#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace crumple::platform {

/// One step of a playthrough script: its kind ("wait", "tap", "expect-text", ...) and its words
/// after the kind, quotes removed.
struct ScriptStep {
    int index = 0;  ///< 1 for the first step
    int line = 0;   ///< in the script file, 1 for the first line
    std::string kind;
    std::vector<std::string> args;

    /// "step 4 (line 9, expect-text)", for messages.
    std::string Describe() const;
};

/// A script file that cannot be read: names the file, the line and what is wrong.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A playthrough script: one step per line, words separated by spaces, a text with spaces in
/// double quotes ("YOU WIN"), `#` starting a comment. Every step's kind and number of words are
/// checked when it is read, so a typo fails before the game starts rather than halfway through.
class Script {
public:
    /// Throws ScriptError naming `sourceName`, the line and the fault.
    static Script Parse(std::istream& in, const std::string& sourceName);
    static Script Load(const std::string& file);

    const std::vector<ScriptStep>& Steps() const { return steps_; }

private:
    std::vector<ScriptStep> steps_;
};

}  // namespace crumple::platform
