#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace crumple::platform {

/// Where the game's analytics custom events go. Events are named only; the default sink drops
/// them, as tests and headless tools want.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void CustomEvent(std::string_view name) { (void)name; }
};

/// Appends each event as one JSON line {"event": name, "time": ISO 8601 UTC} to a file (the
/// data folder's "analytics.jsonl"). A file that cannot be written loses the event, never the
/// game.
class JsonlAnalyticsSink : public AnalyticsSink {
public:
    /// Seconds since the Unix epoch; the wall clock unless a test gives another.
    using Clock = std::function<double()>;

    explicit JsonlAnalyticsSink(std::filesystem::path file, Clock clock = {});
    void CustomEvent(std::string_view name) override;

    /// One line of the file, without its line break.
    static std::string Line(std::string_view name, double unixSeconds);

private:
    std::filesystem::path file_;
    Clock clock_;
};

}  // namespace crumple::platform
