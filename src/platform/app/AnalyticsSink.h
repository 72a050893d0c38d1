#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace crumple::platform {

class Log;

/// Where the game's analytics custom events go. Events are named only; the default sink drops
/// them, as tests and headless tools want.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void CustomEvent(std::string_view name) { (void)name; }
};

/// Appends each event as one JSON line {"event": name, "time": ISO 8601 UTC} to a file (the
/// data folder's "analytics.jsonl"). A file that cannot be written (a folder in its place, a
/// read-only file, a full disk) loses the event, never the game: the first loss of a run is
/// logged as a warning naming the file, the later ones are not.
class JsonlAnalyticsSink : public AnalyticsSink {
public:
    /// Seconds since the Unix epoch; the wall clock unless a test gives another.
    using Clock = std::function<double()>;

    /// `log` must outlive the sink.
    JsonlAnalyticsSink(std::filesystem::path file, Log& log, Clock clock = {});
    void CustomEvent(std::string_view name) override;

    /// One line of the file, without its line break.
    static std::string Line(std::string_view name, double unixSeconds);

private:
    /// Appends the whole line, or gives the error that stopped it.
    int Append(const std::string& line) const;

    std::filesystem::path file_;
    Log& log_;
    Clock clock_;
    bool warned_ = false;
};

}  // namespace crumple::platform
