#pragma once

#include <string>

namespace crumple::platform {

class ScriptRunner;
struct ScriptStep;

/// What a kind of step takes and what it does: a new kind of step is one row of the table.
struct StepKind {
    int least;  ///< words after the kind
    int most;
    const char* usage;
    /// Plays the step; a wait it starts outlives this call, so it keeps copies of the words.
    /// None for quit, which ends the run before it would play.
    void (ScriptRunner::*run)(const ScriptStep&);
};

/// The kind of step named `name`, or null when there is none.
const StepKind* FindStepKind(const std::string& name);

}  // namespace crumple::platform
