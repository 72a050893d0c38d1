/*
 * Builds the mine and the stun beam as draft models. Both follow the same path: materials are
 * added first because their indices go into the geometry calls, a MeshBuilder then fills a mesh,
 * normals are smoothed, and the finished mesh is moved into the model and hung on a named node.
 */
#include "WeaponBuilder.h"

#include "MeshBuilder.h"
#include "TexturePainter.h"

namespace crumple::modelgen {

namespace {

constexpr float MineRadius = 0.3f;  ///< (m)
constexpr float BeamWidth = 0.5f;   ///< (m)

}  // namespace

DraftModel BuildMine() {
    DraftModel model;
    model.root.name = "Mine";
    int casing = model.AddMaterial(DraftMaterial::Solid("Casing", {0.16f, 0.17f, 0.18f, 1}));
    int studs = model.AddMaterial(DraftMaterial::Solid("Studs", {0.55f, 0.56f, 0.58f, 1}));
    int lamp = model.AddMaterial(
        DraftMaterial::Glowing("Lamp", {1, 0.1f, 0.06f, 1}, {0.9f, 0.05f, 0.02f, 1}));

    DraftMesh body;
    body.name = "MineBody";
    MeshBuilder b(body);
    const float r = MineRadius;
    // Pairs of radius and height, from the centre of the underside round to the centre of the top.
    // Both ends lie on the axis, so the shape closes without caps.
    b.Revolve(casing, Frame::AlongY(Vec3::Zero()),
              {{0, 0},
               {r - 0.02f, 0},
               {r, 0.03f},
               {r, 0.07f},
               {r - 0.06f, 0.11f},
               {0.1f, 0.125f},
               {0, 0.125f}},
              28, Color::White());
    for (int i = 0; i < 8; ++i) {
        Quat turn = Quat::AngleAxis(45.0f * i, Vec3::Up());
        // Bases sit at 0.1 m, just under the casing's surface of about 0.114 m at this radius,
        // which hides their open undersides.
        b.Revolve(studs, Frame::AlongY(turn * Vec3{r - 0.1f, 0.1f, 0}),
                  {{0.028f, 0}, {0.028f, 0.035f}, {0, 0.04f}}, 8, Color::White());
    }
    SmoothNormals(body);

    DraftMesh light;
    light.name = "MineLight";
    MeshBuilder lb(light);
    lb.Revolve(lamp, Frame::AlongY(Vec3::Zero()),
               {{0.07f, 0}, {0.07f, 0.02f}, {0.055f, 0.05f}, {0.03f, 0.065f}, {0, 0.07f}}, 16,
               Color::White());
    SmoothNormals(light);

    model.root.Add("Body").mesh = model.AddMesh(std::move(body));
    // Sunk 5 mm below the casing's top at 0.125 m, so the lamp's open bottom edge stays out of
    // sight.
    model.root.Add("Light", {0, 0.12f, 0}).mesh = model.AddMesh(std::move(light));
    return model;
}

DraftModel BuildStunBeam() {
    DraftModel model;
    model.root.name = "StunBeam";
    // Must match the file name that BeamBolt gives its texture.
    DraftMaterial glow = DraftMaterial::Textured("Beam", "BeamBolt.png");
    glow.unlit = true;
    glow.transparent = true;
    int beam = model.AddMaterial(glow);
    model.textures.push_back(BeamBolt(64, 256));

    DraftMesh strips;
    strips.name = "StunBeamBolt";
    MeshBuilder b(strips);
    const float h = BeamWidth * 0.5f;
    // Two crossed strips, each seen from both sides, so the bolt reads from any angle. u runs
    // across a strip, v along it.
    for (Vec3 across : {Vec3::Right(), Vec3::Forward()}) {
        Vec3 a = across * -h, c = across * h;
        // Each strip faces along the other one's width.
        Vec3 facing = across == Vec3::Right() ? Vec3::Forward() : Vec3::Right();
        for (bool back : {false, true}) {
            std::uint32_t i0 = b.Vertex(a, facing, Color::White(), {0, 0});
            std::uint32_t i1 = b.Vertex(c, facing, Color::White(), {1, 0});
            std::uint32_t i2 = b.Vertex(c + Vec3::Up(), facing, Color::White(), {1, 1});
            std::uint32_t i3 = b.Vertex(a + Vec3::Up(), facing, Color::White(), {0, 1});
            if (back) {
                // Reversed winding shows this copy from the opposite side where back faces are
                // culled.
                b.Triangle(beam, i0, i1, i2);
                b.Triangle(beam, i0, i2, i3);
            } else {
                b.Triangle(beam, i0, i2, i1);
                b.Triangle(beam, i0, i3, i2);
            }
        }
    }
    SmoothNormals(strips);
    model.root.Add("Bolt").mesh = model.AddMesh(std::move(strips));
    return model;
}

}  // namespace crumple::modelgen
