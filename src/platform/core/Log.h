#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace crumple::platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

/// The level a player names on the command line: "debug", "info", "warning" or "error".
std::optional<LogLevel> LogLevelNamed(std::string_view name);

/// Where log lines go. The game writes only the few lines it documents; tests read them here.
class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

/// Collects lines in memory, for tests and for the command line's summaries.
class MemoryLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view line) override {
        lines.push_back({level, std::string(line)});
    }
    bool Contains(std::string_view text) const;
    std::vector<Line> lines;
};

/// Writes lines to standard error, prefixed with their level.
class StderrLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

class Log {
public:
    /// To standard error. A player sees warnings and errors; the info and debug lines wait for
    /// --log-level.
    explicit Log(LogLevel minimum = LogLevel::Warning);
    explicit Log(std::shared_ptr<LogSink> sink, LogLevel minimum = LogLevel::Info);

    void Write(LogLevel level, std::string_view line);
    void Info(std::string_view line) { Write(LogLevel::Info, line); }
    void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    void Error(std::string_view line) { Write(LogLevel::Error, line); }

    void SetMinimumLevel(LogLevel level) { minimum_ = level; }

private:
    std::shared_ptr<LogSink> sink_;
    LogLevel minimum_ = LogLevel::Info;
};

}  // namespace crumple::platform
