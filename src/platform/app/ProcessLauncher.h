#pragma once

#include <string>
#include <vector>

namespace crumple::platform {

/// Starts outside programs for the game (the browser for a link). A program gets its arguments
/// as they are, never through a shell, so no text in them can become a command.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    /// Starts `arguments[0]`, found on the PATH, with the rest as its arguments, and does not
    /// wait for it; false when it could not be started (the reason in `error`).
    virtual bool Start(const std::vector<std::string>& arguments, std::string& error) = 0;
};

/// Starts nothing and keeps each call, for tests and headless runs.
class RecordingLauncher : public ProcessLauncher {
public:
    bool Start(const std::vector<std::string>& arguments, std::string&) override {
        calls.push_back(arguments);
        return true;
    }
    std::vector<std::vector<std::string>> calls;
};

/// Starts real processes with posix_spawn; they are reaped as they end, so none is left a
/// zombie however many links the player opens.
class SpawnLauncher : public ProcessLauncher {
public:
    bool Start(const std::vector<std::string>& arguments, std::string& error) override;
};

}  // namespace crumple::platform
