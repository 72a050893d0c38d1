/*
 * Checks the pickup tokens, the laid mine and the stun beam against the size, origin, colour and
 * material flags that they need in play. Each test loads the model files through the app's
 * ModelLibrary and examines nodes by name, without building a scene. Lengths are in model units,
 * and the origin of each weapon model matters because the object is placed or scaled about it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/model/ModelLibrary.h"
#include "platform/scene/AssetLibrary.h"
#include "support/TestApp.h"

namespace crumple::platform {
namespace {

class PickupModelTest : public ::testing::Test {
protected:
    ModelPtr Load(const std::string& path) { return ModelLibrary::Of(app.app.Assets()).Load(path); }
    /// The colour a token is painted with: its first vertex colour times its base colour.
    static Color TokenColor(const ModelNode& token) {
        // A vertex colour of (1, 0.5, 0) on a base of 0.8 grey gives (0.8, 0.4, 0). The at() calls
        // throw if the token has no vertex colours or no material.
        Color v = token.mesh->Colors().at(0), base = token.materials.at(0)->GetColor();
        return {v.r * base.r, v.g * base.g, v.b * base.b, 1};
    }

    testing::TestApp app;
};

// Each entry is both the file name and the root node's name. The order also matches the colour
// list below, so an index names its kind in failure messages.
const char* const Kinds[] = {"Nitro", "Fix", "Damage", "Armor", "Mine", "StunBeam"};

TEST_F(PickupModelTest, EachKindIsATokenAboutAMetreAcrossInItsOwnSaturatedColour) {
    std::vector<Color> colours;
    for (const char* kind : Kinds) {
        ModelPtr model = Load(std::string("models/pickups/") + kind + ".gltf");
        EXPECT_EQ(model->root.name, kind);
        const ModelNode* token = model->root.Find("Token");
        const ModelNode* icon = model->root.Find("Token/Icon");
        ASSERT_TRUE(token && token->mesh) << kind;
        ASSERT_TRUE(icon && icon->mesh) << kind;
        Vec3 size = token->mesh->GetBounds().Size();
        // Either width or height may reach the metre, but no side may exceed one and a half.
        EXPECT_GE(std::max(size.x, size.y), 1.0f) << kind;
        EXPECT_LE(std::max({size.x, size.y, size.z}), 1.5f) << kind;
        // The icon stands out of both faces, so it reads from either side.
        EXPECT_GT(icon->mesh->GetBounds().Size().z, size.z) << kind;
        Color c = TokenColor(*token);
        // The gap between the strongest and weakest channel measures saturation: (0.9, 0.2, 0.1)
        // gives 0.8 and passes, while any grey gives 0.
        EXPECT_GT(std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}), 0.6f) << kind;
        colours.push_back(c);
    }
    for (std::size_t a = 0; a < colours.size(); ++a) {
        // Starting at a + 1 compares each pair once and never a colour with itself: six kinds make
        // 15 pairs.
        for (std::size_t b = a + 1; b < colours.size(); ++b) {
            // Sums the differences of the three channels, so (0.9, 0.2, 0.1) and (0.9, 0.5, 0.1)
            // are only 0.3 apart and would count as alike.
            float d = std::fabs(colours[a].r - colours[b].r) +
                      std::fabs(colours[a].g - colours[b].g) +
                      std::fabs(colours[a].b - colours[b].b);
            EXPECT_GT(d, 0.4f) << Kinds[a] << " and " << Kinds[b] << " look alike";
        }
    }
}

TEST_F(PickupModelTest, DeployedMineIsASmallDarkDiscOnTheGroundWithARedLight) {
    ModelPtr mine = Load("models/weapons/Mine.gltf");
    EXPECT_EQ(mine->root.name, "Mine");
    const ModelNode* body = mine->root.Find("Body");
    const ModelNode* light = mine->root.Find("Light");
    ASSERT_TRUE(body && body->mesh && light && light->mesh);
    const Bounds& b = body->mesh->GetBounds();
    EXPECT_NEAR(b.Size().x, 0.6f, 0.05f);
    EXPECT_NEAR(b.Size().z, 0.6f, 0.05f);
    // The underside lies at y = 0, so a mine placed at ground height rests on the ground instead
    // of sinking in.
    EXPECT_NEAR(b.Min().y, 0, 1e-4f);
    EXPECT_LT(body->materials.at(0)->GetColor().r, 0.3f);
    const Material& lamp = *light->materials.at(0);
    // Asserted first, so that the two checks below read a colour that the material really has.
    ASSERT_TRUE(lamp.HasColor("_EmissionColor"));
    EXPECT_GT(lamp.GetColor("_EmissionColor").r, 0.5f);
    EXPECT_LT(lamp.GetColor("_EmissionColor").g, 0.2f);
}

TEST_F(PickupModelTest, StunBeamIsAUnitStripAlongYWithAnUnlitSeeThroughTexture) {
    ModelPtr beam = Load("models/weapons/StunBeam.gltf");
    EXPECT_EQ(beam->root.name, "StunBeam");
    const ModelNode* bolt = beam->root.Find("Bolt");
    ASSERT_TRUE(bolt && bolt->mesh);
    const Bounds& b = bolt->mesh->GetBounds();
    // Its length runs along y, so that the beam widens by scaling x and z alike.
    EXPECT_NEAR(b.Min().y, 0, 1e-4f);
    // Running from exactly 0 to 1 makes the y scale equal to the beam's length, with the origin at
    // its start.
    EXPECT_NEAR(b.Max().y, 1, 1e-4f);
    EXPECT_NEAR(b.Max().x, b.Max().z, 1e-4f);
    const Material& m = *bolt->materials.at(0);
    EXPECT_TRUE(m.unlit);
    EXPECT_TRUE(m.IsTransparent());
    ASSERT_TRUE(m.texture);
    // Repeating lets the texture tile along a long beam instead of smearing its edge.
    EXPECT_TRUE(m.texture->repeat);
}

}  // namespace
}  // namespace crumple::platform
