#pragma once

#include <utility>
#include <vector>

#include "Draft.h"

namespace crumple::modelgen {

/// A local frame for shapes: `axis` is the shape's length direction, `u` and `v` span its
/// cross-section (all unit length and at right angles).
struct Frame {
    Vec3 origin = Vec3::Zero();
    Vec3 axis = Vec3::Up();
    Vec3 u = Vec3::Right();
    Vec3 v = Vec3::Forward();

    Vec3 At(float along, float across, float around) const {
        return origin + axis * along + u * across + v * around;
    }
    /// A frame whose axis is x (wheels, axles).
    static Frame AlongX(Vec3 origin) {
        return {origin, Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    }
    static Frame AlongY(Vec3 origin) {
        return {origin, Vec3::Up(), Vec3::Right(), Vec3::Forward()};
    }
};

/// Appends shapes to a draft mesh. Boxes are flat-shaded (own vertices per face); revolved
/// shapes are smooth around and flat between profile rings only where the profile says so.
class MeshBuilder {
public:
    explicit MeshBuilder(DraftMesh& mesh) : mesh_(mesh) {}

    /// A box with its faces' UVs in metres divided by `uvMetres`; `turn` rotates it about its
    /// centre.
    void Box(int material, Vec3 center, Vec3 size, Color color, Quat turn = Quat::Identity(),
             float uvMetres = 1.0f);
    /// A surface of revolution: `profile` lists (radius, height along the axis) points; each
    /// ring has `segments` vertices. Both ends stay open; close them with a radius of 0.
    void Revolve(int material, const Frame& frame,
                 const std::vector<std::pair<float, float>>& profile, int segments, Color color);
    /// A flat-shaded prism: the convex outline `outline` (points in the frame's u, v plane)
    /// pushed from -`depth`/2 to +`depth`/2 along the frame's axis, with both ends capped.
    void Prism(int material, const Frame& frame, const std::vector<Vec2>& outline, float depth,
               Color color);
    /// A flat quad a-b-c-d (counter-clockwise seen from the front), UVs 0..1 (or `uvRepeat`).
    void Quad(int material, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 uvRepeat = {1, 1});
    /// Adds a vertex and returns its index.
    std::uint32_t Vertex(Vec3 p, Vec3 n, Color c, Vec2 uv = {});
    void Triangle(int material, std::uint32_t a, std::uint32_t b, std::uint32_t c);

private:
    DraftMesh& mesh_;
};

/// Area-weighted smooth normals over every primitive of the mesh.
void SmoothNormals(DraftMesh& mesh);

Vec3 Normalized(Vec3 v);

}  // namespace crumple::modelgen
