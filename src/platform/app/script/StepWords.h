#pragma once

#include <string>

namespace crumple::platform {

struct ScriptStep;

/// Checks the words of a step that can be checked before the game starts: the length of a wait
/// and the time limit of a step that waits for something (a number from 0 to a day, whole
/// frames), and the name of a screenshot (a file inside the screenshots folder: not absolute,
/// and no `..` that leaves it). Throws ScriptError starting with `where`.
void CheckStepWords(const ScriptStep& step, const std::string& where);

}  // namespace crumple::platform
