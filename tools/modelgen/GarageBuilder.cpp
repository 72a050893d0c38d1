/*
 * Assembles the showroom from boxes and prisms around the origin, with y up and the floor's
 * surface at height 0. Each helper fills one mesh using material indices it is given, so
 * BuildGarage adds the materials first and then hangs each mesh under the root as a node of its
 * own. The materials have a white base, and the visible colours are passed in with each shape.
 */
#include "GarageBuilder.h"

#include <cmath>
#include <numbers>

#include "MeshBuilder.h"

namespace crumple::modelgen {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;
constexpr float StandRadius = 3.4f;   ///< (m)
constexpr float StandHeight = 0.25f;  ///< the car's wheels rest here (m)
constexpr float WallRadius = 13;      ///< (m)
constexpr float WallHeight = 6;       ///< (m)
constexpr int WallPanels = 16;

const Color FloorGrey{0.22f, 0.24f, 0.28f, 1}, StandTop{0.32f, 0.34f, 0.38f, 1},
    StandRim{0.95f, 0.75f, 0.1f, 1}, WallBlue{0.36f, 0.42f, 0.52f, 1},
    BandYellow{0.95f, 0.75f, 0.1f, 1}, LampWhite{1, 0.97f, 0.9f, 1};

std::vector<Vec2> Circle(float radius, int segments) {
    std::vector<Vec2> out;
    for (int i = 0; i < segments; ++i) {
        float a = 2 * Pi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({radius * std::cos(a), radius * std::sin(a)});
    }
    return out;
}

DraftMesh Floor(int material) {
    DraftMesh mesh;
    mesh.name = "Floor";
    MeshBuilder b(mesh);
    // The slab is 28 m wide, so it reaches 14 m from the centre, past the outer corners of the
    // walls at about 13.65 m.
    b.Box(material, {0, -0.05f, 0}, {2 * WallRadius + 2, 0.1f, 2 * WallRadius + 2}, FloorGrey);
    return mesh;
}

DraftMesh Stand(int material, int glow) {
    DraftMesh mesh;
    mesh.name = "Stand";
    MeshBuilder b(mesh);
    Frame up = Frame::AlongY({0, StandHeight * 0.5f, 0});
    b.Prism(material, up, Circle(StandRadius, 64), StandHeight, StandTop);
    // The rim spans heights 0.0375 to 0.1625 m and sticks out 0.12 m, so it shows as a band around
    // the side and stays below the top the car stands on.
    Frame rim = Frame::AlongY({0, StandHeight * 0.4f, 0});
    b.Prism(glow, rim, Circle(StandRadius + 0.12f, 64), StandHeight * 0.5f, StandRim);
    return mesh;
}

DraftMesh Walls(int material) {
    DraftMesh mesh;
    mesh.name = "Walls";
    MeshBuilder b(mesh);
    // This is the side of a 16-sided polygon drawn around a circle of WallRadius, about 5.17 m,
    // plus 5 cm so that neighbouring panels overlap at the corners.
    float width = 2 * WallRadius * std::tan(Pi / WallPanels) + 0.05f;
    for (int i = 0; i < WallPanels; ++i) {
        float degrees = 360.0f * static_cast<float>(i) / WallPanels;
        float a = degrees * Pi / 180;
        Vec3 out{std::sin(a), 0, std::cos(a)};
        // The same angle drives the turn and the outward direction, so the thin z side of each box
        // faces the centre. They must change together.
        Quat turn = Quat::Euler(0, degrees, 0);
        // Half the 0.4 m thickness is added to the radius, which puts the inner face at 13 m. The
        // band is centred on that face and so stands out 5 cm into the room.
        b.Box(material, out * (WallRadius + 0.2f) + Vec3{0, WallHeight * 0.5f, 0},
              {width, WallHeight, 0.4f}, WallBlue, turn);
        b.Box(material, out * WallRadius + Vec3{0, 1.4f, 0}, {width, 0.35f, 0.1f}, BandYellow,
              turn);
    }
    return mesh;
}

DraftMesh Lamps(int material) {
    DraftMesh mesh;
    mesh.name = "Lamps";
    MeshBuilder b(mesh);
    for (int i = 0; i < 3; ++i) {
        // The three panels lie at z = -3, 0 and 3.
        float z = -3.0f + 3.0f * static_cast<float>(i);
        b.Box(material, {0, WallHeight - 0.1f, z}, {6, 0.1f, 0.7f}, LampWhite);
    }
    return mesh;
}

}  // namespace

DraftModel BuildGarage() {
    DraftModel model;
    int solid = model.AddMaterial(DraftMaterial::Solid("Showroom", Color::White()));
    int rim = model.AddMaterial(
        DraftMaterial::Glowing("StandRim", Color::White(), {0.35f, 0.28f, 0.04f, 1}));
    DraftMaterial lamp = DraftMaterial::Solid("Lamp", Color::White());
    lamp.unlit = true;
    int lamps = model.AddMaterial(lamp);
    model.root.name = "Garage";
    model.root.Add("Floor").mesh = model.AddMesh(Floor(solid));
    model.root.Add("Stand").mesh = model.AddMesh(Stand(solid, rim));
    model.root.Add("Walls").mesh = model.AddMesh(Walls(solid));
    model.root.Add("Lamps").mesh = model.AddMesh(Lamps(lamps));
    return model;
}

}  // namespace crumple::modelgen
