#pragma once

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace crumple::platform {

/// Holds the mesh an object draws. `sharedMesh` may be shared by many objects (every car of
/// one model); `GetMesh()` gives this object its own modifiable copy on first use, and from
/// then on the object draws that copy.
class MeshFilter : public Component {
public:
    MeshPtr sharedMesh;

    /// This object's own copy of the shared mesh, made on first call (null without a mesh).
    const MeshPtr& GetMesh();
    /// What the object draws: its own copy when it has one, else the shared mesh.
    const MeshPtr& DrawnMesh() const { return ownMesh_ ? ownMesh_ : sharedMesh; }

private:
    MeshPtr ownMesh_;
};

}  // namespace crumple::platform
