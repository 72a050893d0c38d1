#include <gtest/gtest.h>

#include <iostream>
#include <sstream>

#include "platform/core/Log.h"

namespace crumple::platform {
namespace {

// Log lines quote names from scene files and saved data; none of their bytes may drive the
// terminal the log is shown on.
TEST(StderrLogSinkTest, EscapesWhatALineQuotes) {
    std::ostringstream captured;
    std::streambuf* previous = std::cerr.rdbuf(captured.rdbuf());
    StderrLogSink().Write(LogLevel::Warning, "cannot load scene '\x1b[2Jarena\xff'");
    std::cerr.rdbuf(previous);
    EXPECT_EQ(captured.str(), "[warning] cannot load scene '\\x1b[2Jarena\\xff'\n");
}

}  // namespace
}  // namespace crumple::platform
