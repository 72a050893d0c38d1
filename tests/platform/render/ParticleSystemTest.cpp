/*
 * Steps a TestApp and reads the live particle list to check how particles are emitted, capped,
 * aged and reproduced. Tests that need an exact count set the steady rate to zero, so that only a
 * burst or a direct Emit() adds particles. The seed test builds whole apps of its own, because the
 * seed is given when an app is constructed.
 */
#include <gtest/gtest.h>

#include "platform/render/ParticleSystem.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::ParticleSystem;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem& Add(const char* name = "Effect") {
        return app.Scene().CreateObject(name).AddComponent<ParticleSystem>();
    }
    TestApp app;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndStopsWhenSwitchedOff) {
    auto& ps = Add();
    ps.rate = 20;
    ps.lifetime = 10;
    app.RunFor(1.0, 0.02f);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 20, 1);

    ps.emitting = false;
    app.RunFor(1.0, 0.02f);
    EXPECT_NEAR(static_cast<double>(ps.Particles().size()), 20, 1) << "living ones stay";
    // The last particles are born about one second in and live for ten, so all are gone by second
    // twelve.
    app.RunFor(10.0, 0.02f);
    EXPECT_TRUE(ps.Particles().empty()) << "and die after their lifetime";
}

TEST_F(ParticleSystemTest, BurstsEachTimeEmissionStartsAndKeepsToItsMaximum) {
    auto& ps = Add();
    ps.rate = 0;
    ps.burstCount = 30;
    ps.maxParticles = 50;
    ps.lifetime = 10;
    app.Frames(1);
    EXPECT_EQ(ps.Particles().size(), 30u);
    ps.emitting = false;
    app.Frames(1);
    ps.emitting = true;
    app.Frames(1);
    // Thirty still live, and a second burst of thirty would make sixty, so the cap cuts it to
    // fifty.
    EXPECT_EQ(ps.Particles().size(), 50u);
}

TEST_F(ParticleSystemTest, RisesGrowsAndFadesOverItsLife) {
    auto& ps = Add();
    ps.rate = 0;
    ps.Emit(1);
    // A copy, because the live entry changes as it ages; a reference would compare the particle
    // with itself.
    auto born = ps.Particles()[0];
    app.RunFor(0.5, 0.02f);
    const auto& p = ps.Particles()[0];
    EXPECT_GT(p.position.y, born.position.y);
    EXPECT_GT(ps.SizeAt(p), ps.SizeAt(born));
    EXPECT_LT(ps.ColorAt(p).a, ps.ColorAt(born).a);
}

TEST_F(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    auto run = [](std::uint64_t seed) {
        TestApp game(CRUMPLE_ASSET_DIR, seed);
        auto& ps = game.Scene().CreateObject("Smoke").AddComponent<ParticleSystem>();
        game.RunFor(1.0, 0.02f);
        return ps.Particles().back().velocity;
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace crumple::testing
