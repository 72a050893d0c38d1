#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace crumple::cli {

/// What the command line reads from its surroundings, so that tests can supply their own.
struct Environment {
    std::function<const char*(const char*)> getenv;
};

/// Runs `crumple` with its arguments (without the program name). Returns the exit status.
int RunCommandLine(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   const Environment& environment);

}  // namespace crumple::cli
