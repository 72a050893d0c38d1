#include <gtest/gtest.h>

#include "match/MatchComponents.h"
#include "platform/nav/NavMeshSystem.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

// The build bakes the arena's mesh from the same data the game loads; a baker that gathered other
// triangles, or an arena changed without the bake, would leave every start building it again.
TEST(ArenaNavMeshTest, TheArenaLoadsTheMeshTheBuildBaked) {
    TestApp app;
    match::RegisterGameComponents(app.app.Registry());
    auto& scene = app.app.LoadSceneNow("Arena");
    ASSERT_NE(platform::NavMeshSystem::Of(scene)->Mesh(), nullptr);
    bool baked = false;
    for (const auto& line : app.log->lines)
        baked |= line.text.find("Navigation mesh of scene 'Arena'") != std::string::npos &&
                 line.text.find(", baked") != std::string::npos;
    EXPECT_TRUE(baked);
}

}  // namespace
}  // namespace crumple::testing
