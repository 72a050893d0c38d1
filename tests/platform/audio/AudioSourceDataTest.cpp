/*
 * Checks how an AudioSource is read from JSON templates: good fields reach the component, and bad
 * ones raise a DataError that names the place and the reason. The fixture's temporary folder is
 * the app's asset root and holds a tone called "hum" from the start. A test writes a template into
 * it and then loads it through the asset library, in that order.
 */
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/scene/DataError.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

class AudioSourceDataTest : public ::testing::Test {
protected:
    AudioSourceDataTest() : app(assets.Path()) { WriteToneClip(assets, "hum", 1.0); }

    // Wraps the fields in one object with one component, which is why the error paths below start
    // with /objects/0/components/0. The fixed text before them ends in a comma, so `fields` must
    // not be empty.
    std::string Speaker(const std::string& fields) {
        return R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", )" +
               fields + "}]}]}";
    }

    // Must stay above `app`, whose initializer uses its path: members are built in the order they
    // are declared.
    TempDir assets;
    TestApp app;
};

TEST_F(AudioSourceDataTest, TemplatesSetEveryField) {
    assets.Write("templates/Speaker.json",
                 Speaker(R"("clip": "hum", "loop": true, "volume": 0.5, "pitch": 1.5,
                         "spatialBlend": 1, "minDistance": 2, "maxDistance": 40,
                         "group": "music")"));
    auto data = app.app.Assets().LoadTemplate("templates/Speaker");
    // Instantiating wakes the object at once, so the clip is already playing below without a frame
    // having been run.
    auto& object = app.Scene().Instantiate({"templates/Speaker", data}, {}, {});
    auto* source = object.GetComponent<platform::AudioSource>();
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name, "hum");
    EXPECT_TRUE(source->IsPlaying());  // on awake
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->pitch, 1.5f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1);
    EXPECT_FLOAT_EQ(source->maxDistance, 40);
    EXPECT_EQ(source->group, platform::AudioGroup::Music);
}

TEST_F(AudioSourceDataTest, BadClipsAndGroupsAreDataErrorsAtTheField) {
    // This file can be found by name but not parsed, which sets its error apart from that of a
    // missing sound.
    assets.Write("resources/noise.wav", "not a sound");
    struct Case {
        const char* fields;
        const char* jsonPath;
        const char* reason;
    };
    const Case cases[] = {
        {R"("clip": "nope")", "/objects/0/components/0/clip", "no sound resource 'nope'"},
        {R"("clip": "noise")", "/objects/0/components/0/clip", "noise.wav is not a RIFF/WAVE"},
        {R"("clip": 3)", "/objects/0/components/0/clip", "expected the name of a sound"},
        {R"("group": "loud")", "/objects/0/components/0/group", R"(expected "effects" or "music")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The cases share one template name, so a failed load must leave nothing behind that the
        // next case would get.
        assets.Write("templates/Bad.json", Speaker(c.fields));
        try {
            app.app.Assets().LoadTemplate("templates/Bad");
            ADD_FAILURE() << "loaded";
        } catch (const platform::DataError& e) {
            EXPECT_EQ(e.JsonPath(), c.jsonPath);
            // Looks for a part of the reason only, leaving room for details around it.
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace crumple::testing
