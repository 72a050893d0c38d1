#include "WheelBuilder.h"

#include <numbers>

#include "MeshBuilder.h"

namespace crumple::modelgen {

namespace {

/// Mirrors a mesh across x = 0, keeping its faces pointing outward.
void MirrorX(DraftMesh& mesh) {
    for (Vec3& p : mesh.positions)
        p.x = -p.x;
    for (Vec3& n : mesh.normals)
        n.x = -n.x;
    for (DraftPrimitive& primitive : mesh.primitives) {
        for (std::size_t t = 0; t + 2 < primitive.indices.size(); t += 3)
            std::swap(primitive.indices[t + 1], primitive.indices[t + 2]);
    }
}

}  // namespace

DraftMesh BuildWheel(const std::string& name, float radius, float width, float outward,
                     int tyreMaterial, int rimMaterial) {
    DraftMesh mesh;
    mesh.name = name;
    MeshBuilder b(mesh);
    float h = width * 0.5f, rim = radius * 0.64f;
    const Color tyre{1, 1, 1, 1};
    // Built as a left wheel (outer face at -x), then mirrored for the right side. The profile
    // walks from the outer face across the tread to the inner face.
    Frame axle = Frame::AlongX(Vec3::Zero());
    b.Revolve(tyreMaterial, axle,
              {{rim, -h},
               {radius * 0.9f, -h},
               {radius * 0.98f, -h * 0.8f},
               {radius, -h * 0.5f},
               {radius, h * 0.5f},
               {radius * 0.98f, h * 0.8f},
               {radius * 0.9f, h},
               {rim, h}},
              28, tyre);
    // A dark disc behind the spokes, so the gaps between them read as holes.
    b.Revolve(tyreMaterial, axle, {{0, -h + 0.05f}, {rim, -h + 0.05f}}, 20, tyre);
    // The rim: a lip, a hub and spokes, all slightly proud of the tyre's face.
    const Color light = Color::White();
    float face = -h - 0.005f;
    b.Revolve(rimMaterial, axle, {{rim * 0.82f, face}, {rim * 1.02f, face}}, 28, light);
    b.Revolve(rimMaterial, axle, {{rim * 1.02f, face}, {rim * 1.02f, -h + 0.05f}}, 28, light);
    b.Revolve(rimMaterial, axle, {{0, face - 0.01f}, {radius * 0.16f, face - 0.01f}}, 16, light);
    constexpr int Spokes = 5;
    for (int s = 0; s < Spokes; ++s) {
        float degrees = 360.0f * static_cast<float>(s) / Spokes;
        Quat turn = Quat::AngleAxis(degrees, Vec3::Right());
        float middle = (radius * 0.14f + rim * 0.84f) * 0.5f;
        b.Box(rimMaterial, turn * Vec3{face + 0.02f, middle, 0},
              {0.03f, rim * 0.84f - radius * 0.14f, radius * 0.14f}, light, turn);
    }
    SmoothNormals(mesh);
    if (outward > 0)
        MirrorX(mesh);
    return mesh;
}

}  // namespace crumple::modelgen
