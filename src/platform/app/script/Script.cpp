/*
 * Turns the text of a script into a list of checked steps, one to a line. A table gives each
 * step's name its limits on words, its usage text and the ScriptRunner method that carries it out.
 * Parse splits a line into words, looks up the first in the table, then checks the count and the
 * words themselves; Load does the same for a file's text. The first bad line throws a ScriptError
 * that names the source and line, so a caller gets either the whole script or none of it.
 */
#include "platform/app/script/Script.h"

#include <istream>
#include <map>
#include <sstream>

#include "platform/app/RegularFileText.h"
#include "platform/app/script/ScriptRunner.h"
#include "platform/app/script/StepKind.h"
#include "platform/app/script/StepWords.h"

namespace crumple::platform {

// The first two numbers of an entry are the least and most words allowed after the name:
// `wait-until-scene` has 1 and 2 because its seconds may be left out. Some names share a method,
// as `tap`, `drag` and `pinch` do, so that method has to tell them apart by the step. `quit` has
// no method, and whoever runs the steps must test for that before calling.
const StepKind* FindStepKind(const std::string& name) {
    // Every kind of step with the words it takes and what it does.
    static const std::map<std::string, StepKind> kinds = {
        {"wait", {1, 2, "wait SECONDS s | wait COUNT frames", &ScriptRunner::Wait}},
        {"wait-until-active",
         {2, 3, "wait-until-active PATH true|false [WITHIN_SECONDS]",
          &ScriptRunner::WaitUntilActive}},
        {"wait-until-scene",
         {1, 2, "wait-until-scene NAME [WITHIN_SECONDS]", &ScriptRunner::WaitUntilScene}},
        {"expect-scene", {1, 1, "expect-scene NAME", &ScriptRunner::ExpectScene}},
        {"hold", {1, 1, "hold PATH", &ScriptRunner::UseButton}},
        {"release", {1, 1, "release PATH", &ScriptRunner::UseButton}},
        {"press", {1, 1, "press PATH", &ScriptRunner::UseButton}},
        {"tap", {2, 2, "tap X Y", &ScriptRunner::Touch}},
        {"drag", {5, 5, "drag X1 Y1 X2 Y2 SECONDS", &ScriptRunner::Touch}},
        {"pinch", {5, 5, "pinch X Y FROM_DISTANCE TO_DISTANCE SECONDS", &ScriptRunner::Touch}},
        {"key", {1, 1, "key NAME", &ScriptRunner::PressKey}},
        {"gamepad",
         {1, 3,
          "gamepad attach|detach | gamepad press|hold|release BUTTON | "
          "gamepad axis AXIS VALUE",
          &ScriptRunner::Gamepad}},
        {"screenshot", {1, 1, "screenshot FILE.png", &ScriptRunner::Screenshot}},
        {"expect-text", {2, 2, "expect-text PATH \"TEXT\"", &ScriptRunner::ExpectText}},
        {"expect-active", {2, 2, "expect-active PATH true|false", &ScriptRunner::ExpectActive}},
        {"expect-coins", {1, 2, "expect-coins [=|>=|<=] COUNT", &ScriptRunner::ExpectCoins}},
        {"mark-coins", {0, 0, "mark-coins", &ScriptRunner::MarkCoins}},
        {"expect-coins-gained",
         {1, 2, "expect-coins-gained [=|>=|<=] COUNT (coins won since mark-coins)",
          &ScriptRunner::ExpectCoinsGained}},
        {"expect-fill", {2, 3, "expect-fill PATH [=|>=|<=] FRACTION", &ScriptRunner::ExpectFill}},
        {"wait-until-fill",
         {3, 4, "wait-until-fill PATH =|>=|<= FRACTION [WITHIN_SECONDS]",
          &ScriptRunner::WaitUntilFill}},
        {"wait-until-text",
         {2, 3, "wait-until-text PATH \"TEXT\" [WITHIN_SECONDS]", &ScriptRunner::WaitUntilText}},
        {"mark-health", {0, 0, "mark-health (every opponent's health)", &ScriptRunner::MarkHealth}},
        {"expect-opponent-hurt",
         {1, 2,
          "expect-opponent-hurt [=|>=|<=] HEALTH (the most one opponent lost since mark-health)",
          &ScriptRunner::ExpectOpponentHurt}},
        {"wait-until-opponent-hurt",
         {2, 3, "wait-until-opponent-hurt =|>=|<= HEALTH [WITHIN_SECONDS]",
          &ScriptRunner::WaitUntilOpponentHurt}},
        {"expect-hull-damage",
         {1, 2, "expect-hull-damage [=|>=|<=] DAMAGE", &ScriptRunner::ExpectHullDamage}},
        {"wait-until-hull-damage",
         {2, 3, "wait-until-hull-damage =|>=|<= DAMAGE [WITHIN_SECONDS]",
          &ScriptRunner::WaitUntilHullDamage}},
        {"camera", {1, 1, "camera follow|overview|closeup[:damaged|:N]", &ScriptRunner::Camera}},
        {"wreck",
         {1, 2, "wreck player | wreck opponents [COUNT] | wreck PATH", &ScriptRunner::Wreck}},
        {"expect-setting",
         {2, 2, "expect-setting FIELD[/KEY] VALUE (in the settings file, as JSON or a text)",
          &ScriptRunner::ExpectSetting}},
        {"expect-time-scale", {1, 1, "expect-time-scale VALUE", &ScriptRunner::ExpectTimeScale}},
        {"expect-focus",
         {1, 1, "expect-focus PATH|none (the keyboard's and pad's focus)",
          &ScriptRunner::ExpectFocus}},
        {"mark-time", {0, 0, "mark-time", &ScriptRunner::MarkTime}},
        {"expect-elapsed",
         {1, 1, "expect-elapsed SECONDS (game time since mark-time)",
          &ScriptRunner::ExpectElapsed}},
        {"autopilot", {1, 1, "autopilot on|off", &ScriptRunner::SetAutopilot}},
        {"touch-controls", {1, 1, "touch-controls on|off", &ScriptRunner::ShowTouchControls}},
        {"quit", {0, 0, "quit", nullptr}},
    };
    auto kind = kinds.find(name);
    // The pointer leads into the static table and stays valid after the call; an unknown name
    // gives null.
    return kind == kinds.end() ? nullptr : &kind->second;
}

namespace {

/// Splits a line into words; a double-quoted text is one word and may hold spaces and `#`.
std::vector<std::string> Words(const std::string& line, const std::string& where) {
    // For example, `tap 10 20 # middle` gives "tap", "10" and "20"; a blank line or one with just
    // a comment gives no words.
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // Counting '\r' as space lets files with Windows line ends read the same.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            // There is no escape, so a quoted text cannot hold a double quote itself. An empty
            // pair of quotes still gives a word, an empty one, which counts towards the step's
            // limits.
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                throw ScriptError(where + ": a quoted text is not closed");
            words.push_back(line.substr(i + 1, end - i - 1));
            i = end + 1;
        } else {
            // A quote inside a word does not start a quoted text: `a"b c"` gives `a"b` and `c"`. A
            // `#` does end the word, even with no space before it.
            std::size_t end = line.find_first_of(" \t\r#", i);
            if (end == std::string::npos)
                end = line.size();
            words.push_back(line.substr(i, end - i));
            // Stays on the character that ended the word, so that the next pass can see a `#` and
            // drop the rest of the line.
            i = end;
        }
    }
    return words;
}

}  // namespace

std::string ScriptStep::Describe() const {
    return "step " + std::to_string(index) + " (line " + std::to_string(line) + ", " + kind + ")";
}

Script Script::Parse(std::istream& in, const std::string& sourceName) {
    Script script;
    std::string text;
    int lineNumber = 0;
    while (std::getline(in, text)) {
        // Counted before empty lines are skipped, so that messages give the line as an editor
        // shows it.
        ++lineNumber;
        std::string where = sourceName + ":" + std::to_string(lineNumber);
        std::vector<std::string> words = Words(text, where);
        if (words.empty())
            continue;
        const StepKind* kind = FindStepKind(words.front());
        if (!kind)
            throw ScriptError(where + ": unknown step '" + words.front() + "'");
        // Leaves out the step's name: `drag 10 20 30 40 1` has six words and a count of 5, just
        // what `drag` takes.
        int count = static_cast<int>(words.size()) - 1;
        if (count < kind->least || count > kind->most)
            throw ScriptError(where + ": '" + words.front() + "' takes " +
                              std::string(kind->usage));
        ScriptStep step;
        // Steps are numbered from 1.
        step.index = static_cast<int>(script.steps_.size()) + 1;
        step.line = lineNumber;
        step.kind = words.front();
        step.args.assign(words.begin() + 1, words.end());
        // Runs after the count test, so it can rely on the number of words being within the step's
        // limits, and before the step joins the script.
        CheckStepWords(step, where);
        script.steps_.push_back(std::move(step));
    }
    return script;
}

Script Script::Load(const std::string& file) {
    // A pipe or a folder in the script's place is refused rather than waited on.
    RegularFileText read = ReadRegularFileText(file);
    // A missing file is told apart from one that is there but could not be read, which has its own
    // `problem` text.
    if (read.missing)
        throw ScriptError(file + ": cannot be read (there is no such file)");
    if (!read.problem.empty())
        throw ScriptError(file + ": " + read.problem);
    std::istringstream in(read.text);
    // Passing the file's name on makes errors read as "FILE:LINE: ...". A text without steps gives
    // an empty script, not an error.
    return Parse(in, file);
}

}  // namespace crumple::platform
