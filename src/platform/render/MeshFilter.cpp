/*
 * Copies the shared mesh once and keeps returning that copy, even if `sharedMesh` is replaced
 * later.
 */
#include "platform/render/MeshFilter.h"

namespace crumple::platform {

const MeshPtr& MeshFilter::GetMesh() {
    if (!ownMesh_ && sharedMesh) {
        ownMesh_ = std::make_shared<Mesh>(*sharedMesh);
        ownMesh_->name = sharedMesh->name + " (copy)";
    }
    return ownMesh_ ? ownMesh_ : sharedMesh;
}

}  // namespace crumple::platform
