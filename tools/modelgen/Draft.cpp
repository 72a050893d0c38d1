/*
 * Grows a draft model by appending parts, and hands back a reference or an index for the part
 * concerned.
 */
#include "Draft.h"

namespace crumple::modelgen {

DraftPrimitive& DraftMesh::PrimitiveFor(int material) {
    for (DraftPrimitive& p : primitives) {
        if (p.material == material)
            return p;
    }
    primitives.push_back({material, {}});
    return primitives.back();
}

// The reference lasts only until the next Add on the same node, since growing the vector may move
// the children.
DraftNode& DraftNode::Add(std::string childName, Vec3 at, Quat turn) {
    children.push_back({std::move(childName), at, turn, -1, {}});
    return children.back();
}

int DraftModel::AddMaterial(DraftMaterial material) {
    materials.push_back(std::move(material));
    return static_cast<int>(materials.size()) - 1;
}

int DraftModel::AddMesh(DraftMesh mesh) {
    meshes.push_back(std::move(mesh));
    return static_cast<int>(meshes.size()) - 1;
}

}  // namespace crumple::modelgen
