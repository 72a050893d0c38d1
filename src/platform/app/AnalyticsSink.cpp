/*
 * Turns event names into timestamped JSON lines and appends them to a file. Each event opens the
 * file, writes its line and closes it again, so no line waits in a buffer between events. The time
 * comes from a replaceable clock, and Line depends only on its arguments.
 */
#include "platform/app/AnalyticsSink.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iomanip>
#include <sstream>

#include <nlohmann/json.hpp>

namespace crumple::platform {

JsonlAnalyticsSink::JsonlAnalyticsSink(std::filesystem::path file, Clock clock)
    : file_(std::move(file)), clock_(std::move(clock)) {
    if (!clock_) {
        clock_ = [] {
            using namespace std::chrono;
            return duration<double>(system_clock::now().time_since_epoch()).count();
        };
    }
}

std::string JsonlAnalyticsSink::Line(std::string_view name, double unixSeconds) {
    // Rounding before the split lets a carry reach the seconds: 1.9996 becomes 2000, which gives
    // second 2 and ".000".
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

void JsonlAnalyticsSink::CustomEvent(std::string_view name) {
    std::error_code error;
    // A failure here is ignored, since opening the file decides whether the event is written.
    std::filesystem::create_directories(file_.parent_path(), error);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out)
        out << Line(name, clock_()) << '\n';
}

}  // namespace crumple::platform
