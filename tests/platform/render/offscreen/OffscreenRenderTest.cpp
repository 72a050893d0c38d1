/*
 * Draws small scenes offscreen and checks what comes out: colours at chosen points of the picture,
 * and the mesh bytes the renderer reports for a frame. A test places a camera, objects and
 * sometimes a sun, runs at least one frame, and only then reads pixels, since a reading shows the
 * last frame drawn. Many tests change one thing, draw again and compare with the earlier reading,
 * so the order of changes and frames matters. The last two tests stand outside the shared fixture:
 * one makes its own OpenGL ES renderer, the other checks when a machine without offscreen
 * rendering may skip.
 */
#include <gtest/gtest-spi.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "OffscreenFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SoftwareRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/model/ModelLibrary.h"
#include "platform/scene/AssetLibrary.h"
#include "platform/vehicle/FollowCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "support/SkipWithoutOffscreen.h"

namespace crumple::testing {
namespace {

using Blend = platform::Material::Blend;
using platform::Color;
using platform::Vec3;

class OffscreenRenderTest : public OffscreenFixture {
protected:
    /// An unlit red box in the middle of the view: its colour arrives unchanged.
    platform::MeshRenderer& RedBox(Vec3 position = {0, 0, 0}) {
        auto& box = fixture.AddBox("Red", position, {2, 2, 2}, Color::Red());
        box.GetMaterial().unlit = true;
        return box;
    }
    /// What a mesh drawn without a texture sends: all but its UVs.
    static std::size_t UntexturedBytes(const platform::Mesh& mesh) {
        // Size counts elements, not bytes, hence the factor: 24 UVs of two 4-byte floats would
        // take 192 bytes off the total.
        return mesh.UploadBytes() - mesh.Size(platform::Mesh::Array::Uvs) * sizeof(platform::Vec2);
    }
};

TEST_F(OffscreenRenderTest, AKnownSceneHasItsColourInTheCentreAndSkyAbove) {
    // The camera stands on the negative z side and looks along +z. A box two units wide at the
    // origin thus turns its face at z = -1 to the camera, five units away. Most tests here share
    // this view.
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    RedBox();
    app.Frames(1);
    Pixel centre = At();
    EXPECT_GE(centre.r, 250);
    EXPECT_LE(centre.g, 5);
    EXPECT_LE(centre.b, 5);
    // At takes fractions of the picture with y counted from the top, so 0.02 lies just under the
    // upper edge, clear of the box.
    Pixel top = At(0.5f, 0.02f);
    EXPECT_GT(top.b, top.r) << "the sky is blue above";
    EXPECT_GT(top.b, 150);
}

TEST_F(OffscreenRenderTest, MirroredObjectsStillShowTheirOutsideFaces) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    fixture.AddSun({0, 0, 1});  // lights the face toward the camera, not the far one
    auto& box = fixture.AddBox("Lit", {0, 0, 0}, {2, 2, 2}, Color::White());
    app.Frames(1);
    // The unmirrored box sets the reference, so the loop needs no fixed brightness and only asks
    // that mirroring changes nothing.
    int outside = At().r;
    // Each scale has a negative product (-1, -2 and -1), which reverses the winding of the
    // triangles on screen. If the renderer did not allow for that, culling would drop the near
    // face and show the inside of the far one, which this sun does not light.
    for (Vec3 scale : {Vec3{-1, 1, 1}, Vec3{1, -2, 1}, Vec3{-1, -1, -1}}) {
        box.GetTransform().localScale = scale;
        app.Frames(1);
        EXPECT_NEAR(At().r, outside, 3) << scale.x << " " << scale.y << " " << scale.z;
    }
}

TEST_F(OffscreenRenderTest, ATextureIsSampledAcrossTheFace) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    auto& box = RedBox();
    auto texture = std::make_shared<platform::Texture>();
    texture->name = "blue";
    texture->width = texture->height = 2;
    // Four texels of four bytes, red, green, blue and alpha, fill the 2 by 2 texture: 16 bytes in
    // all.
    for (int i = 0; i < 4; ++i)
        texture->rgba.insert(texture->rgba.end(), {0, 0, 255, 255});
    auto& material = box.GetMaterial();
    material.texture = texture;
    // The box starts out red; white keeps the material's own colour from tinting the blue texels.
    material.SetColor(Color::White());
    app.Frames(1);
    Pixel p = At();
    EXPECT_LE(p.r, 5);
    EXPECT_GE(p.b, 250);
}

TEST_F(OffscreenRenderTest, AMeshGoesWithoutItsUvsUntilADrawOfItIsTextured) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    auto& box = RedBox();
    const platform::Mesh& mesh = *box.Object().GetComponent<platform::MeshFilter>()->sharedMesh;
    const std::size_t uvBytes = mesh.Uvs().size() * sizeof(platform::Vec2);
    // With no UVs at all, both byte counts below would hold without proving anything.
    ASSERT_GT(uvBytes, 0u);
    app.Frames(1);
    // The counter covers the latest frame, not the whole run: after the next frame the test
    // expects uvBytes alone, not the sum of both uploads.
    EXPECT_EQ(renderer->MeshBytesUploaded(), mesh.UploadBytes() - uvBytes);

    // Blue on the left half, green on the right: without its UVs the face would be one colour.
    auto texture = std::make_shared<platform::Texture>();
    texture->name = "halves";
    texture->width = 2;
    texture->height = 1;
    texture->rgba = {0, 0, 255, 255, 0, 255, 0, 255};
    auto& material = box.GetMaterial();
    material.texture = texture;
    material.SetColor(Color::White());
    app.Frames(1);
    EXPECT_EQ(renderer->MeshBytesUploaded(), uvBytes) << "the UVs alone, once a draw needs them";
    Pixel left = At(0.45f, 0.5f), right = At(0.55f, 0.5f);
    // Only asks that the two sides differ, not which one is blue, so the direction in which the
    // UVs run across the face does not matter.
    EXPECT_NE(left.b > left.g, right.b > right.g) << "the texture runs across the face";
}

TEST_F(OffscreenRenderTest, AFarTextureShowsTheMeanOfItsTexels) {
    // Far away, a face is drawn from its texture's smaller levels; a texture whose chain of
    // levels were incomplete would sample black.
    auto texture = [](int width, int height, auto texel) {
        auto made = std::make_shared<platform::Texture>();
        made->name = "made";
        made->width = width;
        made->height = height;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                // The conversion keeps only the low eight bits, so a texel function has to return
                // 0 to 255.
                std::uint8_t v = texel(x, y);
                made->rgba.insert(made->rgba.end(), {v, v, v, 255});
            }
        }
        return made;
    };
    // The bounds surround the mean of the texels. Half the checkerboard is 255 and half 0, a mean
    // of 127.5, hence 108 to 148; the even 200 must stay within 5 of itself. Sides halve rounding
    // down, so 3 by 5 goes to 1 by 2 and then 1 by 1: three levels, none of which may be left out.
    struct Case {
        const char* what;
        platform::TexturePtr texture;
        int least, most;  ///< of the grey at the centre
    } cases[] = {
        {"a black and white checkerboard is grey",
         texture(64, 64, [](int x, int y) { return (x + y) % 2 ? 255 : 0; }), 108, 148},
        {"odd sizes still make a whole chain", texture(3, 5, [](int, int) { return 200; }), 195,
         205},
    };
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    auto& box = RedBox();
    // A tiny box stands in for a distant one: its face covers few pixels, so many texels fall on
    // each and the smaller levels are used.
    box.GetTransform().localScale = {0.1f, 0.1f, 0.1f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto& material = box.GetMaterial();
        material.texture = c.texture;
        material.SetColor(Color::White());
        app.Frames(1);
        Pixel p = At();
        EXPECT_GE(p.r, c.least);
        EXPECT_LE(p.r, c.most);
        // The texels have equal channels, so red and blue must still match after averaging.
        EXPECT_EQ(p.r, p.b);
    }
}

TEST_F(OffscreenRenderTest, TheSunLightsTheFacesItShinesOn) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    fixture.AddSun({0, 0, 1});  // shining the way the camera looks: onto the face we see
    fixture.AddBox("Lit", {0, 0, 0}, {2, 2, 2}, Color::White());
    app.Frames(1);
    int lit = At().r;
    // Turns the sun right round, so that it shines on the far face and leaves the visible one to
    // the ambient light.
    scene.Find("Sun")->GetTransform().SetRotation(platform::Quat::LookRotation({0, 0, -1}));
    app.Frames(1);
    EXPECT_GT(lit, At().r + 60) << "the face away from the sun gets only ambient light";
}

TEST_F(OffscreenRenderTest, AHiddenObjectDrawsNothing) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    app.Frames(1);
    // Read before the box exists, at the very pixel the box will cover, so a hidden box can be
    // compared with the exact background.
    Pixel sky = At();
    auto& box = RedBox();
    struct Case {
        const char* what;
        void (*hide)(platform::MeshRenderer&);
        void (*show)(platform::MeshRenderer&);
    };
    // Each case shows the box again before the next begins, so the second starts from a visible
    // box and tests its own way of hiding alone.
    for (Case c :
         {Case{"inactive object", [](platform::MeshRenderer& r) { r.Object().SetActive(false); },
               [](platform::MeshRenderer& r) { r.Object().SetActive(true); }},
          Case{"disabled renderer", [](platform::MeshRenderer& r) { r.SetEnabled(false); },
               [](platform::MeshRenderer& r) { r.SetEnabled(true); }}}) {
        c.hide(box);
        app.Frames(1);
        Pixel p = At();
        EXPECT_EQ(p.r, sky.r) << c.what;
        EXPECT_EQ(p.g, sky.g) << c.what;
        EXPECT_EQ(p.b, sky.b) << c.what;
        c.show(box);
        app.Frames(1);
        EXPECT_GE(At().r, 250) << c.what << " shown again";
    }
}

TEST_F(OffscreenRenderTest, GlassIsSeeThrough) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    // The box fills z = 2.5 to 3.5, behind the pane at z = 0 as seen from z = -6.
    auto& behind = fixture.AddBox("Behind", {0, 0, 3}, {4, 4, 1}, Color::Green());
    behind.GetMaterial().unlit = true;
    auto& glass = fixture.AddBox("Glass", {0, 0, 0}, {3, 3, 0.05f}, {0.1f, 0.1f, 0.9f, 0.35f},
                                 Blend::Transparent);
    glass.GetMaterial().unlit = true;
    app.Frames(1);
    Pixel p = At();
    // Plain alpha blending with 0.35 would give a green of about 0.65 * 255 + 0.35 * 0.1 * 255 =
    // 175 and a blue of about 0.35 * 0.9 * 255 = 80. The bounds are wide around these, but rule
    // out a pane that is opaque or not drawn.
    EXPECT_GT(p.g, 120) << "the green box shows through";
    EXPECT_LT(p.g, 240) << "but tinted by the pane";
    EXPECT_GT(p.b, 60) << "the pane's blue is mixed in";
}

TEST_F(OffscreenRenderTest, SpritesAndParticlesDraw) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    app.Frames(1);
    Pixel sky = At();

    auto& sprite = scene.CreateObject("Bar").AddComponent<platform::SpriteRenderer>();
    sprite.color = Color::Red();
    app.Frames(1);
    EXPECT_GE(At().r, 250);
    EXPECT_LE(At().g, 5);
    // Taken out of the view, or its red would be what the next reading finds instead of sparks
    // over the sky.
    sprite.Object().SetActive(false);

    auto& sparks = scene.CreateObject("Sparks").AddComponent<platform::ParticleSystem>();
    // No steady rate and no speed: the burst is the only source of particles, and they stay in the
    // middle where the pixel is read.
    sparks.rate = 0;
    sparks.startSpeed = 0;
    sparks.burstCount = 20;
    sparks.startSize = sparks.endSize = 2;
    sparks.startColor = sparks.endColor = {1, 0.8f, 0.2f, 1};
    sparks.additive = true;
    app.Frames(1);
    Pixel glow = At();
    // A channel stops at 255. Over a sky with red 180 the sum would ask for 280, which no pixel
    // can reach, so the bound is capped.
    EXPECT_GE(glow.r, std::min(255, sky.r + 100)) << "additive sparks brighten the sky";
    EXPECT_EQ(glow.r + glow.g + glow.b > sky.r + sky.g + sky.b, true);
}

TEST_F(OffscreenRenderTest, BlendedPiecesLeaveThePictureOpaque) {
    // A page composites a canvas by its alpha, and a screenshot keeps it: smoke, glass and glow
    // must not punch see-through holes into the frame.
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    fixture.AddBox("Glass", {0, 0, 0}, {3, 3, 0.05f}, {0.1f, 0.1f, 0.9f, 0.35f}, Blend::Transparent)
        .GetMaterial()
        .unlit = true;
    // One puff blends by alpha and one adds its light. Both stay in the scene, so the single frame
    // below has them on top of the glass together.
    for (bool additive : {false, true}) {
        auto& puff = scene.CreateObject("Puff").AddComponent<platform::ParticleSystem>();
        puff.rate = 0;
        puff.startSpeed = 0;
        puff.burstCount = 3;
        puff.startSize = puff.endSize = 2;
        puff.startColor = puff.endColor = {0.3f, 0.3f, 0.3f, 0.5f};
        puff.additive = additive;
    }
    app.Frames(1);
    auto picture = renderer->ReadPixels();
    for (float x : {0.5f, 0.45f, 0.6f}) {
        auto px = static_cast<std::size_t>(x * Width);
        // Pixels lie row by row with four bytes each, and the + 3 picks the alpha. The row is the
        // middle one, where glass and puffs overlap.
        EXPECT_EQ(picture.rgba[((Height / 2) * Width + px) * 4 + 3], 255) << "at " << x;
    }
}

TEST_F(OffscreenRenderTest, ABoxShadowsTheGroundUnderItOnlyWithShadowMaps) {
    fixture.AddCamera({0, 10, -10}, {0, 0, 0});
    // Almost straight down: over the crate's height of 2 the light drifts only 0.1 along z, so the
    // shadow still covers the origin.
    fixture.AddSun({0, -1, 0.05f});
    fixture.AddBox("Ground", {0, -0.1f, 0}, {30, 0.2f, 30}, Color::White());
    // The crate must not hide the ground it shades. The line of sight to the origin falls at 45
    // degrees, so at the height of the crate's underside, y = 1.25, it is at z = -1.25, still in
    // front of the near side at z = -0.75, and passes below the crate.
    fixture.AddBox("Crate", {0, 2, 0}, {1.5f, 1.5f, 1.5f}, Color::Red());
    // An assertion that ends the test, because without shadow maps the first comparison has
    // nothing to find.
    ASSERT_TRUE(renderer->DrawsShadowMaps()) << "on unless the settings ask for low quality";
    app.Frames(1);
    // The middle of the picture is the ground right under the crate; a quarter across, open
    // ground in the sun.
    Pixel under = At(0.5f, 0.5f), open = At(0.25f, 0.5f);
    // Multiplies before dividing to keep the integer sum exact enough: open ground of 200 per
    // channel sums to 600, and the shaded spot must stay under 450.
    EXPECT_LT(under.r + under.g + under.b, (open.r + open.g + open.b) * 3 / 4)
        << "the crate's shadow";
    renderer->SetShadowMaps(false);
    app.Frames(1);
    under = At(0.5f, 0.5f);
    open = At(0.25f, 0.5f);
    // Both points are the same white ground under the same sun. The 6 is for three channels
    // together, about 2 for each.
    EXPECT_NEAR(under.r + under.g + under.b, open.r + open.g + open.b, 6) << "without the map";
}

TEST_F(OffscreenRenderTest, AShadowFollowsItsCasterAndAShadowlessBoxCastsNone) {
    fixture.AddCamera({0, 10, -10}, {0, 0, 0});
    fixture.AddSun({0, -1, 0.05f});
    fixture.AddBox("Ground", {0, -0.1f, 0}, {30, 0.2f, 30}, Color::White());
    auto& crate = fixture.AddBox("Crate", {0, 2, 0}, {1.5f, 1.5f, 1.5f}, Color::Red());
    // Reads the last picture drawn, so every change to the crate needs a frame before this is
    // asked again.
    auto shaded = [this] {
        Pixel under = At(0.5f, 0.5f), open = At(0.25f, 0.5f);
        return under.r + under.g + under.b < (open.r + open.g + open.b) * 3 / 4;
    };
    app.Frames(1);
    ASSERT_TRUE(shaded()) << "the crate's shadow";
    // Driven away, it takes its shadow with it: the map is drawn again, not kept.
    crate.GetTransform().SetPosition({6, 2, 0});
    app.Frames(1);
    EXPECT_FALSE(shaded()) << "no shadow left where the crate was";
    // Back in the place where it did cast a shadow, so that only castShadows can account for the
    // missing one.
    crate.GetTransform().SetPosition({0, 2, 0});
    crate.castShadows = false;
    app.Frames(1);
    EXPECT_FALSE(shaded()) << "scenery that casts nothing";
}

TEST_F(OffscreenRenderTest, ASoftwareGlIsToldApartByItsName) {
    struct Case {
        const char* name;
        bool software;
    };
    // Looking for "LLVM" would not be enough to tell them apart: it stands in the llvmpipe name,
    // but also in that of a hardware driver.
    for (Case c :
         {Case{"llvmpipe (LLVM 15.0.6, 256 bits)", true}, Case{"softpipe", true},
          Case{"Software Rasterizer (swrast)", true},
          Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
          Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false}, Case{"", false}})
        EXPECT_EQ(platform::IsSoftwareRenderer(c.name), c.software) << c.name;
    // Ties the renderer's answer to its own device name, so the check holds on machines with
    // either kind of driver.
    EXPECT_EQ(renderer->DrawsInSoftware(), platform::IsSoftwareRenderer(renderer->Device()))
        << renderer->Device();
}

TEST_F(OffscreenRenderTest, AFrameWithoutMeshChangesUploadsNothing) {
    fixture.AddCamera({0, 0, -8}, {0, 0, 0});
    // At x = -1.5 and 1.5, boxes two units wide leave a gap of one unit between them, and both are
    // drawn.
    auto& a = RedBox({-1.5f, 0, 0});
    auto& b = RedBox({1.5f, 0, 0});
    auto mesh = a.Object().GetComponent<platform::MeshFilter>()->sharedMesh;
    b.Object().GetComponent<platform::MeshFilter>()->sharedMesh = mesh;  // one mesh, two objects

    app.Frames(1);
    EXPECT_EQ(renderer->MeshBytesUploaded(), UntexturedBytes(*mesh)) << "a shared mesh goes once";
    app.Frames(1);
    EXPECT_EQ(renderer->MeshBytesUploaded(), 0u);

    // Asking for GetMesh, unlike reading sharedMesh, gives the object a mesh of its own. That copy
    // is new to the renderer and has to be sent even before anything in it changes.
    auto& own = *b.Object().GetComponent<platform::MeshFilter>()->GetMesh();
    app.Frames(1);
    EXPECT_EQ(renderer->MeshBytesUploaded(), UntexturedBytes(own)) << "the object's own copy, once";
    // A copy of the array: editing it does not touch the mesh until SetVertices hands it back,
    // which is how the mesh learns of the change.
    auto vertices = own.Vertices();
    vertices[0].y += 0.1f;
    own.SetVertices(vertices);
    own.RecalculateNormals();
    app.Frames(1);
    // Two arrays of one Vec3 per vertex: with 24 vertices of 12 bytes each that would be 576
    // bytes.
    EXPECT_EQ(renderer->MeshBytesUploaded(), 2 * vertices.size() * sizeof(Vec3))
        << "a dent sends its vertices and normals, not the unchanged colours or triangles";
    app.Frames(2);
    EXPECT_EQ(renderer->MeshBytesUploaded(), 0u);
}

TEST_F(OffscreenRenderTest, IndicesGoAsSixteenBitsUpTo65536VerticesAndAsThirtyTwoBeyond) {
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    auto& box = RedBox();
    auto& filter = *box.Object().GetComponent<platform::MeshFilter>();
    const platform::Mesh& plain = *filter.sharedMesh;
    app.Frames(1);
    // IndexBytes is the width of a single index, not the size of the whole index array.
    EXPECT_EQ(plain.IndexBytes(), 2u);
    EXPECT_EQ(renderer->MeshBytesUploaded(), UntexturedBytes(plain));

    // The same box behind 70,000 unused vertices: cut to 16 bits, its indices would wrap onto
    // those, which all lie on one corner and draw nothing.
    constexpr std::uint32_t Unused = 70000;
    std::vector<Vec3> vertices(Unused, plain.Vertices()[0]);
    vertices.insert(vertices.end(), plain.Vertices().begin(), plain.Vertices().end());
    std::vector<Vec3> normals(Unused, Vec3::Up());
    normals.insert(normals.end(), plain.Normals().begin(), plain.Normals().end());
    // A copy, as the shift below must not reach the mesh the box is still using.
    std::vector<std::uint32_t> triangles = plain.Triangles();
    for (std::uint32_t& index : triangles)
        index += Unused;
    auto wide = std::make_shared<platform::Mesh>();
    wide->SetVertices(std::move(vertices));
    wide->SetNormals(std::move(normals));
    wide->SetTriangles(std::move(triangles));
    // The padding repeats a corner of the box, so the bounds come out the same as those of the
    // plain mesh.
    wide->RecalculateBounds();
    // The name plain refers to the mesh held here until now and may not outlive this assignment,
    // so it must not be read from here on.
    filter.sharedMesh = wide;
    app.Frames(1);
    EXPECT_EQ(wide->IndexBytes(), 4u);
    // The full size, with no UVs to take off, because this mesh was never given any.
    EXPECT_EQ(renderer->MeshBytesUploaded(), wide->UploadBytes());
    EXPECT_GE(At().r, 250) << "the box still draws";
    EXPECT_LE(At().g, 5);
}

TEST_F(OffscreenRenderTest, ModelMeshesAndTexturesLetTheirDataGoOnceDrawnAndReadItBackFromTheFile) {
    fixture.AddCamera({0, 0.5f, -2.5f}, {0, 0.5f, 0});
    fixture.AddSun();
    auto& models = platform::ModelLibrary::Of(app.app.Assets());
    const platform::ModelNode* token = models.Load("models/pickups/Fix.gltf")->root.Find("Token");
    const platform::ModelNode* bolt =
        models.Load("models/weapons/StunBeam.gltf")->root.Find("Bolt");
    // The lines below follow these pointers, so a model without the named node or its mesh has to
    // stop the test here.
    ASSERT_TRUE(token && token->mesh && bolt && bolt->mesh);
    platform::MeshPtr mesh = token->mesh;
    // A full copy made before the first draw. The mesh lets its arrays go once drawn, so this is
    // what later contents are compared with.
    const platform::Mesh loaded = *mesh;
    platform::TexturePtr texture = bolt->materials.at(0)->texture;
    // The texels must be there before the draw, or finding them gone afterwards would show
    // nothing.
    ASSERT_TRUE(texture && !texture->rgba.empty());
    auto& object = scene.CreateObject("Token");
    object.AddComponent<platform::MeshFilter>().sharedMesh = mesh;
    object.AddComponent<platform::MeshRenderer>().sharedMaterials = token->materials;
    auto& beam = scene.CreateObject("Bolt");
    beam.GetTransform().SetPosition({0.9f, 0, 0});
    beam.AddComponent<platform::MeshFilter>().sharedMesh = bolt->mesh;
    beam.AddComponent<platform::MeshRenderer>().sharedMaterials = bolt->materials;
    // The counterpart to the two models: its mesh is made in code and has no file, so it must keep
    // its arrays.
    auto& box = RedBox({3, 0, 4});

    app.Frames(1);
    const std::vector<std::uint8_t> first = renderer->ReadPixels().rgba;
    EXPECT_TRUE(mesh->ArraysReleased()) << "the driver holds the only copy it needs";
    EXPECT_TRUE(texture->rgba.empty()) << "and of the texture";
    EXPECT_FALSE(box.Object().GetComponent<platform::MeshFilter>()->sharedMesh->ArraysReleased())
        << "a mesh made in code has nowhere to come back from";
    // The count has to remain available after the arrays are gone.
    EXPECT_EQ(mesh->VertexCount(), loaded.VertexCount());
    app.Frames(1);
    EXPECT_TRUE(mesh->ArraysReleased()) << "drawing again needs no arrays";

    // A second renderer (a new context) sends the mesh again from arrays read back.
    platform::OffscreenRenderer second(Width, Height);
    app.app.SetRenderBackend(&second);
    app.Frames(1);
    EXPECT_EQ(second.ReadPixels().rgba, first);
    // The app was given only a pointer to the second renderer, which ends with this test, so the
    // first one has to be put back.
    app.app.SetRenderBackend(renderer.get());

    // A part that dents takes its own copy of a mesh already drawn: the copy is whole.
    const platform::MeshPtr& own = object.GetComponent<platform::MeshFilter>()->GetMesh();
    EXPECT_EQ(own->Vertices(), loaded.Vertices());
    EXPECT_EQ(own->Normals(), loaded.Normals());
    EXPECT_EQ(own->Colors(), loaded.Colors());
    EXPECT_EQ(own->Uvs(), loaded.Uvs());
    EXPECT_EQ(own->Triangles(), loaded.Triangles());
    auto dented = own->Vertices();
    dented[0].y += 0.1f;
    own->SetVertices(dented);
    // Drawing is what made the untouched mesh drop its arrays above; the edited copy goes through
    // the same step and must keep them.
    app.Frames(2);
    EXPECT_FALSE(own->ArraysReleased()) << "a changed mesh is no longer what its file makes";
    EXPECT_EQ(own->Vertices(), dented);
}

TEST_F(OffscreenRenderTest, ACarAtItsSpawnPointCoversTheCentreOfTheFollowCamera) {
    auto& floor = scene.CreateObject("Floor");
    // Put together while inactive, so that the parts come to life with their size and place
    // already set. The floor's top ends up at y = 0: its centre is at -1 and it is 2 thick.
    floor.SetActive(false);
    floor.GetTransform().localPosition = {0, -1, 0};
    floor.AddComponent<platform::BoxCollider>().size = {200, 2, 200};
    floor.AddComponent<platform::MeshFilter>().sharedMesh =
        platform::MakeBox({200, 2, 200}, {0.5f, 0.45f, 0.35f, 1});
    floor.AddComponent<platform::MeshRenderer>().GetMaterial().vertexColors = true;
    floor.SetActive(true);

    const char* carTemplate = "templates/test/TestCar";
    auto& car = platform::VehicleController::Spawn(
        scene, {carTemplate, app.app.Assets().LoadTemplate(carTemplate)}, {20, 0.6f, -10},
        platform::Quat::Euler(0, 30, 0), true, true, true);
    // A child of the car, so it moves with it during the simulated second. Being unlit, its red
    // does not depend on how the sun falls on it.
    fixture
        .AddBox("Body", {20, 0.9f, -10}, {1.8f, 1.3f, 4.2f}, {0.9f, 0.1f, 0.1f, 1}, Blend::Opaque,
                &car.GetTransform())
        .GetMaterial()
        .unlit = true;

    auto& camera = scene.CreateObject("MainCamera");
    camera.tag = "MainCamera";
    // Gets no target here: the camera has to find the car by itself.
    camera.AddComponent<platform::FollowCamera>();
    camera.AddComponent<platform::Camera>();
    fixture.AddSun();
    // Gives the car time to settle and the camera time to take its place behind it.
    app.RunFor(1.0);
    // The camera looks at a point 1.5 m above the car, so the roof meets the centre from below:
    // most of the middle of the picture is the car.
    int red = 0, all = 0;
    // Adding 0.02 again and again in floats may gain or lose a last step, so all counts the
    // samples really taken. With 11 by 11 that is 121, and more than 60 must be red.
    for (float x = 0.4f; x <= 0.6f; x += 0.02f) {
        for (float y = 0.5f; y <= 0.7f; y += 0.02f) {
            Pixel p = At(x, y);
            // The body's colour of 0.9, 0.1, 0.1 is about 230 red and 26 green, well inside both
            // limits.
            red += p.r > 200 && p.g < 60 ? 1 : 0;
            ++all;
        }
    }
    EXPECT_GT(red, all / 2) << red << " of " << all << " pixels show the car";
}

TEST(OffscreenEsRenderTest, TheSameShadersDrawTheSameOnOpenGlEs) {
    // Declared before the app, so it is destroyed after it and the app never outlives a renderer
    // it points to.
    std::unique_ptr<platform::OffscreenRenderer> es;
    // Making the renderer throws where OpenGL ES cannot be had offscreen. The macro then skips the
    // test, or fails it on a CI machine, as the test below shows.
    try {
        es = std::make_unique<platform::OffscreenRenderer>(
            64, 36, platform::OffscreenRenderer::Api::OpenGlEs);
    } catch (const platform::RenderError& e) {
        CRUMPLE_SKIP_WITHOUT_OFFSCREEN(e.what());
    }
    TestApp app;
    platform::Scene& scene = app.app.LoadEmptyScene();
    RenderFixture fixture{scene};
    fixture.AddCamera({0, 0, -6}, {0, 0, 0});
    fixture.AddSun();
    fixture.AddBox("Red", {0, 0, 0}, {2, 2, 2}, Color::Red()).GetMaterial().unlit = true;
    auto& sprite = scene.CreateObject("Sprite");
    // In front of the box, whose near face is at z = -1, so the middle must show green if depth is
    // handled alike.
    sprite.GetTransform().SetPosition({0, 0, -2});
    sprite.AddComponent<platform::SpriteRenderer>().color = Color::Green();
    app.app.SetRenderBackend(es.get());
    app.Frames(1);
    app.app.SetRenderBackend(nullptr);
    auto picture = es->ReadPixels();
    // Row 18 and column 32 are the middle of the 64 by 36 picture: (18 * 64 + 32) * 4 = byte 4736,
    // the pixel's red.
    const auto* centre = &picture.rgba[(18 * 64 + 32) * 4];
    EXPECT_LE(centre[0], 5);
    EXPECT_GE(centre[1], 250) << "the green sprite in front";
    // Five columns to the right, past the edge of the sprite but still on the box.
    const auto* side = &picture.rgba[(18 * 64 + 37) * 4];
    EXPECT_GE(side[0], 250);
    EXPECT_LE(side[1], 5) << "the red box beside it";
}

TEST(SkipWithoutOffscreenTest, OnACiMachineAMissingEglFailsTheTestInsteadOfSkippingIt) {
    const char* was = std::getenv("CI");
    // Copied at once, because the pointer from getenv may no longer hold after setenv. The
    // optional keeps a variable that was not set apart from one set to an empty text.
    std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    struct Case {
        const char* value;
        bool ci;
    };
    for (Case c : {Case{nullptr, false}, Case{"", false}, Case{"false", false}, Case{"0", false},
                   Case{"true", true}, Case{"1", true}}) {
        if (c.value)
            setenv("CI", c.value, 1);
        else
            unsetenv("CI");
        EXPECT_EQ(OnCiMachine(), c.ci) << (c.value ? c.value : "CI unset");
    }
    setenv("CI", "true", 1);
    // Catches the fatal failure and passes only if its message contains the text. The statement
    // runs inside a function of its own, so it cannot use this test's local variables.
    EXPECT_FATAL_FAILURE(CRUMPLE_SKIP_WITHOUT_OFFSCREEN("EGL has no surfaceless platform"),
                         "EGL has no surfaceless platform");
    // The environment belongs to the whole process, so later tests would see the changed value.
    // The checks above do not end the test when they fail, so this is reached then too.
    if (saved)
        setenv("CI", saved->c_str(), 1);
    else
        unsetenv("CI");
}

}  // namespace
}  // namespace crumple::testing
