/*
 * Turns each event name into one timestamped JSON line and appends it to a file that is opened and
 * closed again for every event. CustomEvent makes the folder, has Line build the text from the
 * clock's time and hands it to Append. Append gives back 0 or an errno value, and the first value
 * that is not 0 logs the sink's one warning.
 */
#include "platform/app/AnalyticsSink.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.h"

namespace crumple::platform {

JsonlAnalyticsSink::JsonlAnalyticsSink(std::filesystem::path file, Log& log, Clock clock)
    : file_(std::move(file)), log_(log), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        };
    }
}

std::string JsonlAnalyticsSink::Line(std::string_view name, double unixSeconds) {
    // Rounds to whole milliseconds before splitting, so a carry reaches the seconds: 1.9996 s
    // becomes 2000 ms, which gives second 2 and .000.
    long long totalMillis = std::llround(unixSeconds * 1000.0);
    auto whole = static_cast<std::time_t>(totalMillis / 1000);
    auto millis = static_cast<int>(totalMillis % 1000);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    std::ostringstream time;
    time << std::put_time(&utc, "%Y-%m-%dT%H:%M:%S") << '.' << std::setw(3) << std::setfill('0')
         << millis << 'Z';
    nlohmann::json line = {{"event", std::string(name)}, {"time", time.str()}};
    // Names come from scene data: replace bad UTF-8 rather than throw.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

int JsonlAnalyticsSink::Append(const std::string& line) const {
    const int fd =
        ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0)
        return errno;
    int error = 0;
    std::string_view rest = line;
    while (!rest.empty() && error == 0) {
        // A write may take only part of the line, so the loop goes on with the rest. EINTR leaves
        // the error at 0 and tries again; a write of zero bytes ends the loop as a full disk.
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written > 0)
            rest.remove_prefix(static_cast<std::size_t>(written));
        else if (written == 0)
            error = ENOSPC;
        else if (errno != EINTR)
            error = errno;
    }
    // Closing can report a late write error, but an earlier error is kept.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

void JsonlAnalyticsSink::CustomEvent(std::string_view name) {
    std::error_code ignored;  // a folder that cannot be made fails the append, which says why
    std::filesystem::create_directories(file_.parent_path(), ignored);
    const int error = Append(Line(name, clock_()) + '\n');
    if (error != 0 && !warned_) {
        warned_ = true;
        log_.Warning("analytics: " + file_.string() + ": cannot be written (" +
                     std::strerror(error) + "); this run's events are lost");
    }
}

}  // namespace crumple::platform
