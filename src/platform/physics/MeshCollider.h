#pragma once

#include "platform/physics/Collider.h"

namespace crumple::platform {

/// A mesh in the object's local space. Static mesh colliders collide as triangle meshes; on a
/// moving body (or with `convex`) they collide as the convex hull of their vertices.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  ///< local (m), before `center` and scale
    std::vector<int> triangles;  ///< three vertex indices per triangle
    bool convex = false;

    /// Replaces the mesh; the body is rebuilt at the next step or query.
    void SetMesh(const std::vector<Vec3>& meshVertices, const std::vector<int>& meshTriangles);
    /// Counts SetMesh calls, so that the world sees a replaced mesh.
    int MeshVersion() const { return meshVersion_; }
    void AppendWorldTriangles(std::vector<Vec3>& out) const override;
    ColliderShape Shape() const override { return ColliderShape::Mesh; }

    static void DescribeFields(FieldList<MeshCollider>& f);
    /// Refuses triangles that are not whole or name a vertex the mesh does not have.
    static void CheckData(const nlohmann::json& fields, const CheckContext& ctx);

private:
    int meshVersion_ = 0;
};

}  // namespace crumple::platform
