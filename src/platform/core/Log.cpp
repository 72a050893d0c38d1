/*
 * Drops log lines below a minimum level and passes the rest to a shared sink, by default one that
 * writes to standard error. That sink escapes each line before printing it, while the memory sink
 * is searched as stored. One table of level names serves both the printed prefix and the parsing
 * of a level.
 */
#include "platform/core/Log.h"

#include <iostream>

#include "platform/core/Printable.h"

namespace crumple::platform {

namespace {

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

std::optional<LogLevel> LogLevelNamed(std::string_view name) {
    for (LogLevel level : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
        // The match is exact and case-sensitive, so "Info" gives nullopt.
        if (name == LevelName(level))
            return level;
    }
    return std::nullopt;
}

bool MemoryLogSink::Contains(std::string_view text) const {
    for (const auto& line : lines) {
        if (line.text.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void StderrLogSink::Write(LogLevel level, std::string_view line) {
    // Lines may quote scene or saved data; nothing in them may drive the terminal.
    std::cerr << "[" << LevelName(level) << "] " << Printable(line) << '\n';
}

Log::Log(LogLevel minimum) : sink_(std::make_shared<StderrLogSink>()), minimum_(minimum) {}

Log::Log(std::shared_ptr<LogSink> sink, LogLevel minimum)
    : sink_(std::move(sink)), minimum_(minimum) {}

void Log::Write(LogLevel level, std::string_view line) {
    // Relies on LogLevel's values rising with severity; a null sink discards everything.
    if (level < minimum_ || !sink_)
        return;
    sink_->Write(level, line);
}

}  // namespace crumple::platform
