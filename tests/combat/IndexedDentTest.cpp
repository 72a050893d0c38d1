/*
 * Gathers impact contacts from headless matches and replays the same 400 into two deformable parts
 * made from one hull, one with spatialIndex off and one with it on. Settings, random seed, contact
 * order and frame batches are the same for both, so a difference in the result points to the
 * index. The results are compared by their bytes, without a tolerance. Checks on the number of
 * dents and moved vertices keep two untouched parts from passing as equal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "combat/DeformFixture.h"
#include "match/GameController.h"
#include "match/MatchRunner.h"
#include "platform/physics/Collision.h"
#include "platform/vehicle/VehicleController.h"
#include "support/BoxHull.h"

namespace crumple::testing {
namespace {

using combat::DeformableMesh;
using platform::Vec3;

/// One contact point of a car as its body heard it, in the car's own axes.
struct RecordedContact {
    // The three are turned into the car's axes at the moment of impact, so they can be replayed on
    // a part that stands elsewhere.
    Vec3 point, normal, velocity;
};

/// Writes down the contact points of impacts a car's body reports, turned into the car's own
/// axes; a car resting against a wall is left out, as it would not dent.
class ContactRecorder : public platform::Component {
public:
    static constexpr float MinClosingSpeed = 2;  ///< (m/s)
    // Borrowed list, shared by the recorders of all cars; it must be set before the first
    // collision is reported.
    std::vector<RecordedContact>* into = nullptr;

    void OnCollisionBegin(const platform::Collision& c) override { Record(c); }
    // A lasting contact is recorded again each time it is reported, so one crash can give many
    // points.
    void OnCollisionStay(const platform::Collision& c) override { Record(c); }

private:
    void Record(const platform::Collision& c) {
        const platform::Transform& t = GetTransform();
        for (const platform::ContactPoint& p : c.contacts) {
            // The dot product is the speed along the normal. A relative velocity of (3, 0, 0) on
            // the normal (1, 0, 0) gives 3 and is kept; sliding past it at (0, 0, 10) gives 0 and
            // is skipped, as are negative values from bodies moving apart.
            if (Dot(c.relativeVelocity, p.normal) < MinClosingSpeed)
                continue;
            into->push_back({t.InverseTransformPoint(p.point),
                             t.InverseTransformDirection(p.normal),
                             t.InverseTransformDirection(c.relativeVelocity)});
        }
    }
};

/// Impact contacts of real headless matches, all cars together, match after match (each with
/// its own seed) until `wanted` are gathered.
std::vector<RecordedContact> RecordMatchContacts(std::size_t wanted) {
    std::vector<RecordedContact> contacts;
    // Seeds 11 to 20 allow ten matches at most. If those are not enough the result is shorter than
    // asked for, so the caller has to check its size.
    for (std::uint64_t seed = 11; seed < 21 && contacts.size() < wanted; ++seed) {
        TestApp app(CRUMPLE_ASSET_DIR, seed);
        match::RegisterGameComponents(app.app.Registry());
        bool attached = false;
        match::MatchSettings settings;
        settings.timeLimit = 120;
        match::MatchRunner runner(app.app, settings);
        match::MatchRunner::Observer observer;
        observer.frame = [&] {
            // An empty list has to be ruled out separately, because none_of is true for it and the
            // recorders would count as attached with no car to carry them.
            const auto& cars = match::GameController::Instance()->targets;
            // Impacts, not cars settling on the start line during the count.
            bool started =
                !cars.empty() && std::none_of(cars.begin(), cars.end(),
                                              [](const auto& car) { return car && car->held; });
            // Runs once a match; a second pass would give each car another recorder and double its
            // points.
            if (!attached && started) {
                attached = true;
                for (const auto& car : cars)
                    car->Object().AddComponent<ContactRecorder>().into = &contacts;
            }
            // One frame can add several points, so the list may already be longer than wanted when
            // the match is told to stop.
            if (contacts.size() >= wanted)
                match::GameController::Instance()->stop = true;
        };
        runner.Run(observer);
    }
    // Cuts off the surplus of the last frame. The min keeps a short list short, where a plain
    // resize would pad it with zeroed contacts.
    contacts.resize(std::min(contacts.size(), wanted));
    return contacts;
}

class IndexedDentTest : public DeformFixture, public ::testing::Test {};

TEST_F(IndexedDentTest, TheGridGivesTheFullLoopsVerticesAndColoursBitForBit) {
    std::vector<RecordedContact> contacts = RecordMatchContacts(400);
    ASSERT_EQ(contacts.size(), 400u) << "the match had too few contacts to compare";
    auto hull = BoxHull(20000);
    ASSERT_GE(hull->VertexCount(), 19000u);

    // Replays all contacts into a new part and returns it with its dent count. The part is handed
    // back by pointer, so it must stay alive until both runs have been compared.
    auto run = [&](bool indexed) {
        DeformableMesh& part = Part(hull, [&](DeformableMesh& p) {
            p.spatialIndex = indexed;
            p.Hardness = 1;
            p.RandomFactorDeformation = 0.35f;
            p.MaxVertexMov = 0.3f;
            p.MaxDeformationRadius = 0.6f;
            p.ColorDeformationDistance = 0.12f;
            p.DeformedColor = {0.15f, 0.12f, 0.1f, 1};
        });
        int dents = 0;
        part.OnDeformForce.Add([&](DeformableMesh&, Vec3, Vec3) { ++dents; });
        // Both parts live in the same scene and use a random factor, so the generator is put back
        // to the same state before each replay.
        app.Scene().GetRandom().Seed(99);
        for (std::size_t i = 0; i < contacts.size(); ++i) {
            const RecordedContact& c = contacts[i];
            part.OnCollisionStay(Contact(c.point, c.normal, c.velocity));
            // Points 0 to 7 make the first batch and 8 to 15 the second; 400 contacts give 50
            // batches.
            if (i % 8 == 7)
                app.Frames(1);  // a physics step's worth of points, then the frame applies them
        }
        // Applies what is left when the number of contacts is not a multiple of eight.
        app.Frames(1);
        return std::make_pair(&part, dents);
    };
    auto [full, fullDents] = run(false);
    auto [indexed, indexedDents] = run(true);

    EXPECT_GE(fullDents, 80) << "the contacts should dent the hull often: " << fullDents;
    EXPECT_EQ(indexedDents, fullDents);
    ASSERT_EQ(full->deformedVertices.size(), indexed->deformedVertices.size());
    std::size_t moved = 0;
    // Counts the vertices that differ from the undented hull.
    for (std::size_t i = 0; i < hull->VertexCount(); ++i)
        moved += full->deformedVertices[i] == hull->Vertices()[i] ? 0 : 1;
    EXPECT_GT(moved, 500u);
    const std::size_t vertexBytes = full->deformedVertices.size() * sizeof(Vec3);
    const std::size_t colourBytes = full->deformedColors.size() * sizeof(platform::Color);
    // A byte comparison is stricter than ==, which takes 0.0 and -0.0 as equal. The sizes were
    // asserted equal above, so the read stays inside both vertex arrays.
    EXPECT_EQ(
        std::memcmp(full->deformedVertices.data(), indexed->deformedVertices.data(), vertexBytes),
        0);
    EXPECT_EQ(std::memcmp(full->deformedColors.data(), indexed->deformedColors.data(), colourBytes),
              0);
    EXPECT_EQ(full->deformedMesh->Vertices(), indexed->deformedMesh->Vertices());
}

}  // namespace
}  // namespace crumple::testing
