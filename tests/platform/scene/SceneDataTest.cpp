/*
 * Loads templates and scenes from JSON written into a temporary folder and checks both what good
 * files build and how bad ones fail. Good templates are instantiated, and the clones' references,
 * poses and fields are compared with the text. Bad ones run through one parameterised test that
 * expects a DataError with the file, the place in the JSON and a reason. The remaining tests cover
 * names that must not be loaded and a scene change that fails while another scene is in use.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "support/TempDir.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::DataError;
using platform::Quat;
using platform::Vec3;

// Gives a test an empty assets folder and an app that reads from it, with Recorder known to the
// loader.
class SceneDataTest : public ::testing::Test {
protected:
    SceneDataTest() : app(assets.Path()) { app.app.Registry().Register<Recorder>("Recorder"); }

    // Joins the loaded data with the name it was loaded by, the pair that Instantiate takes.
    // Throws DataError if the file is missing or bad.
    platform::TemplateRef Template(const std::string& name) {
        return {name, app.app.Assets().LoadTemplate(name)};
    }

    // Declared before `app`, whose constructor needs its path.
    TempDir assets;
    TestApp app;
};

// Paths such as "Car/Body/Glass" start with the root's own name. Two clones are made because a
// reference resolved only once, in the template, would lead both to the same object.
TEST_F(SceneDataTest, CloneReferencesPointIntoTheCloneNotTheTemplateOrAnotherClone) {
    assets.Write("templates/Car.json", R"({"objects": [{
        "name": "Car", "tag": "Player", "layer": 8, "scale": [2, 2, 2],
        "components": [{"type": "Recorder", "label": "hull", "partner": "Car/Body/Glass",
                        "target": "Car/Body"}],
        "children": [{"name": "Body", "position": [0, 1, 0], "children": [
            {"name": "Glass", "components": [{"type": "Recorder", "label": "glass"}]}]}]
    }]})");
    auto car = Template("templates/Car");
    auto& first = app.Scene().Instantiate(car, {5, 0, 0}, Quat::Euler(0, 90, 0));
    auto& second = app.Scene().Instantiate(car, {-5, 0, 0}, Quat::Identity());

    for (auto* clone : {&first, &second}) {
        auto* hull = clone->GetComponent<Recorder>();
        ASSERT_NE(hull, nullptr);
        // Stops the test here if the reference is empty, as the next lines go through it.
        ASSERT_TRUE(hull->partner);
        EXPECT_EQ(hull->partner->label, "glass");
        // The label is the same in both clones, so only the parent check shows that the reference
        // stays within its own clone.
        EXPECT_TRUE(hull->partner->GetTransform().IsChildOf(clone->GetTransform()));
        EXPECT_EQ(hull->target.Get(), &clone->GetTransform().Find("Body")->Object());
        EXPECT_EQ(clone->tag, "Player");
        EXPECT_EQ(clone->Layer(), 8);
    }
    EXPECT_NEAR(first.GetTransform().Position().x, 5, 1e-5);
    EXPECT_NEAR(first.GetTransform().EulerAngles().y, 90, 1e-3);
    // Child poses scale with the clone's root.
    EXPECT_NEAR(first.GetTransform().Find("Body")->Position().y, 2, 1e-5);
}

// The given position counts in the world, not below the holder: world height 2 under a parent at
// 10 needs a local height of 2 - 10 = -8.
TEST_F(SceneDataTest, CloneUnderAParentTakesAWorldPose) {
    assets.Write("templates/Mine.json", R"({"objects": [{"name": "Mine"}]})");
    auto& holder = app.Scene().CreateObject("Holder");
    holder.GetTransform().localPosition = {0, 10, 0};
    auto& mine = app.Scene().Instantiate(Template("templates/Mine"), {1, 2, 3}, Quat::Identity(),
                                         &holder.GetTransform());
    EXPECT_EQ(mine.GetTransform().Parent(), &holder.GetTransform());
    EXPECT_NEAR(mine.GetTransform().Position().y, 2, 1e-5);
    EXPECT_NEAR(mine.GetTransform().localPosition.y, -8, 1e-5);
}

// The file names itself twice. A loader that read the file afresh for each mention would never
// finish, so the references have to share the data of the one being loaded.
TEST_F(SceneDataTest, TemplatesMayReferToOtherTemplatesAndToThemselves) {
    assets.Write("templates/Spawner.json", R"({"objects": [{"name": "Spawner",
        "components": [{"type": "Spawns", "what": "templates/Spawner", "list": ["templates/Spawner"]}]}]})");
    // Holds a single reference and a list, so both ways of reading a template field are tried.
    struct Spawns : platform::Component {
        platform::TemplateRef what;
        std::vector<platform::TemplateRef> list;
        static void DescribeFields(platform::FieldList<Spawns>& f) {
            f.Field("what", &Spawns::what).Field("list", &Spawns::list);
        }
    };
    // Comes before Template() below, because component types are looked up while the file loads.
    app.app.Registry().Register<Spawns>("Spawns");
    auto& spawner = app.Scene().Instantiate(Template("templates/Spawner"), {}, {});
    auto* spawns = spawner.GetComponent<Spawns>();
    ASSERT_TRUE(spawns->what);
    EXPECT_EQ(spawns->what.data, spawns->list.at(0).data);
}

// One faulty template and the error it must cause.
struct BadFile {
    const char* name;
    const char* content;
    // Place of the fault, with list positions counted from 0; empty when the document is refused
    // as a whole and no single place can be named.
    const char* jsonPath;
    // Only a part of the expected reason, so the full wording may say more.
    const char* reason;
};

// Adds the parameter to the fixture, so a case runs with its own folder and app and cannot find a
// template cached by another.
class BadDataTest : public SceneDataTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadDataTest, FailsNamingTheFileTheJsonPathAndTheReason) {
    const BadFile& bad = GetParam();
    auto file = assets.Write("templates/Bad.json", bad.content);
    try {
        app.app.Assets().LoadTemplate("templates/Bad");
        // Reached only if loading did not throw; an exception of another type also fails the test,
        // as only DataError is caught.
        FAIL() << "loaded a bad file: " << bad.name;
    } catch (const DataError& e) {
        EXPECT_EQ(e.File(), file.string());
        EXPECT_EQ(e.JsonPath(), bad.jsonPath) << e.what();
        EXPECT_NE(e.Reason().find(bad.reason), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos);
    }
    // A failed load is not cached: the fixed file loads.
    assets.Write("templates/Bad.json", R"({"objects": [{"name": "Fine"}]})");
    EXPECT_NO_THROW(app.app.Assets().LoadTemplate("templates/Bad"));
}

// 70 nested lists go past the limit of 64. The text has a name at this level because its case
// keeps only the c_str() pointer, which would dangle if it came from a temporary.
const std::string DeepArrays =
    R"({"objects": [{"name": "A", "tag": )" + std::string(70, '[') + std::string(70, ']') + "}]}";

// Some cases guard number conversions: 4294967305 is 2^32 + 9 and would pass as layer 9 if cut to
// 32 bits before the range check, and 1e400 is above the largest double, about 1.8e308, so the
// parser refuses it before fields are looked at.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadDataTest,
    ::testing::Values(
        BadFile{"bad JSON", R"({"objects": [)", "", "not valid JSON"},
        BadFile{"unknown top key", R"({"objects": [], "extra": 1})", "/extra", "unknown key"},
        BadFile{"two roots", R"({"objects": [{"name": "A"}, {"name": "B"}]})", "/objects",
                "exactly one root"},
        BadFile{"nameless object", R"({"objects": [{"tag": "x"}]})", "/objects/0/name", "name"},
        BadFile{"unknown component",
                R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                "/objects/0/components/0/type", "unknown component 'Nope'"},
        BadFile{
            "unknown field",
            R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
            "/objects/0/components/0/colour", "unknown field of Recorder"},
        BadFile{"wrong type",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "label": 3}]}]})",
                "/objects/0/components/0/label", "expected a text"},
        BadFile{"broken path",
                R"({"objects": [{"name": "A", "children": [{"name": "B"}],
                    "components": [{"type": "Recorder", "target": "A/C"}]}]})",
                "/objects/0/components/0/target", "no object at path 'A/C'"},
        BadFile{"path to an object without the component",
                R"({"objects": [{"name": "A", "children": [{"name": "B"}],
                    "components": [{"type": "Recorder", "partner": "A/B"}]}]})",
                "/objects/0/components/0/partner", "no component of the expected type"},
        BadFile{"layer out of range", R"({"objects": [{"name": "A", "layer": 32}]})",
                "/objects/0/layer", "0 to 31"},
        BadFile{"bad position",
                R"({"objects": [{"name": "A", "children": [{"name": "B", "position": [1, 2]}]}]})",
                "/objects/0/children/0/position", "three numbers"},
        BadFile{"number beyond a double",
                R"({"objects": [{"name": "A", "position": [1e400, 0, 0]}]})", "", "not valid JSON"},
        BadFile{"nesting too deep", DeepArrays.c_str(), "", "nested deeper than 64"},
        BadFile{"layer that wraps to 9", R"({"objects": [{"name": "A", "layer": 4294967305}]})",
                "/objects/0/layer", "0 to 31"},
        BadFile{"position beyond the bounds",
                R"({"objects": [{"name": "A", "position": [0, 0, 100000]}]})",
                "/objects/0/position", "-10000 to 10000"}),
    [](const ::testing::TestParamInfo<BadFile>& param) {
        // Test names may hold only letters, digits and underscores: "two roots" becomes
        // "two_roots". Two cases must not end up with the same name after this.
        std::string n = param.param.name;
        for (char& c : n)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// Besides a missing file, this tries a path that climbs out with ".." and an absolute one. They
// fail with the same error type, so a caller needs a single handler.
TEST_F(SceneDataTest, MissingFilesAndNamesOutsideTheAssetsFolderAreRefused) {
    EXPECT_THROW(app.app.Assets().LoadTemplate("templates/Missing"), DataError);
    EXPECT_THROW(app.app.Assets().LoadTemplate("../outside"), DataError);
    EXPECT_THROW(app.app.Assets().LoadTemplate("/etc/passwd"), DataError);
}

// The name in the broken file is a number, so loading fails. Finding Floor afterwards shows that
// the old scene is given up only once the new file has been read without error.
TEST_F(SceneDataTest, ABrokenSceneKeepsTheLoadedScene) {
    assets.Write("scenes/Good.json", R"({"objects": [{"name": "Floor"}]})");
    assets.Write("scenes/Broken.json", R"({"objects": [{"name": 1}]})");
    app.app.LoadSceneNow("Good");
    EXPECT_THROW(app.app.LoadSceneNow("Broken"), DataError);
    EXPECT_NE(app.Scene().Find("Floor"), nullptr);

    // LoadScene leaves the work to the next frame, where no caller could catch an exception; the
    // failure shows up in the log instead.
    app.app.LoadScene("Broken");  // asked for during play: logged, game goes on
    app.Frames(1);
    EXPECT_NE(app.Scene().Find("Floor"), nullptr);
    EXPECT_TRUE(app.log->Contains("Broken"));
}

}  // namespace
}  // namespace crumple::testing
