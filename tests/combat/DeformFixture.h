#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/DeformableMesh.h"
#include "match/MatchComponents.h"
#include "platform/physics/Collision.h"
#include "platform/render/MeshFilter.h"
#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {

/// A flat sheet of vertices in the z = 0 plane, `cells` × `cells` squares over [-0.5, 0.5] in x
/// and y, with two extra vertices at z = ±0.5 so that its box has depth to dent into. Painted
/// `paint` when given.
inline platform::MeshPtr SheetMesh(int cells, std::optional<platform::Color> paint = {}) {
    std::vector<platform::Vec3> vertices;
    std::vector<std::uint32_t> triangles;
    int side = cells + 1;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
            vertices.push_back({-0.5f + float(x) / cells, -0.5f + float(y) / cells, 0});
    }
    for (int y = 0; y < cells; ++y) {
        for (int x = 0; x < cells; ++x) {
            auto i = static_cast<std::uint32_t>(y * side + x);
            auto s = static_cast<std::uint32_t>(side);
            triangles.insert(triangles.end(), {i, i + s, i + 1, i + 1, i + s, i + s + 1});
        }
    }
    vertices.push_back({0.5f, 0.5f, 0.5f});
    vertices.push_back({-0.5f, -0.5f, -0.5f});
    auto mesh = std::make_shared<platform::Mesh>();
    mesh->name = "Sheet";
    if (paint)
        mesh->SetColors(std::vector<platform::Color>(vertices.size(), *paint));
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    return mesh;
}

/// Parts built in code on a headless scene; contacts are handed to them by hand, as the
/// physics world would report them.
class DeformFixture {
public:
    DeformFixture() { match::RegisterGameComponents(app.app.Registry()); }

    /// An object drawing `mesh` with a part on it, configured by `setup` before it is created.
    combat::DeformableMesh& Part(const platform::MeshPtr& mesh,
                                 const std::function<void(combat::DeformableMesh&)>& setup = {},
                                 platform::Transform* parent = nullptr,
                                 const std::string& name = "Part") {
        auto& object = app.Scene().CreateObject(name, parent);
        object.SetActive(false);  // filled in first, created on activation, like a clone
        object.AddComponent<platform::MeshFilter>().sharedMesh = mesh;
        auto& part = object.AddComponent<combat::DeformableMesh>();
        if (setup)
            setup(part);
        object.SetActive(true);
        return part;
    }

    /// One contact at a world point; `velocity` is the other body's minus this one's.
    static platform::Collision Contact(platform::Vec3 point, platform::Vec3 normal,
                                       platform::Vec3 velocity, platform::Collider* own = nullptr) {
        platform::Collision c;
        c.collider = own;
        c.relativeVelocity = velocity;
        c.contacts.push_back({point, normal, 0, own, nullptr});
        return c;
    }

    /// Largest distance of any vertex of the applied mesh from its rest position.
    static float LargestMove(const combat::DeformableMesh& part, const platform::Mesh& rest) {
        float most = 0;
        for (std::size_t i = 0; i < rest.VertexCount(); ++i)
            most = std::max(most, Distance(part.deformedVertices[i], rest.Vertices()[i]));
        return most;
    }

    TestApp app;
};

}  // namespace crumple::testing
