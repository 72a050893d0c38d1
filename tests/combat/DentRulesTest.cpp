/*
 * Checks what a dent brings about in the arena: money, a spoken line and a hit effect. A dent is
 * made by naming the other object in LastContact and then calling Deform, so the hull takes its
 * opponent from the last contact and not from the call. Money shows at once, whereas speech and
 * the end of an effect need time, which the tests move on with RunFor. An effect belongs to one
 * car through its FxParticles, whose reference is empty again once the effect has ended.
 */
#include <gtest/gtest.h>

#include "combat/Car1.h"
#include "combat/DeformFixture.h"
#include "combat/FxParticles.h"
#include "match/ArenaFixture.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneData.h"

namespace crumple::testing {
namespace {

using combat::DeformableMesh;
using platform::SceneObject;
using platform::Vec3;

/// The arena's referee, ticker and announcer, with cars that are only a hull part, their
/// `Car1` link and their `FxParticles`.
struct DentArena : ArenaFixture {
    DentArena() {
        auto clip = std::make_shared<platform::AudioClip>();
        clip->sampleRate = 100;
        clip->channels = 1;
        clip->frames = 100;
        announcer->playlist = {clip};
        app.Frames(1);  // the controller and the announcer take their references
        // Comes after the frame in which the controller takes its own references, so that this
        // assignment is the one that stands.
        controller->anouncer = announcer;
    }

    /// A car root with a 1 × 1 m hull sheet; `playerHull` marks it as the player's.
    DeformableMesh& Car(const std::string& name, bool playerHull) {
        SceneObject& root = app.Scene().CreateObject(name);
        root.SetActive(false);
        root.AddComponent<platform::MeshFilter>().sharedMesh = SheetMesh(40);
        auto& hull = root.AddComponent<DeformableMesh>();
        hull.isPlayer = playerHull;
        hull.fx = Effect();
        root.AddComponent<combat::Car1>().CarHullDeformable = hull;
        root.AddComponent<combat::FxParticles>();
        root.SetActive(true);
        return hull;
    }
    static platform::TemplateRef Effect() {
        auto data = std::make_shared<platform::SceneData>();
        data->file = "Sparks.json";
        data->roots.push_back({});
        data->roots.back().name = "Sparks";
        return {"Sparks", data};
    }
    /// A dent of radius `r` in the middle of `part`, made by a contact with `by`.
    static void Dent(DeformableMesh& part, SceneObject* by, float r) {
        if (by)
            part.LastContact = combat::ContactRecord{by, {}};
        // The push is as long as the radius asked for. Deform takes world points, so the object's
        // own position puts the dent in its middle wherever it stands.
        part.Deform(part.GetTransform().Position(), {0, 0, r});
    }
    int Effects() {
        int count = 0;
        for (SceneObject* root : app.Scene().Roots())
            count += root->name == "Sparks" ? 1 : 0;
        return count;
    }
};

// DentArena is not itself a test class, so a test can also create one as a local object, as the
// table below does for each case.
class DentRulesTest : public DentArena, public ::testing::Test {};

// The pay follows the square of the radius. On the player's hull 0.4 gives 0.16 × 10 = 1.6,
// rounded up to 2 and multiplied by 100, while 0.3 gives 0.09, below the least of 0.1. An
// opponent's dent brings 2000 when the player made it and the player's own hull is damaged by more
// than 0.12.
TEST_F(DentRulesTest, DentsInFightsOfThePlayersCarPayByTheTable) {
    struct Case {
        const char* name;
        bool dentedIsPlayer;
        bool byPlayer;
        float radius;
        float playerHullDamage;
        int pays;
        bool speaks;
    };
    const Case cases[] = {
        {"player's hull, radius 0.4: ceil(1.6) × 100", true, false, 0.4f, 0, 200, true},
        {"player's hull, radius 0.3 (0.09 < 0.1)", true, false, 0.3f, 0, 0, false},
        {"player's hull, radius 0.6: ceil(3.6) × 100", true, false, 0.6f, 0, 400, true},
        {"opponent by the player, damaged 0.13", false, true, 0.2f, 0.13f, 2000, false},
        {"opponent by the player, damaged 0.12", false, true, 0.2f, 0.12f, 0, false},
        {"opponent by the player, radius 0.15 (0.0225 < 0.025)", false, true, 0.15f, 0.5f, 0,
         false},
        {"opponent by another opponent", false, false, 0.4f, 0.5f, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh arena for each case: money and play counts add up, so a shared one would mix the
        // cases.
        DentArena f;
        DeformableMesh& player = f.Car("Player", true);
        DeformableMesh& opponent = f.Car("Opponent", false);
        DeformableMesh& third = f.Car("Third", false);
        // Written straight into the field, which works because the dent is judged before a frame
        // applies it to the mesh.
        player.structuralDamage = c.playerHullDamage;
        DeformableMesh& dented = c.dentedIsPlayer ? player : opponent;
        SceneObject& by = c.byPlayer ? player.Object() : third.Object();
        Dent(dented, &by, c.radius);
        EXPECT_EQ(f.reward->money, c.pays);
        EXPECT_EQ(dented.coinsPaid, c.pays);
        f.app.RunFor(1.1);
        EXPECT_EQ(f.announcer->music->PlayCount(), c.speaks ? 1 : 0);
    }
}

TEST_F(DentRulesTest, NothingIsPaidWithoutACarOnTheOtherSideOrAReferee) {
    DeformableMesh& player = Car("Player", true);
    SceneObject& wall = app.Scene().CreateObject("Wall");
    // Against a car, radius 0.5 would pay ceil(2.5) × 100 = 300. The wall has no Car1, so the size
    // of the dent is not what stops the pay.
    Dent(player, &wall, 0.5f);
    Dent(player, nullptr, 0.5f);  // the contact of the wall is still the last one
    EXPECT_EQ(reward->money, 0);

    DeformableMesh& other = Car("Other", false);
    // Destroyed at once and not at the end of the frame, so the next dent already finds no
    // referee.
    app.Scene().DestroyImmediate(controller->Object());
    Dent(player, &other.Object(), 0.5f);
    EXPECT_EQ(player.coinsPaid, 0);
}

TEST_F(DentRulesTest, ACarShowsOneHitEffectAtATime) {
    DeformableMesh& player = Car("Player", true);
    player.Object().GetTransform().localPosition = {3, 0, 0};
    player.Deform({3.1f, 0.2f, 0}, {0, 0, 0.2f});
    ASSERT_EQ(Effects(), 1);
    SceneObject* effect = app.Scene().Find("Sparks");
    EXPECT_NEAR(Distance(effect->GetTransform().Position(), {3.1f, 0.2f, 0}), 0, 1e-5f)
        << "at the dent";
    EXPECT_EQ(effect->GetTransform().Parent(), nullptr) << "free of the car";
    auto* fx = player.Object().GetComponent<combat::FxParticles>();
    EXPECT_EQ(fx->particle.Get(), effect);

    app.RunFor(2);
    player.Deform({2.9f, 0, 0}, {0, 0, 0.2f});
    EXPECT_EQ(Effects(), 1) << "a second dent within 5 s shows no second effect";

    DeformableMesh& other = Car("Other", false);
    other.Deform({0, 0, 0}, {0, 0, 0.2f});
    EXPECT_EQ(Effects(), 2) << "another car shows its own";

    // 2 s and 3.1 s make 5.1 s since the first dent; the second dent, at 2 s, has not prolonged
    // the effect.
    app.RunFor(3.1);
    EXPECT_FALSE(fx->particle) << "gone after 5 s";
    player.Deform({3, 0, 0}, {0, 0, 0.2f});
    EXPECT_TRUE(fx->particle);
}

/// The particles each effect of `effect` holds, root first.
std::vector<std::size_t> ParticleCounts(const SceneObject& effect) {
    std::vector<std::size_t> counts;
    effect.ForEachComponentInChildren<platform::ParticleSystem>(
        [&](const platform::ParticleSystem& system) {
            counts.push_back(system.Particles().size());
        });
    return counts;
}

TEST_F(DentRulesTest, ASpentHitEffectIsShownAgainAsAFreshOne) {
    DeformableMesh& player = Car("Player", true);
    player.fx = {"templates/fx/HitSparks", app.app.Assets().LoadTemplate("templates/fx/HitSparks")};
    auto* fx = player.Object().GetComponent<combat::FxParticles>();
    player.Deform({0.1f, 0.2f, 0}, {0, 0, 0.2f});
    // A plain pointer can be kept across the 5 s here, because the spent effect is switched off
    // and held for the next dent, not destroyed.
    SceneObject* effect = fx->particle.Get();
    ASSERT_NE(effect, nullptr);
    app.Frames(1);
    std::vector<std::size_t> fresh = ParticleCounts(*effect);
    ASSERT_FALSE(fresh.empty());
    EXPECT_GT(fresh.front(), 0u) << "a fresh effect bursts";

    app.RunFor(5.1);
    EXPECT_FALSE(fx->particle);
    EXPECT_FALSE(effect->ActiveInHierarchy()) << "spent and switched off";

    // Moved 4 m away, so particles left at the old place would fail the 0.5 m check below.
    player.Object().GetTransform().localPosition = {4, 0, 0};
    Vec3 dent{4.1f, 0.2f, 0};
    player.Deform(dent, {0, 0, 0.2f});
    ASSERT_EQ(fx->particle.Get(), effect) << "the spent effect is shown again";
    EXPECT_TRUE(effect->ActiveInHierarchy());
    EXPECT_NEAR(Distance(effect->GetTransform().Position(), dent), 0, 1e-5f);
    // One frame after the effect is shown, the same age at which the fresh counts were taken.
    app.Frames(1);
    EXPECT_EQ(ParticleCounts(*effect), fresh) << "bursts again, as a fresh one";
    effect->ForEachComponentInChildren<platform::ParticleSystem>(
        [&](const platform::ParticleSystem& system) {
            for (const auto& p : system.Particles())
                EXPECT_LT(Distance(system.WorldPosition(p), dent), 0.5f) << "born at the dent";
        });

    app.RunFor(5.1);
    EXPECT_FALSE(fx->particle) << "spent again after 5 s";
}

TEST_F(DentRulesTest, ACarSwitchedOffStillLosesItsHitEffectAfterFiveSeconds) {
    DeformableMesh& player = Car("Player", true);
    player.Deform({0.1f, 0.2f, 0}, {0, 0, 0.2f});
    // A Ref and not a plain pointer: unlike in the test before, the object is destroyed here, and
    // the Ref then reads as empty.
    platform::Ref<SceneObject> effect =
        player.Object().GetComponent<combat::FxParticles>()->particle;
    ASSERT_TRUE(effect);
    // FxParticles is switched off together with its car, so the end of the effect must not depend
    // on it.
    player.Object().SetActive(false);
    app.RunFor(5.1);
    EXPECT_FALSE(effect) << "the scene's clock destroys it";
}

}  // namespace
}  // namespace crumple::testing
