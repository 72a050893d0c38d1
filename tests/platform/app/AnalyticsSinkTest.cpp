#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/app/AnalyticsSink.h"
#include "support/TempDir.h"

namespace crumple::platform {
namespace {

TEST(AnalyticsSinkTest, AppendsOneTimestampedJsonLinePerEvent) {
    crumple::testing::TempDir dir;
    auto file = dir.Path() / "data" / "analytics.jsonl";
    double now = 1798019700.25;  // 2026-12-23T09:55:00.250Z
    JsonlAnalyticsSink sink(file, [&now] { return now; });
    sink.CustomEvent("Player Buy Car 2");
    now += 61;
    sink.CustomEvent("quote \" and \xff byte");

    std::ifstream in(file);
    std::string first, second, extra;
    ASSERT_TRUE(std::getline(in, first));
    ASSERT_TRUE(std::getline(in, second));
    EXPECT_FALSE(std::getline(in, extra));
    EXPECT_EQ(first, R"({"event":"Player Buy Car 2","time":"2026-12-23T09:55:00.250Z"})");
    auto parsed = nlohmann::json::parse(second);
    EXPECT_EQ(parsed["time"], "2026-12-23T09:56:01.250Z");
    EXPECT_EQ(parsed["event"].get<std::string>().substr(0, 9), "quote \" a");
}

TEST(AnalyticsSinkTest, AnUnwritableFileLosesTheEventNotTheGame) {
    crumple::testing::TempDir dir;
    std::ofstream(dir.Path() / "blocker") << "a file where a folder should be";
    JsonlAnalyticsSink sink(dir.Path() / "blocker" / "analytics.jsonl");
    EXPECT_NO_THROW(sink.CustomEvent("Player Buy Car 1"));
    AnalyticsSink dropped;
    EXPECT_NO_THROW(dropped.CustomEvent("anything"));
}

}  // namespace
}  // namespace crumple::platform
