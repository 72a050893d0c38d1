/*
 * Holds a triangle mesh as a collider, replaces it on demand, hands out its triangles in world
 * space and checks mesh data from JSON. CheckData refuses bad indices in that data, but SetMesh
 * takes its arrays unchecked, so AppendWorldTriangles tests each index again before it reads a
 * vertex.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/scene/FieldCodec.h"
#include "platform/scene/SceneObject.h"

namespace crumple::platform {

void MeshCollider::SetMesh(const std::vector<Vec3>& meshVertices,
                           const std::vector<int>& meshTriangles) {
    // Copied into the storage the collider has: a dented part sets its mesh again and again.
    vertices = meshVertices;
    triangles = meshTriangles;
    // Counted even while the collider is inactive and nothing is marked, so whoever compares
    // versions later still sees the new mesh.
    ++meshVersion_;
    if (IsActiveAndEnabled())
        MarkShapeChanged();
}

void MeshCollider::AppendWorldTriangles(std::vector<Vec3>& out) const {
    const Transform& t = GetTransform();
    auto count = static_cast<int>(vertices.size());
    // One or two leftover indices at the end are ignored: 7 indices give two triangles.
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
        // Bad indices leave their triangle out rather than reading past the vertices.
        if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count)
            continue;
        for (int v : {a, b, c})
            out.push_back(t.TransformPoint(center + vertices[static_cast<std::size_t>(v)]));
    }
}

void MeshCollider::CheckData(const nlohmann::json& fields, const CheckContext& ctx) {
    if (!fields.contains("triangles"))
        return;
    const nlohmann::json& indices = fields["triangles"];
    if (indices.size() % 3 != 0)
        ctx.At("triangles").Fail("expected three vertex indices per triangle");
    // With no "vertices" field the count is 0, so any index is refused, while an empty "triangles"
    // array still passes.
    std::size_t count = fields.contains("vertices") ? fields["vertices"].size() : 0;
    for (std::size_t i = 0; i < indices.size(); ++i) {
        auto index = indices[i].get<long long>();
        if (index < 0 || static_cast<std::size_t>(index) >= count) {
            ctx.At("triangles")
                .At(std::to_string(i))
                .Fail("no vertex " + std::to_string(index) + " (the mesh has " +
                      std::to_string(count) + ")");
        }
    }
}

void MeshCollider::DescribeFields(FieldList<MeshCollider>& f) {
    DescribeColliderFields(f);
    f.Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
}

}  // namespace crumple::platform
