/*
 * Steps small scenes and checks the contact reports that objects receive from the physics world.
 * Each test places bodies through the fixture, hangs recorders on the objects it watches, runs a
 * number of steps and then compares the recorded begins, stays and collision fields. The recorders
 * must be attached before the steps that matter, since they hold what was reported while they
 * listened. The expected values come from the geometry: half sizes, gaps and speeds tell when
 * bodies meet and where they come to rest.
 */
#include "PhysicsFixture.h"

namespace crumple::testing {
namespace {

using platform::Vec3;

class ContactTest : public PhysicsFixture {};

/// Destroys whatever its body first touches, from inside the report.
class Smasher : public platform::Component {
public:
    bool ListensForContacts() const override { return true; }
    void OnCollisionBegin(const platform::Collision& c) override {
        // Goes through otherRoot, so the whole body is destroyed and not just the object that
        // carries the collider. It happens at once, while the other side still has its own report
        // to come.
        GetScene().DestroyImmediate(*c.otherRoot);
    }
};

TEST_F(ContactTest, HeadOnBodiesEachSeeTheImpactFromTheirOwnSide) {
    World().SetGravity(Vec3::Zero());
    auto& a = Box("A", {-2, 0, 0}, {1, 1, 1}, 1000);
    auto& b = Box("B", {2, 0, 0}, {1, 1, 1}, 1000);
    a.GetComponent<platform::Rigidbody>()->SetVelocity({15, 0, 0});
    b.GetComponent<platform::Rigidbody>()->SetVelocity({-15, 0, 0});
    auto& ra = Record(a);
    auto& rb = Record(b);

    // The faces start 3 m apart and close at 30 m/s, so they meet after about 0.1 s. Stopping at
    // A's first report leaves exactly the step of impact to look at.
    for (int i = 0; i < 20 && ra.reports.empty(); ++i)
        Steps(1);
    ASSERT_EQ(ra.reports.size(), 1u);
    // The loop watches A alone, so this also checks that B heard of the impact in the same step.
    ASSERT_EQ(rb.reports.size(), 1u);
    struct Side {
        ContactRecorder* recorder;
        platform::SceneObject* self;
        platform::SceneObject* other;
        float towardSelf;  ///< the sign of x pointing from the other box to this one
    };
    // A stands at the lower x, so the direction from B to A is -1. The relative velocity is the
    // other's minus one's own: A expects -15 - 15 = -30, B expects 15 + 15 = 30.
    for (const Side& side : {Side{&ra, &a, &b, -1}, Side{&rb, &b, &a, 1}}) {
        const auto& report = side.recorder->reports.front();
        const platform::Collision& c = report.collision;
        EXPECT_TRUE(report.begin);
        EXPECT_EQ(c.otherObject, side.other);
        EXPECT_EQ(c.otherRoot, side.other);
        EXPECT_EQ(c.otherRigidbody, side.other->GetComponent<platform::Rigidbody>());
        EXPECT_EQ(c.collider, side.self->GetComponent<platform::Collider>());
        // The speed of impact, not what is left after the solver stopped them.
        EXPECT_NEAR(c.relativeVelocity.x, 30 * side.towardSelf, 0.5f);
        ASSERT_FALSE(c.contacts.empty());
        for (const auto& p : c.contacts) {
            // The normal points from the other collider towards the one that gets the report, so
            // the two sides see opposite signs.
            EXPECT_NEAR(p.normal.x, side.towardSelf, 1e-3f);
            EXPECT_EQ(p.thisCollider, c.collider);
            EXPECT_EQ(p.otherCollider, c.otherCollider);
            // Bounded from above only: zero or a negative value passes too.
            EXPECT_LT(p.separation, 0.05f);
        }
    }
    // The stopped boxes still touch, so one more step brings a stay and no second begin.
    Steps(1);
    ASSERT_EQ(ra.reports.size(), 2u);
    EXPECT_FALSE(ra.reports[1].begin);
    EXPECT_FALSE(rb.reports[1].begin);
}

TEST_F(ContactTest, ARestingBoxBeginsOnceThenStaysEveryStepAndTheFloorHearsToo) {
    auto& floor = Floor();
    // The underside starts at 0.6 - 0.5 = 0.1 m, so the box drops 0.1 m before it lands.
    auto& box = Box("Box", {0, 0.6f, 0}, {1, 1, 1}, 10);
    auto& boxReports = Record(box);
    auto& floorReports = Record(floor);

    // Long enough for the box to fall asleep: a sleeping body still touches.
    Steps(200);
    // A second begin would mean that the contact was lost on the way, for instance by a bounce or
    // by falling asleep.
    ASSERT_EQ(boxReports.Begins(), 1);
    ASSERT_TRUE(boxReports.reports.front().begin);
    // From the first touch on, one stay per step without a gap.
    const auto& r = boxReports.reports;
    // A touch first reported in step 5 and last in step 200 must have left 200 - 5 + 1 = 196
    // reports.
    EXPECT_EQ(r.back().step - r.front().step + 1, static_cast<int>(r.size()));
    // One begin and at least 191 stays leave at most 8 of the 200 steps for the fall.
    EXPECT_GT(boxReports.Stays(), 190);
    EXPECT_TRUE(box.GetComponent<platform::Rigidbody>()->IsSleeping());
    EXPECT_EQ(floorReports.Begins(), 1);
    EXPECT_EQ(floorReports.Stays(), boxReports.Stays());

    const platform::Collision& fromFloor = floorReports.reports.back().collision;
    EXPECT_EQ(fromFloor.otherRigidbody, box.GetComponent<platform::Rigidbody>());
    // The box lies above the floor, so the normal towards the floor points down; the box gets the
    // same contact with the normal up.
    EXPECT_NEAR(fromFloor.contacts.front().normal.y, -1, 1e-3f);
    const platform::Collision& fromBox = boxReports.reports.back().collision;
    // The floor has no Rigidbody, which the report tells by a null.
    EXPECT_EQ(fromBox.otherRigidbody, nullptr);
    EXPECT_NEAR(fromBox.contacts.front().normal.y, 1, 1e-3f);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(ContactTest, AChildColliderReportsToItsObjectAndToTheBody) {
    auto& floor = Floor(ArenaLayer);
    auto& car = Scene().CreateObject("Car");
    car.SetLayer(CarLayer);
    car.GetTransform().localPosition = {0, 1, 0};
    car.AddComponent<platform::Rigidbody>().mass = 1200;
    auto& hull = Scene().CreateObject("Hull", &car.GetTransform());
    hull.SetLayer(CarLayer);
    // The hull's underside is 0.25 + 0.25 = 0.5 m below the car's origin. The car therefore falls
    // 0.5 m from y = 1 and rests with its origin at 0.5.
    hull.GetTransform().localPosition = {0, -0.25f, 0};
    auto& hullCollider = hull.AddComponent<platform::BoxCollider>();
    hullCollider.size = {2, 0.5f, 4};
    auto& carReports = Record(car);
    auto& hullReports = Record(hull);
    auto& floorReports = Record(floor);

    Steps(40);
    ASSERT_EQ(carReports.Begins(), 1);
    ASSERT_EQ(hullReports.Begins(), 1);
    // Even in the car's own report the collider is the one on the child that touched.
    EXPECT_EQ(carReports.reports.front().collision.collider, &hullCollider);
    const platform::Collision& c = floorReports.reports.front().collision;
    EXPECT_EQ(c.otherCollider, &hullCollider);
    // The floor can tell the two apart: otherObject carries the collider, otherRoot holds the
    // Rigidbody.
    EXPECT_EQ(c.otherObject, &hull);
    EXPECT_EQ(c.otherRoot, &car);
    EXPECT_EQ(c.otherLayer, CarLayer);
    EXPECT_EQ(c.otherRigidbody, car.GetComponent<platform::Rigidbody>());
    // The body's pose is written to the object that holds the Rigidbody.
    EXPECT_NEAR(car.GetTransform().Position().y, 0.5f, 0.03f);
}

TEST_F(ContactTest, SeparatedLayersNeitherTouchNorReport) {
    // The rest of the test depends on these two entries of the layer matrix, so it stops here if
    // they differ.
    ASSERT_FALSE(World().LayersCollide(DetectorLayer, ArenaLayer));
    ASSERT_TRUE(World().LayersCollide(CarLayer, ArenaLayer));
    auto& floorReports = Record(Floor(ArenaLayer));
    auto& ghost = Box("Ghost", {-3, 0.6f, 0}, {1, 1, 1}, 1, DetectorLayer);
    auto& car = Box("Car", {3, 0.6f, 0}, {1, 1, 1}, 1, CarLayer);
    auto& ghostReports = Record(ghost);

    Steps(50);
    // From 0.6 m this takes a fall of more than 2.6 m, right through the floor on which the car
    // comes to rest.
    EXPECT_LT(ghost.GetTransform().Position().y, -2.0f);
    EXPECT_TRUE(ghostReports.reports.empty());
    EXPECT_NEAR(car.GetTransform().Position().y, 0.5f, 0.02f);
    for (const auto& r : floorReports.reports)
        EXPECT_EQ(r.collision.otherObject, &car);
}

TEST_F(ContactTest, ABodyMadeInsideASeparatedLayerPassesThroughIt) {
    World().SetGravity(Vec3::Zero());
    auto& car = Box("Car", {0, 0, 0}, {2, 2, 2}, 1, CarLayer);
    // One step with the car alone, so that the ghost joins a world that already runs.
    Steps(1);
    // Born overlapping the car: the layers' separation must hold from its very first step.
    auto& ghost = Box("Ghost", {0.5f, 0, 0}, {1, 1, 1}, 1, DetectorLayer);
    auto& ghostReports = Record(ghost);
    auto& carReports = Record(car);
    Steps(20);
    EXPECT_TRUE(ghostReports.reports.empty());
    EXPECT_TRUE(carReports.reports.empty());
    EXPECT_NEAR(ghost.GetTransform().Position().x, 0.5f, 1e-4f) << "not pushed out";
}

TEST_F(ContactTest, AHandlerMayDestroyTheBodyItHit) {
    World().SetGravity(Vec3::Zero());
    // The faces are 2 m apart and A moves at 10 m/s, so they meet after about 0.2 s.
    auto& a = Box("A", {-1.5f, 0, 0}, {1, 1, 1}, 1);
    auto& b = Box("B", {1.5f, 0, 0}, {1, 1, 1}, 1);
    a.AddComponent<Smasher>();
    b.AddComponent<Smasher>();
    // These references turn false once their object is destroyed, so they can be asked afterwards,
    // unlike a and b.
    platform::Ref<platform::SceneObject> refA = &a, refB = &b;
    auto& ra = Record(a);
    a.GetComponent<platform::Rigidbody>()->SetVelocity({10, 0, 0});

    Steps(20);
    // The first report destroyed B, so B never answered and A lives on alone.
    EXPECT_TRUE(refA);
    EXPECT_FALSE(refB);
    // A's recorder still gets the begin of the contact that cost B its life, but no stay, as
    // nothing is left to touch.
    EXPECT_EQ(ra.Begins(), 1);
    EXPECT_EQ(ra.Stays(), 0);
}

}  // namespace
}  // namespace crumple::testing
