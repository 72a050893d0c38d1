/*
 * Checks how components are found, from an object, its parents, its children or the whole scene,
 * and what becomes of objects when the scene changes. The search tests build their objects in
 * code, while the load test writes two small scene files and moves from one to the other. Several
 * checks ask the same question before and after a change, so that an answer remembered from
 * earlier would be noticed.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/scene/Scene.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

struct Marker : platform::Component {};

TEST(SearchTest, FindsComponentsOnTheObjectUpTheParentsDownTheChildrenAndSceneWide) {
    TestApp app;
    auto& scene = app.Scene();
    auto& car = scene.CreateObject("Car");
    auto& body = scene.CreateObject("Body", &car.GetTransform());
    auto& glass = scene.CreateObject("Glass", &body.GetTransform());
    auto& marker = car.AddComponent<Marker>();
    auto& deep = glass.AddComponent<Marker>();

    // The search starts at the object itself: Glass finds its own marker, not the one further up
    // on Car. Body has none, so from there the two directions lead to different markers.
    EXPECT_EQ(glass.GetComponentInParent<Marker>(), &deep);
    EXPECT_EQ(body.GetComponentInParent<Marker>(), &marker);
    EXPECT_EQ(body.GetComponentInChildren<Marker>(), &deep);
    EXPECT_EQ(car.GetComponentsInChildren<Marker>().size(), 2u);
    EXPECT_EQ(body.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(scene.Find("Car/Body/Glass"), &glass);

    EXPECT_EQ(scene.FindObjectOfType<Marker>(), &marker);
    // Only Car is switched off, yet the marker on Glass must vanish too, since an object under an
    // inactive parent counts as inactive.
    car.SetActive(false);  // scene-wide searches skip inactive objects
    EXPECT_EQ(scene.FindObjectOfType<Marker>(), nullptr);
    EXPECT_TRUE(scene.FindObjectsOfType<Marker>().empty());
}

/// A second base, so that its pointer differs from the component's.
struct Audible {
    virtual ~Audible() = default;
    int volume = 3;
};
struct Horn : platform::Component, Audible {
    bool ListensForContacts() const override { return true; }
};

TEST(SearchTest, TheAnswersKeptForAnObjectFollowItsComponentsAsTheyComeAndGo) {
    TestApp app;
    auto& scene = app.Scene();
    auto& car = scene.CreateObject("Car");
    // Asked before there is a Horn, so that a remembered "none" would show up once one is added.
    EXPECT_EQ(car.GetComponent<Horn>(), nullptr);
    EXPECT_FALSE(car.ListensForContacts());
    EXPECT_TRUE(scene.FindObjectsOfType<Audible>().empty());

    auto& horn = car.AddComponent<Horn>();
    EXPECT_EQ(car.GetComponent<Horn>(), &horn);
    // Audible is the second base, so its address lies further into the Horn. The search has to
    // return the adjusted pointer, and reading volume through it below would go wrong otherwise.
    EXPECT_EQ(car.GetComponent<Audible>(), static_cast<Audible*>(&horn));
    EXPECT_TRUE(car.ListensForContacts());
    scene.CreateObject("Van").AddComponent<Horn>();
    std::vector<Audible*> heard = scene.FindObjectsOfType<Audible>();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], static_cast<Audible*>(&horn));
    EXPECT_EQ(heard[1]->volume, 3);

    // The reference horn must not be used after this; the checks go through the car and the scene.
    car.RemoveComponent(horn);
    EXPECT_EQ(car.GetComponent<Horn>(), nullptr);
    EXPECT_EQ(car.GetComponent<Audible>(), nullptr);
    EXPECT_FALSE(car.ListensForContacts());
    EXPECT_EQ(scene.FindObjectsOfType<Audible>().size(), 1u);
}

TEST(SceneLoadTest, ObjectsKeptAcrossSceneLoadsSurviveAndOthersAreDestroyed) {
    TempDir assets;
    assets.Write("scenes/Garage.json", R"({"objects": [{"name": "GarageFloor"}]})");
    assets.Write("scenes/Arena.json", R"({"objects": [{"name": "ArenaFloor"}]})");
    TestApp app(assets.Path());
    app.app.Registry().Register<Recorder>("Recorder");
    app.app.LoadSceneNow("Garage");

    auto& ads = app.Scene().CreateObject("Ads");
    ads.AddComponent<Recorder>().label = "ads";
    app.Scene().DontDestroyOnLoad(ads);
    // These handles can be tested after the load: the one to a destroyed object turns false, where
    // a plain reference would dangle.
    platform::Ref<platform::SceneObject> kept(ads);
    platform::Ref<platform::SceneObject> floor(app.Scene().Find("GarageFloor"));

    // Takes effect with the next frame, unlike LoadSceneNow above. The current scene is then
    // another one, which is why app.Scene() is asked anew each time.
    app.app.LoadScene("Arena");
    app.Frames(1);
    EXPECT_EQ(app.Scene().Name(), "Arena");
    EXPECT_FALSE(floor);
    ASSERT_TRUE(kept);
    EXPECT_EQ(&kept->GetScene(), &app.Scene());
    EXPECT_EQ(app.Scene().FindObjectOfType<Recorder>(), kept->GetComponent<Recorder>());
    EXPECT_FALSE(app.log->Contains("ads:Destroy"));
    // Emptied so that the line found below can only come from a frame run in the new scene.
    app.log->lines.clear();
    app.Frames(1);
    EXPECT_TRUE(app.log->Contains("ads:Frame"));  // still running its hooks in the new scene
    // One frame of 1/60 second since the load; a clock that had kept running from Garage would
    // show more.
    EXPECT_NEAR(app.app.Time().TimeSinceSceneLoad(), 1.0 / 60, 1e-6);
}

}  // namespace
}  // namespace crumple::testing
