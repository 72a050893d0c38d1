/*
 * Builds shapes by appending vertices and indices to the mesh the builder refers to, so several
 * shapes can share one mesh. All of them go through Vertex, which grows the per-vertex arrays in
 * step, and Triangle, which files indices under a material. Quad, Box and Prism give each face its
 * own vertices and final normal, while Revolve stores placeholder normals and relies on a later
 * SmoothNormals call. That call recomputes the whole mesh, but flat faces stay flat because they
 * share no vertices with their neighbours.
 */
#include "MeshBuilder.h"

#include <cmath>
#include <numbers>

namespace crumple::modelgen {

// A vector too short to have a direction becomes up, so degenerate triangles and unused vertices
// still get a unit normal instead of a division by zero.
Vec3 Normalized(Vec3 v) {
    float length = v.Length();
    return length > 1e-9f ? v / length : Vec3::Up();
}

std::uint32_t MeshBuilder::Vertex(Vec3 p, Vec3 n, Color c, Vec2 uv) {
    mesh_.positions.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.colors.push_back(c);
    mesh_.uvs.push_back(uv);
    return mesh_.VertexCount() - 1;
}

void MeshBuilder::Triangle(int material, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    auto& indices = mesh_.PrimitiveFor(material).indices;
    indices.insert(indices.end(), {a, b, c});
}

// The normal comes from a, b and d alone, so c should lie in their plane. The texture's v runs
// down from d-c (0) to a-b (uvRepeat.y).
void MeshBuilder::Quad(int material, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color color, Vec2 uvRepeat) {
    Vec3 n = Normalized(Cross(b - a, d - a));
    std::uint32_t ia = Vertex(a, n, color, {0, uvRepeat.y});
    std::uint32_t ib = Vertex(b, n, color, {uvRepeat.x, uvRepeat.y});
    std::uint32_t ic = Vertex(c, n, color, {uvRepeat.x, 0});
    std::uint32_t id = Vertex(d, n, color, {0, 0});
    Triangle(material, ia, ib, ic);
    Triangle(material, ia, ic, id);
}

void MeshBuilder::Box(int material, Vec3 center, Vec3 size, Color color, Quat turn,
                      float uvMetres) {
    Vec3 h = size * 0.5f;
    // Each face: its normal axis and the two axes spanning it, ordered so the quad faces out.
    struct Face {
        Vec3 n, s, t;
        float ns, ss, ts;
    };
    // In each row s × t equals n; a new or changed row must keep this, or its winding will
    // disagree with its normal.
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, h.x, h.z, h.y},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, h.x, h.z, h.y},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, h.y, h.x, h.z},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}, h.y, h.x, h.z},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}, h.z, h.x, h.y},
        {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}, h.z, h.x, h.y},
    };
    for (const Face& f : faces) {
        Vec3 c = f.n * f.ns;
        Vec3 corners[4] = {c - f.s * f.ss - f.t * f.ts, c + f.s * f.ss - f.t * f.ts,
                           c + f.s * f.ss + f.t * f.ts, c - f.s * f.ss + f.t * f.ts};
        Vec3 n = turn * f.n;
        // A face 2 m wide with uvMetres 0.5 spans 4 texture repeats. uvMetres must not be zero.
        float su = 2 * f.ss / uvMetres, tv = 2 * f.ts / uvMetres;
        const Vec2 uv[4] = {{0, tv}, {su, tv}, {su, 0}, {0, 0}};
        std::uint32_t first = 0;
        for (int i = 0; i < 4; ++i) {
            std::uint32_t index = Vertex(center + turn * corners[i], n, color, uv[i]);
            if (i == 0)
                first = index;
        }
        // The four corners were appended one after another, so their indices follow `first`
        // directly.
        Triangle(material, first, first + 1, first + 2);
        Triangle(material, first, first + 2, first + 3);
    }
}

// The outline needs at least three points, the first three not in line, and may run either way
// round, since each face is turned to match an outward direction. An outline of n points adds 6n
// vertices: n for each cap and four for each wall.
void MeshBuilder::Prism(int material, const Frame& frame, const std::vector<Vec2>& outline,
                        float depth, Color color) {
    auto at = [&](Vec2 p, float along) { return frame.At(along, p.x, p.y); };
    // A face a-b-c (convex fan or wall quad) wound so its normal points along `out`.
    auto face = [&](const std::vector<Vec3>& corners, Vec3 out) {
        Vec3 n = Normalized(Cross(corners[1] - corners[0], corners[2] - corners[0]));
        // Normal and winding are reversed together so that they keep agreeing.
        bool flip = Dot(n, out) < 0;
        if (flip)
            n = -n;
        std::uint32_t first = mesh_.VertexCount();
        for (Vec3 c : corners)
            Vertex(c, n, color, {Dot(c - frame.origin, frame.u), Dot(c - frame.origin, frame.v)});
        for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) {
            if (flip)
                Triangle(material, first, first + k + 1, first + k);
            else
                Triangle(material, first, first + k, first + k + 1);
        }
    };
    Vec2 centre{0, 0};
    for (Vec2 p : outline)
        centre = {centre.x + p.x / static_cast<float>(outline.size()),
                  centre.y + p.y / static_cast<float>(outline.size())};
    for (float side : {-1.0f, 1.0f}) {
        std::vector<Vec3> cap;
        for (Vec2 p : outline)
            cap.push_back(at(p, side * depth * 0.5f));
        face(cap, frame.axis * side);
    }
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        // For a convex outline the average of its points lies inside, so the way from there to an
        // edge's middle leads outward. Only the sign of its dot product with the normal is used,
        // so its length doesn't matter.
        Vec2 mid{(a.x + b.x) * 0.5f - centre.x, (a.y + b.y) * 0.5f - centre.y};
        face({at(a, -depth * 0.5f), at(b, -depth * 0.5f), at(b, depth * 0.5f), at(a, depth * 0.5f)},
             frame.u * mid.x + frame.v * mid.y);
    }
}

void MeshBuilder::Revolve(int material, const Frame& frame,
                          const std::vector<std::pair<float, float>>& profile, int segments,
                          Color color) {
    std::uint32_t first = mesh_.VertexCount();
    for (const auto& [radius, height] : profile) {
        // Each ring repeats its first position at the end, so the texture's u can reach 1 at the
        // seam instead of jumping back to 0.
        for (int s = 0; s <= segments; ++s) {
            float a = 2 * std::numbers::pi_v<float> * static_cast<float>(s) / segments;
            Vec3 p = frame.At(height, radius * std::cos(a), radius * std::sin(a));
            Vertex(p, Vec3::Up(), color, {static_cast<float>(s) / segments, height});
        }
    }
    auto ring = static_cast<std::uint32_t>(segments + 1);
    // Left- and right-handed frames wind the same profile opposite ways.
    bool flip = Dot(Cross(frame.u, frame.v), frame.axis) > 0;
    for (std::uint32_t r = 0; r + 1 < profile.size(); ++r) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            // a and b are neighbours on one ring, c and d the same pair on the next. With 8
            // segments a ring holds 9 vertices, so the first cell is 0, 1, 9, 10. A profile that
            // climbs along the axis faces outward; listing it in reverse turns the surface inside
            // out.
            std::uint32_t a = first + r * ring + s, b = a + 1, c = a + ring, d = c + 1;
            if (flip) {
                Triangle(material, a, b, c);
                Triangle(material, b, d, c);
            } else {
                Triangle(material, a, c, b);
                Triangle(material, b, c, d);
            }
        }
    }
}

void SmoothNormals(DraftMesh& mesh) {
    std::vector<Vec3> normals(mesh.positions.size(), Vec3::Zero());
    for (const DraftPrimitive& p : mesh.primitives) {
        for (std::size_t t = 0; t + 2 < p.indices.size(); t += 3) {
            std::uint32_t a = p.indices[t], b = p.indices[t + 1], c = p.indices[t + 2];
            // Left unnormalised on purpose: its length is twice the triangle's area, which makes
            // larger triangles count for more in the sum.
            Vec3 n =
                Cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
            normals[a] += n;
            normals[b] += n;
            normals[c] += n;
        }
    }
    for (Vec3& n : normals)
        n = Normalized(n);
    mesh.normals = std::move(normals);
}

}  // namespace crumple::modelgen
